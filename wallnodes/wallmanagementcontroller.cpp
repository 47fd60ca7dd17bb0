/*
 * Keeps m_walls, an in-memory copy of the wall table, in step with the database and tells a wall's
 * nodes about changes that concern them. load() has to run first, because the look-ups and clash
 * checks read the list and not the table. addWall, updateWall and removeWall write the database
 * first and touch the list only once a write succeeded, while rememberStreamDelayLevel changes the
 * list alone. Messages to nodes likewise follow the stored change.
 */
#include "wallnodes/wallmanagementcontroller.h"

#include <cstring>

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>

#include "db/placetable.h"
#include "db/wallaudionodetable.h"
#include "db/wallnodetable.h"
#include "wallnodes/nodecommandsender.h"
#include "wallnodes/wallpushcodec.h"

using SQLiteDB::WallInfo;

namespace {

bool sizeOk(int size)
{
    return size >= WallManagementController::kMinSize && size % 2 == 0;
}

// One dimension of the LED fitting: total T in N units of u.
int fitUnit(int total, int count, int unit)
{
    // Guards the divisions below; the unit comes back unchanged, and checkWall reports a count of
    // 0.
    if (unit <= 0 || count <= 0)
        return unit;
    // Units needed to cover the total, rounded up; the 64-bit sum cannot overflow for a large
    // total.
    const qint64 needed = (qint64(total) + unit - 1) / unit;
    // A fitting unit is kept: 1000 in 3 units of 400 needs 3, so 400 stays and the last unit is
    // only partly used. A single unit takes the whole total instead, so 300 with one unit of 400
    // gives 300.
    if (needed == count)
        return count == 1 ? total : unit;
    // Otherwise the total is shared out and an odd share goes up to the next even number: 1000 in
    // 3 units of 200 would need 5, so the share 333 becomes 334.
    const int share = total / count;
    return share % 2 != 0 ? share + 1 : share;
}

void sendToEach(const QStringList &ips, const QJsonObject &command)
{
    // Serialised once; the datagrams share these bytes.
    const QByteArray payload = QJsonDocument(command).toJson(QJsonDocument::Compact);
    QVector<QPair<QString, QByteArray>> datagrams;
    datagrams.reserve(ips.size());
    for (const QString &ip : ips)
        datagrams.append(qMakePair(ip, payload));
    sendNodeDatagramsToEach(datagrams);
}

} // namespace

void WallManagementController::load()
{
    m_walls.clear();
    // Read into a local first, so a failed read leaves the list empty, not half filled.
    QVector<WallInfo> all;
    if (SQLiteDB::WallTable().getAll(all) == 0)
        m_walls = all;
}

// The result points into the list's storage and is valid only until the list next changes.
const WallInfo *WallManagementController::find(int wallId) const
{
    for (const WallInfo &w : m_walls) {
        if (w.id == wallId)
            return &w;
    }
    return nullptr;
}

WallInfo *WallManagementController::findMutable(int wallId)
{
    for (WallInfo &w : m_walls) {
        if (w.id == wallId)
            return &w;
    }
    return nullptr;
}

// The first clashing wall in list order decides: with walls 1 "A" and 2 "B", a new wall 2 "A"
// gives NameTaken. A wall already in the list clashes with itself, so this suits new walls only.
int WallManagementController::findClash(const WallInfo &wall) const
{
    for (const WallInfo &w : m_walls) {
        if (w.id == wall.id)
            return IdTaken;
        if (std::strcmp(w.name, wall.name) == 0)
            return NameTaken;
    }
    return CheckOk;
}

int WallManagementController::checkWall(const WallInfo &wall) const
{
    if (!sizeOk(wall.ledw) || !sizeOk(wall.ledh) || !sizeOk(wall.unitw) || !sizeOk(wall.unith))
        return BadSize;
    if (wall.cols == 0 || wall.rows == 0)
        return NoRowsOrCols;
    return findClash(wall);
}

void WallManagementController::fitUnitsToTotals(WallInfo *wall)
{
    wall->unith = fitUnit(wall->ledh, wall->rows, wall->unith);
    wall->unitw = fitUnit(wall->ledw, wall->cols, wall->unitw);
}

int WallManagementController::evenMargin(int margin)
{
    // Rounds towards zero, since % keeps the sign: 7 becomes 6 and -7 becomes -6.
    return margin - margin % 2;
}

bool WallManagementController::addWall(WallInfo *wall, int userId, const QString &placeName)
{
    SQLiteDB::PlaceTable places;
    QList<SQLiteDB::PlaceInfo> visible;
    places.getList(visible, userId);
    // Stays 0 unless a place is made below, which tells the failure path whether there is one to
    // take back.
    int createdPlace = 0;
    if (visible.isEmpty()) {
        // Places the user cannot see keep their ids: the new one takes the
        // next free id rather than replacing place 1.
        const int id = places.getValidID();
        SQLiteDB::PlaceInfo place;
        std::memset(&place, 0, sizeof place);
        place.id = id;
        const QByteArray name = (placeName + QStringLiteral("_") + QString::number(id)).toUtf8();
        // Leaves the last byte zero from the memset, so a longer name is cut but still terminated.
        std::strncpy(place.name, name.constData(), sizeof place.name - 1);
        if (id <= 0 || places.insertOne(&place) != 0) {
            qWarning() << "wall" << wall->id << "not stored: no place could be made for it";
            return false;
        }
        createdPlace = id;
        wall->place_id = id;
    } else if (visible.size() == 1) {
        wall->place_id = visible.first().id;
    } else {
        // With several places to choose from none is picked.
        wall->place_id = 0;
    }
    if (SQLiteDB::WallTable().insertOne(wall) != 0) {
        qWarning() << "wall" << wall->id << "not stored";
        if (createdPlace > 0)
            places.deleteOne(createdPlace);
        return false;
    }
    m_walls.append(*wall);
    return true;
}

