/*
 * Caches places, walls and matrices read from SQLite and writes changes of place back to the
 * tables. A wall or matrix is tied to its place by place_id, with 0 written for none. Assigning,
 * releasing and renaming alter the table first and then the cached copy, and assign looks rows up
 * in that cache, so loadWalls has to run before it. Deleting a wall collects its node addresses
 * while the records still exist and sends them a UDP JSON command afterwards. Creating and
 * assigning mark the UI data changed here; releasing and deleting leave that to the caller.
 */
#include "sources/placecontroller.h"

#include <cstring>

#include <QDebug>
#include <QJsonObject>

#include "db/uidata.h"
#include "db/matrixoutputtable.h"
#include "db/wallaudionodetable.h"
#include "db/wallnodetable.h"
#include "scenes/pollmanager.h"
#include "wallnodes/nodecommandsender.h"

namespace {

void markChanged()
{
    UIData::getInstance()->setDataChanged();
}

QByteArray cutUtf8(const QString &text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // The byte at this index is the first one dropped, so the cut is right once that byte starts a
    // character. With a limit of 255, one ASCII letter and 85 three-byte characters make 256
    // bytes: bytes 255 and 254 are continuation bytes, 253 is a lead byte, and 253 bytes stay.
    int end = maxBytes;
    // Step back over continuation bytes so no character is split.
    while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

QJsonObject deleteWallCommand(int id)
{
    QJsonObject command;
    command.insert(QStringLiteral("cmd"), QStringLiteral("deletewall"));
    command.insert(QStringLiteral("id"), id);
    return command;
}

} // namespace

void PlaceController::loadPlaces(int userId)
{
    m_places.clear();
    SQLiteDB::PlaceTable().getList(m_places, userId);
}

void PlaceController::loadWalls()
{
    m_matrices.clear();
    m_walls.clear();
    SQLiteDB::MatrixTable().getAll(m_matrices);
    SQLiteDB::WallTable().getAll(m_walls);
}

// Writes *placeId only on a match, so the result has to be checked first. A kind other than
// WallKind is looked up among the matrices.
bool PlaceController::placeOf(int kind, int id, int *placeId) const
{
    if (kind == WallKind) {
        for (const SQLiteDB::WallInfo &w : m_walls) {
            if (w.id == id) {
                *placeId = w.place_id;
                return true;
            }
        }
    } else {
        for (const SQLiteDB::MatrixInfo &m : m_matrices) {
            if (m.id == id) {
                *placeId = m.place_id;
                return true;
            }
        }
    }
    return false;
}

// For prefix "P", the texts "P_3", "P" and "P_x" yield 3, 0 and nothing, so the new name is "P_4";
// with no texts it is "P_1".
QString PlaceController::newPlaceName(const QString &prefix, const QStringList &texts)
{
    qulonglong highest = 0;
    for (const QString &text : texts) {
        const int at = text.indexOf(prefix);
        if (at < 0)
            continue;
        const QString rest = text.mid(at + prefix.size() + 1);
        bool digits = true;
        for (const QChar c : rest)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits)
            continue;
        bool ok = true;
        // A run of digits too long for qulonglong clears ok, and that text is passed over.
        const qulonglong value = rest.isEmpty() ? 0 : rest.toULongLong(&ok);
        if (ok && value > highest)
            highest = value;
    }
    return prefix + QLatin1Char('_') + QString::number(highest + 1);
}

QByteArray PlaceController::storedName(const QString &name)
{
    return cutUtf8(name, kMaxPlaceNameBytes);
}

int PlaceController::createPlace(const QString &name, int *id)
{
    SQLiteDB::PlaceTable table;
    SQLiteDB::PlaceInfo info{};
    info.id = table.getValidID();
    // info starts zeroed and at most 255 bytes are copied, so the name field keeps a terminating
    // zero.
    const QByteArray stored = storedName(name);
    std::memcpy(info.name, stored.constData(), static_cast<size_t>(stored.size()));
    info.sort = 0;
    if (id)
        *id = info.id;
    const int rc = table.insertOne(&info);
    markChanged();
    return rc;
}

// Only the test for emptiness trims: "Hall " beside "Hall" is no duplicate. Length counts UTF-8
// bytes, so 85 three-byte characters fit and 86 (258 bytes) are too long.
PlaceController::NameCheck PlaceController::checkPlaceName(const QString &name, const QStringList &otherNames)
{
    if (name.trimmed().isEmpty())
        return NameCheck::Empty;
    if (name.toUtf8().size() > kMaxPlaceNameBytes)
        return NameCheck::TooLong;
    if (otherNames.contains(name))
        return NameCheck::Duplicate;
    return NameCheck::Ok;
}

