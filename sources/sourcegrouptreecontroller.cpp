/*
 * Reads source groups and one user's sources into two lists, works out the order in which a tree
 * shows them, and carries out stored edits on both. An edit goes to a database table first; once
 * that returns 0, the copy in memory is brought in line and markDataChanged() is called, so a
 * failed write leaves the lists as they were. Small edits and deletions by id patch the lists,
 * while deletions that take a whole subtree read them again. load() has to run before the lists
 * mean anything.
 */
#include "sources/sourcegrouptreecontroller.h"

#include <cstring>
#include <limits>

#include <QHash>
#include <QSet>

#include "db/uidata.h"
#include "app/valuehelpers.h"
#include "db/dbresult.h"
#include "db/matrixaudiostatetable.h"
#include "db/matrixsceneaudiostatetable.h"
#include "db/matrixscenewindowtable.h"
#include "db/matrixwindowtable.h"
#include "db/sourcetable.h"
#include "db/usertable.h"
#include "db/wallaudiostatetable.h"
#include "db/wallsceneaudiostatetable.h"
#include "db/wallscenewindowtable.h"
#include "db/wallwindowtable.h"

using SQLiteDB::SourceGroupInfo;

namespace {

// The length stops at the end of the field, so an id that fills it without a terminator is read
// whole and no further.
QString idOf(const DataSSV_Source_DevInfo &s)
{
    return QString::fromUtf8(s.id, int(qstrnlen(s.id, sizeof s.id)));
}

// The record's text field holds the name cut to whole bytes of its field.
template <std::size_t N> void setText(char (&field)[N], const QByteArray &text)
{
    // Clearing first leaves no tail of a longer old name and supplies the terminator: of a 64-byte
    // field at most 63 bytes are filled, so the last one stays 0.
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::size_t(qMin<int>(text.size(), int(N) - 1)));
}

void markDataChanged()
{
    UIData::getInstance()->setDataChanged();
}

} // namespace

SourceGroupTreeController::SourceGroupTreeController(int userId) : m_userId(userId) {}

int SourceGroupTreeController::lookUpUserId(const char *name)
{
    int id = -1;
    if (SQLiteDB::UserTable().getUserID(name, &id) != 0)
        return -1;
    return id;
}

bool SourceGroupTreeController::load()
{
    m_groups.clear();
    m_sources.clear();
    const int groups = SQLiteDB::SourceGroupTable().getAll(m_groups);
    // 8: no group at all, which is no failure.
    if (groups != 0 && groups != SQLiteDB::kNotFound) {
        m_groups.clear();
        return false;
    }
    // When the sources cannot be read, the groups already read are dropped too, so the caller does
    // not get half of a load.
    if (SQLiteDB::SourceTable().getAll(m_sources, m_userId) != 0) {
        m_groups.clear();
        m_sources.clear();
        return false;
    }
    return true;
}

QVector<SourceGroupTreeController::Placement>
SourceGroupTreeController::buildOrder(const QList<SourceGroupInfo> &groups, const QList<DataSSV_Source_DevInfo> &sources)
{
    // Both lists are indexed by parent once, in the order read, so each step of the walk below is
    // a lookup and not another scan.
    QHash<uint32_t, QVector<int>> groupsByParent;
    QHash<uint32_t, QVector<int>> sourcesByGroup;
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).id != 0)
            groupsByParent[groups.at(i).parent_id].append(i);
    }
    for (int i = 0; i < sources.size(); ++i)
        sourcesByGroup[uint32_t(sources.at(i).group_id)].append(i);

    // Breadth first from the top: every parent is placed before its children,
    // and a group met twice (a repeated id, a parent cycle) is placed once.
    QVector<Placement> out;
    out.reserve(groups.size() + sources.size());
    QSet<uint32_t> placed{0};
    QVector<uint32_t> queue{0};
    // The queue grows while it is walked, so the loop goes by index and copies the parent id
    // before anything is appended. Example: group 1 under 0, group 2 under 1, source a in group 2
    // and source b in group 0 come out as 1, b, 2, a. A group whose parent is never queued is not
    // reached, and neither are its sources.
    for (int head = 0; head < queue.size(); ++head) {
        const uint32_t parent = queue.at(head);
        for (int gi : groupsByParent.value(parent)) {
            const uint32_t id = groups.at(gi).id;
            if (placed.contains(id))
                continue;
            placed.insert(id);
            out.append({true, gi, parent});
            queue.append(id);
        }
        for (int si : sourcesByGroup.value(parent))
            out.append({false, si, parent});
    }
    return out;
}

// A linear scan for the first match. The write methods take -1 to mean that there is no copy to
// patch, not that the write failed.
int SourceGroupTreeController::indexOfSource(const QString &id) const
{
    for (int i = 0; i < m_sources.size(); ++i) {
        if (idOf(m_sources.at(i)) == id)
            return i;
    }
    return -1;
}