WallManagementController::Update WallManagementController::updateWall(int wallId, const Edits &edits)
{
    WallInfo *wall = findMutable(wallId);
    if (!wall)
        return Update::NoWall;
    // Checked before the first step, so an overlong name stores nothing at all; the memcpy in the
    // name step relies on this bound.
    if (edits.name.size() > kMaxNameBytes)
        return Update::Failed;
    SQLiteDB::WallTable table;
    bool changed = false;
    // Each step stores one value and keeps it in the list only once stored.
    auto step = [&](bool differs, auto &&store, auto &&keep) {
        if (!differs)
            return true;
        if (store() != 0)
            return false;
        keep();
        changed = true;
        return true;
    };
    // The chain stops at the first refused write, and earlier steps stay stored and in the list.
    // If the sort is stored and the audio mode refused, the result is Failed with the new sort
    // kept; calling again with the same edits skips the sort, which no longer differs.
    const bool stored =
        step(wall->sort != edits.sort, [&] { return table.updateSort(wallId, edits.sort); },
             [&] { wall->sort = edits.sort; })
        && step(wall->audio_mode != edits.audioMode, [&] { return table.updateAudioMode(wallId, edits.audioMode); },
                [&] { wall->audio_mode = edits.audioMode; })
        && step(wall->free_open_mode != edits.freeOpenMode,
                [&] { return table.updateFreeOpenMode(wallId, edits.freeOpenMode); },
                [&] { wall->free_open_mode = edits.freeOpenMode; })
        && step(wall->overlay_mode != edits.overlayMode,
                [&] { return table.updateOverlayMode(wallId, edits.overlayMode); },
                [&] { wall->overlay_mode = edits.overlayMode; })
        && step(wall->edge_left != edits.edgeLeft || wall->edge_top != edits.edgeTop
                    || wall->edge_right != edits.edgeRight || wall->edge_bottom != edits.edgeBottom,
                [&] {
                    // One differing margin writes all four, as they share one call.
                    return table.updateEdge(wallId, edits.edgeLeft, edits.edgeTop, edits.edgeRight,
                                            edits.edgeBottom);
                },
                [&] {
                    wall->edge_left = edits.edgeLeft;
                    wall->edge_top = edits.edgeTop;
                    wall->edge_right = edits.edgeRight;
                    wall->edge_bottom = edits.edgeBottom;
                })
        && step(QByteArray(wall->name) != edits.name,
                [&] { return table.updateWallName(wallId, edits.name); },
                [&] {
                    // Without the clearing, "Bar" copied over "Lobby" would read "Barby".
                    std::memset(wall->name, 0, sizeof wall->name);
                    std::memcpy(wall->name, edits.name.constData(), size_t(edits.name.size()));
                })
        && step(wall->protocol != edits.protocol, [&] { return table.updateProtocol(wallId, edits.protocol); },
                [&] {
                    wall->protocol = edits.protocol;
                    // Goes to the cells' nodes only, not to the audio nodes.
                    sendToEach(nodeAddresses(wallId, false), WallPushCodec::setProtocol(edits.protocol));
                });
    if (!stored)
        return Update::Failed;
    return changed ? Update::Updated : Update::Unchanged;
}

bool WallManagementController::removeWall(int wallId)
{
    // The node lists are read before any row goes; the nodes are told only
    // once the delete is stored, so a refused delete leaves them in the wall.
    const QStringList nodes = nodeAddresses(wallId, true);
    if (SQLiteDB::WallTable().deleteOne(wallId) != 0) {
        qWarning() << "wall" << wallId << "could not be deleted";
        return false;
    }
    sendToEach(nodes, WallPushCodec::deleteWall(wallId));
    // A wall missing from the list is still deleted and its nodes told; this loop then finds
    // nothing to remove.
    for (int i = 0; i < m_walls.size(); ++i) {
        if (m_walls.at(i).id == wallId) {
            m_walls.removeAt(i);
            break;
        }
    }
    return true;
}

void WallManagementController::rememberStreamDelayLevel(int wallId, int level)
{
    if (WallInfo *wall = findMutable(wallId))
        wall->node_r_level = level;
}

// Cell nodes come first, then audio nodes; an address in both lists appears twice.
QStringList WallManagementController::nodeAddresses(int wallId, bool withAudioNodes)
{
    QStringList ips;
    QVector<SQLiteDB::WallNodeInfo> nodes;
    SQLiteDB::WallNodeTable().getWallNodeList(wallId, nodes);
    for (const SQLiteDB::WallNodeInfo &n : qAsConst(nodes)) {
        // Rows without an address have no node to send to.
        if (n.ip[0] != '\0')
            ips << QString::fromLatin1(n.ip);
    }
    if (withAudioNodes) {
        QVector<SQLiteDB::WallAudioNodeInfo> audio;
        SQLiteDB::WallAudioNodeTable().getList(wallId, audio);
        for (const SQLiteDB::WallAudioNodeInfo &n : qAsConst(audio)) {
            if (n.ip[0] != '\0')
                ips << QString::fromLatin1(n.ip);
        }
    }
    return ips;
}