int PlaceController::renamePlace(int id, const QString &name)
{
    const QByteArray stored = name.toUtf8();
    // Keeps the copy into the fixed name field below within bounds; the non-zero result comes back
    // before the table is touched.
    if (stored.isEmpty() || stored.size() > kMaxPlaceNameBytes)
        return 7;
    const int rc = SQLiteDB::PlaceTable().updatePlaceName(id, stored.constData());
    if (rc != 0)
        return rc;
    for (SQLiteDB::PlaceInfo &place : m_places) {
        if (place.id == id) {
            // Without the clearing, "Hall" written over "Meeting" would read "Halling".
            std::memset(place.name, 0, sizeof place.name);
            std::memcpy(place.name, stored.constData(), static_cast<size_t>(stored.size()));
        }
    }
    return rc;
}

void PlaceController::setCachedPlace(int kind, int id, int placeId)
{
    if (kind == WallKind) {
        for (SQLiteDB::WallInfo &w : m_walls)
            if (w.id == id)
                w.place_id = placeId;
    } else {
        for (SQLiteDB::MatrixInfo &m : m_matrices)
            if (m.id == id)
                m.place_id = placeId;
    }
}

PlaceController::AssignOutcome PlaceController::assign(int placeId, const QVector<Row> &rows)
{
    AssignOutcome outcome;
    for (const Row &row : rows) {
        int current = 0;
        // Rows handled before the unknown one stay stored and stay listed in assigned.
        if (!placeOf(row.kind, row.id, &current)) {
            outcome.unknown = true;
            return outcome;
        }
        if (current > 0 && current != placeId) {
            outcome.conflict = true;
            continue;
        }
        // Already where it should be: nothing is written and the row is not reported, so the
        // caller adds no second item for it.
        if (current == placeId)
            continue;
        if (row.kind == WallKind)
            SQLiteDB::WallTable().updatePlace(row.id, placeId);
        else
            SQLiteDB::MatrixTable().updatePlace(row.id, placeId);
        // Keeps the cache in step, so a row named twice in one call counts as placed the second
        // time.
        setCachedPlace(row.kind, row.id, placeId);
        outcome.assigned.append(row);
        markChanged();
    }
    return outcome;
}

void PlaceController::release(int kind, int id)
{
    if (kind == WallKind)
        SQLiteDB::WallTable().updatePlace(id, 0);
    else
        SQLiteDB::MatrixTable().updatePlace(id, 0);
    setCachedPlace(kind, id, 0);
}

void PlaceController::deletePlace(int id, const QVector<Row> &members)
{
    // Members go free first, so none of them is left with the id of a deleted place.
    for (const Row &row : members)
        release(row.kind, row.id);
    SQLiteDB::PlaceTable().deleteOne(id);
    // Runs backwards because removeAt shifts the later entries down.
    for (int i = m_places.size() - 1; i >= 0; --i)
        if (m_places.at(i).id == id)
            m_places.removeAt(i);
}

// The cached lists keep the entry until loadWalls reads them again. Whether a node could be told
// does not affect the returned code.
int PlaceController::deleteWall(int kind, int id)
{
    // Read before the rows go; told only once the delete is stored.
    const QStringList targets = deleteWallTargets(kind, id);
    const int rc = kind != MatrixKind ? SQLiteDB::WallTable().deleteOne(id) : SQLiteDB::MatrixTable().deleteOne(id);
    if (rc != 0) {
        qWarning() << (kind != MatrixKind ? "wall" : "matrix") << id << "could not be deleted:" << rc;
        return rc;
    }
    PollManager::getInstance()->endWallPlan(kind, id);
    const QJsonObject command = deleteWallCommand(id);
    for (const QString &ip : targets)
        sendUdpJsonMessage(ip, command);
    return rc;
}

QStringList PlaceController::deleteWallTargets(int kind, int id)
{
    QStringList targets;
    if (kind == WallKind) {
        QVector<SQLiteDB::WallNodeInfo> nodes;
        SQLiteDB::WallNodeTable().getWallNodeList(id, nodes);
        for (const SQLiteDB::WallNodeInfo &node : nodes)
            if (node.ip[0] != '\0')
                targets << QString::fromUtf8(node.ip);
        // Audio nodes have their own table; an address found in both tables is listed twice.
        QVector<SQLiteDB::WallAudioNodeInfo> audio;
        SQLiteDB::WallAudioNodeTable().getList(id, audio);
        for (const SQLiteDB::WallAudioNodeInfo &node : audio)
            if (node.ip[0] != '\0')
                targets << QString::fromUtf8(node.ip);
    } else {
        QVector<SQLiteDB::MatrixOutputInfo> outputs;
        SQLiteDB::MatrixOutputTable().getList(id, outputs);
        for (const SQLiteDB::MatrixOutputInfo &output : outputs)
            targets << QString::fromUtf8(output.ip);
    }
    return targets;
}

int PlaceController::sendDeleteWall(int kind, int id)
{
    const QJsonObject command = deleteWallCommand(id);
    int sent = 0;
    for (const QString &ip : deleteWallTargets(kind, id))
        sent += sendUdpJsonMessage(ip, command) ? 1 : 0;
    return sent;
}