bool SourceGroupTreeController::eraseSourceById(const QString &id)
{
    const int i = indexOfSource(id);
    if (i < 0)
        return false;
    m_sources.removeAt(i);
    return true;
}

QString SourceGroupTreeController::nextGroupName(const QString &base, const QStringList &siblingTexts)
{
    // With base "G_" the texts "G_", "G_4" and "G_x" count as 0, 4 and nothing, so the result is
    // "G_5". The flag tells a lone "G_", which leads to "G_1", from no match at all, which leads
    // to "G_0".
    bool found = false;
    qint64 largest = 0;
    for (const QString &text : siblingTexts) {
        const int at = text.indexOf(base);
        if (at < 0)
            continue;
        const QString rest = text.mid(at + base.size());
        if (!isDigitString(rest))
            continue;
        bool ok = true;
        // toLongLong() reports an empty string as a failure, so a bare base is given its 0 here.
        const qint64 value = rest.isEmpty() ? 0 : rest.toLongLong(&ok);
        // A number too large to count cannot be topped either.
        if (!ok || value == std::numeric_limits<qint64>::max())
            continue;
        if (!found || value > largest)
            largest = value;
        found = true;
    }
    return base + QString::number(found ? largest + 1 : 0);
}

SourceGroupTreeController::NameCheck SourceGroupTreeController::checkName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return NameCheck::Empty;
    // The limit counts UTF-8 bytes, not characters: 21 Chinese characters of 3 bytes make 63 and
    // pass, 22 make 66 and do not.
    if (name.toUtf8().size() > kMaxNameBytes)
        return NameCheck::TooLong;
    return NameCheck::Ok;
}

int SourceGroupTreeController::addGroup(uint32_t parentId, const QString &name, SourceGroupInfo *added)
{
    SQLiteDB::SourceGroupTable table;
    SourceGroupInfo last;
    const int rc = table.getMaxIdData(&last);
    if (rc != 0 && rc != SQLiteDB::kNotFound)
        return rc;
    SourceGroupInfo info;
    // An empty table starts at id 1, which keeps 0 free for the top item; a largest stored id of 7
    // gives 8.
    info.id = (rc == 0 ? last.id : 0) + 1;
    info.name = name;
    info.sort = 0;
    info.parent_id = parentId;
    const int written = table.add(&info, m_userId);
    if (written != 0)
        return written;
    m_groups.append(info);
    if (added)
        *added = info;
    markDataChanged();
    return 0;
}

int SourceGroupTreeController::renameSource(const QString &id, const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    const int rc = SQLiteDB::SourceTable().updateSourceName(id.toUtf8().constData(), bytes.constData());
    if (rc != 0)
        return rc;
    // The table was handed the full name; the copy in the list is cut to its field by setText().
    const int i = indexOfSource(id);
    if (i >= 0)
        setText(m_sources[i].name, bytes);
    markDataChanged();
    return 0;
}

int SourceGroupTreeController::streamMode(const QString &id)
{
    return SQLiteDB::SourceTable().getSourceServerMode(id.toUtf8().constData());
}

int SourceGroupTreeController::setStreamMode(const QString &id, int mode)
{
    // Any mode but 0 becomes 1, so the table and the list hold the same two values.
    const int flag = mode == 0 ? 0 : 1;
    const int rc = SQLiteDB::SourceTable().updateSourceServerode(id.toUtf8().constData(), flag);
    if (rc != 0)
        return rc;
    const int i = indexOfSource(id);
    if (i >= 0)
        m_sources[i].b_server = uint8_t(flag);
    markDataChanged();
    return 0;
}

int SourceGroupTreeController::renameGroup(uint32_t id, const QString &name, uint32_t parentId)
{
    // The record is filled anew and replaces the copy as a whole, so the caller must pass the
    // group's present parent even when only the name changes; sort goes to 0.
    SourceGroupInfo info;
    info.id = id;
    info.name = name;
    info.sort = 0;
    info.parent_id = parentId;
    const int rc = SQLiteDB::SourceGroupTable().update(&info);
    if (rc != 0)
        return rc;
    for (SourceGroupInfo &g : m_groups) {
        if (g.id == id)
            g = info;
    }
    markDataChanged();
    return 0;
}

int SourceGroupTreeController::swapSort(const QString &idA, qint64 sortA, const QString &idB, qint64 sortB)
{
    SQLiteDB::SourceTable table;
    const QByteArray a = idA.toUtf8();
    const QByteArray b = idB.toUtf8();
    // Example: a has sort 3 and b has 4. a is written as 4, then b as 3; if that second write
    // fails, a is written as 3 again and the caller gets the second write's code. The lists are
    // patched only after both writes, so they need no undoing.
    const int first = table.updateSort(a.constData(), sortB);
    if (first != 0)
        return first;
    const int second = table.updateSort(b.constData(), sortA);
    if (second != 0) {
        table.updateSort(a.constData(), sortA);
        return second;
    }
    const int ia = indexOfSource(idA);
    const int ib = indexOfSource(idB);
    if (ia >= 0)
        m_sources[ia].sort = sortB;
    if (ib >= 0)
        m_sources[ib].sort = sortA;
    markDataChanged();
    return 0;
}

int SourceGroupTreeController::setSort(const QString &id, qint64 sort)
{
    const int rc = SQLiteDB::SourceTable().updateSort(id.toUtf8().constData(), sort);
    if (rc != 0)
        return rc;
    const int i = indexOfSource(id);
    if (i >= 0)
        m_sources[i].sort = sort;
    markDataChanged();
    return 0;
}

int SourceGroupTreeController::moveSource(const QString &id, uint32_t groupId)
{
    const int rc = SQLiteDB::SourceTable().updateSourceGroup(id.toUtf8().constData(), int(groupId));
    if (rc != 0)
        return rc;
    const int i = indexOfSource(id);
    if (i >= 0)
        m_sources[i].group_id = int32_t(groupId);
    markDataChanged();
    return 0;
}

SourceGroupTreeController::Use SourceGroupTreeController::sourceUse(const QStringList &ids) const
{
    if (ids.isEmpty())
        return Use::None;
    // The order decides what is reported when there are several uses: a source shown in a wall
    // window and also in a matrix scene gives WallWindow, and the later tables are not asked.
    if (SQLiteDB::WallWindowTable().checkSourceWindows(ids))
        return Use::WallWindow;
    if (SQLiteDB::WallAudioStateTable().checkSourceWindows(ids))
        return Use::WallAudio;
    if (SQLiteDB::WallSceneWindowTable().checkSourceWindows(ids))
        return Use::WallScene;
    if (SQLiteDB::WallSceneAudioStateTable().checkSourceWindows(ids))
        return Use::WallSceneAudio;
    if (SQLiteDB::MatrixWindowTable().checkSourceWindows(ids))
        return Use::MatrixWindow;
    if (SQLiteDB::MatrixAudioStateTable().checkSourceWindows(ids))
        return Use::MatrixAudio;
    if (SQLiteDB::MatrixSceneWindowTable().checkSourceWindows(ids))
        return Use::MatrixScene;
    if (SQLiteDB::MatrixSceneAudioStateTable().checkSourceWindows(ids))
        return Use::MatrixSceneAudio;
    return Use::None;
}

int SourceGroupTreeController::deleteSources(const QStringList &ids)
{
    if (ids.isEmpty())
        return 0;
    const int rc = SQLiteDB::SourceTable().dels(ids);
    if (rc != 0)
        return rc;
    for (const QString &id : ids)
        eraseSourceById(id);
    markDataChanged();
    return 0;
}

int SourceGroupTreeController::deleteGroups(const QList<int> &ids)
{
    if (ids.isEmpty())
        return 0;
    const int rc = SQLiteDB::SourceGroupTable().dels(ids);
    if (rc != 0)
        return rc;
    // Runs backwards so that removing an entry does not shift the ones still to be looked at.
    for (int i = m_groups.size() - 1; i >= 0; --i) {
        if (ids.contains(int(m_groups.at(i).id)))
            m_groups.removeAt(i);
    }
    markDataChanged();
    return 0;
}

int SourceGroupTreeController::deleteSource(const QString &id)
{
    // As a ticked source is deleted: with its place links, and its multicast
    // address given back.
    return deleteSources(QStringList{id});
}

int SourceGroupTreeController::deleteGroupTree(uint32_t id)
{
    const int rc = SQLiteDB::SourceGroupTable().del(int(id));
    if (rc != 0)
        return rc;
    // The table removes more than the one id it is given, so the lists are read again instead of
    // working out here which entries went.
    reloadSources();
    markDataChanged();
    return 0;
}

int SourceGroupTreeController::deleteAll()
{
    const int rc = SQLiteDB::SourceGroupTable().delAll(m_userId);
    if (rc != 0)
        return rc;
    // Cleared before the new read because reloadSources() keeps the old groups when its read
    // fails, and these are already deleted.
    m_groups.clear();
    reloadSources();
    markDataChanged();
    return 0;
}

void SourceGroupTreeController::reloadSources()
{
    // Unlike load(), this reads into local lists and replaces a member only when its own read
    // worked; after a failure the former list stays. No groups at all (kNotFound) counts as a good
    // read and empties the group list.
    QList<SourceGroupInfo> groups;
    const int rc = SQLiteDB::SourceGroupTable().getAll(groups);
    if (rc == 0 || rc == SQLiteDB::kNotFound)
        m_groups = groups;
    QList<DataSSV_Source_DevInfo> sources;
    if (SQLiteDB::SourceTable().getAll(sources, m_userId) == 0)
        m_sources = sources;
}
