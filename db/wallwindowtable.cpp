/*
 * Reads and changes the windows now open on the walls, with WindowRows running most of the SQL
 * given here. Reads share one SELECT that adds the source's multicast address, and differ in their
 * filter and in how they report failure. Some reads take an open handle, so that several can run
 * in one transaction, as Get_Source_Window_Targets does. Changes to a single window match on id
 * and wall, while a batch of levels runs in a transaction of its own.
 */
#include "db/wallwindowtable.h"

#include "db/matrixwindowtable.h"
#include "db/sourceuse.h"
#include "db/wallnodetable.h"
#include "db/windowrows.h"

namespace SQLiteDB {

namespace {

// The left join keeps windows whose source has no dp_source row, with a NULL multicast address.
// The trailing space matters, because each user appends its WHERE directly.
#define WALL_WINDOW_SELECT                                                                                          \
    "SElECT a.`id`, a.`wall_id`, a.`user_id`, a.`left`, a.`top`, a.`width`, a.`height`, a.`input_id`, a.`level`, " \
    "a.`source_id`, a.`source_type`, a.`media_url`, a.`sub_media_url`, a.`stream_type`, a.`has_audio`, "          \
    "a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip` FROM `dp_wall_window` as a left join "         \
    "`dp_source` as b on a.`source_id` = b.`id` "

} // namespace

void WallWindowTable::Get_Windows(int wallId, QVector<WindowInfo> &list)
{
    WindowRows::read("SQLiteDB::WallWindowTable::Get_Windows",
                     WALL_WINDOW_SELECT "WHERE a.`wall_id` = ?1 ORDER BY a.`level` ASC", list, wallId);
}

int WallWindowTable::readWindows(int wallId, QVector<WindowInfo> &list)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // Rows go into a local list first, so a query that fails after some rows leaves the caller's
    // list as it was.
    QVector<WindowInfo> read;
    if (!WindowRows::readOn(tx.db(), "SQLiteDB::WallWindowTable::readWindows",
                            WALL_WINDOW_SELECT "WHERE a.`wall_id` = ?1 ORDER BY a.`level` ASC", read, wallId))
        return kNotFound;
    list += read;
    return kOk;
}

void WallWindowTable::Get_Source_Windows(const char *sourceId, QVector<WindowInfo> &list)
{
    if (!sourceId)
        return;
    DbTransaction tx;
    if (tx.isOpen())
        Get_Source_Windows(tx.db(), sourceId, list);
}

bool WallWindowTable::Get_Source_Windows(sqlite3 *db, const char *sourceId, QVector<WindowInfo> &list)
{
    return WindowRows::readOn(db, "SQLiteDB::WallWindowTable::Get_Source_Windows",
                              WALL_WINDOW_SELECT "WHERE a.`source_id` = ?1 ORDER BY a.`wall_id` ASC, a.`level` ASC",
                              list, sourceId);
}

int WallWindowTable::Get_Source_Window_Targets(const char *sourceId, SourceWindowTargets &targets)
{
    // Cleared before the first check, so the caller never sees results of an earlier call, even
    // when the id is null or no database is open.
    targets = SourceWindowTargets();
    if (!sourceId)
        return kInvalidParam;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The reads stop at the first failure. Cells are read only if a wall shows the source: with
    // one matrix window and no wall windows the result is kOk and wallNodes stays empty.
    if (!Get_Source_Windows(tx.db(), sourceId, targets.wallWindows)
        || !MatrixWindowTable::Get_Source_Windows(tx.db(), sourceId, targets.matrixWindows)
        || (!targets.wallWindows.isEmpty()
            && WallNodeTable::getSourceWallNodeList(tx.db(), sourceId, targets.wallNodes) != kOk)) {
        targets = SourceWindowTargets();
        // Nothing was written, so ending with a commit loses nothing; the argument is the code to
        // return.
        return tx.commit(kNotFound);
    }
    return tx.commit(kOk);
}

int WallWindowTable::Create_Window(const WindowInfo *info)
{
    // The DELETE also matches on user_id, so the INSERT replaces this user's window alone, whereas
    // Delete_Window and the Modify methods match on id and wall whoever the user is.
    return WindowRows::create(
        "SQLiteDB::WallWindowTable::Create_Window",
        "DELETE  FROM `dp_wall_window` WHERE `id` = :id  AND `wall_id` = :wall_id AND `user_id` = :user_id",
        "INSERT INTO `dp_wall_window` (`id`, `wall_id`, `user_id`, `left`, `top`, `width`, `height`, `input_id`, "
        "`level`, `source_id`, `source_type`, `media_url`, `sub_media_url`, `stream_type`, `has_audio`, `protocol`, "
        "`b_server`, `server_ip`) VALUES (:id, :wall_id, :user_id, :left, :top, :width, :height, :input_id, :level, "
        ":source_id, :source_type, :media_url, :sub_media_url, :stream_type, :has_audio, :protocol, :b_server, "
        ":server_ip)",
        info);
}

int WallWindowTable::Delete_Window(int id, int wallId)
{
    return WindowRows::remove("SQLiteDB::WallWindowTable::Delete_Window",
                              "DELETE  FROM `dp_wall_window` WHERE `id` = ?1  AND `wall_id` = ?2",
                              "delete window error!\n", id, wallId);
}

int WallWindowTable::Clear_Wall_Windows(int wallId)
{
    return WindowRows::remove("SQLiteDB::WallWindowTable::Clear_Wall_Windows",
                              "DELETE  FROM `dp_wall_window` WHERE `wall_id` = ?1 ",
                              WindowRows::clearWallFailText(wallId), wallId);
}

int WallWindowTable::Modify_Window_Level(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::WallWindowTable::Modify_Window_Level", "dp_wall_window", false,
                              "UPDATE `dp_wall_window` SET `level` = :level WHERE `id` = :id  AND `wall_id` = :wall_id",
                              info);
}

int WallWindowTable::Modify_Window_Rect(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::WallWindowTable::Modify_Window_Rect", "dp_wall_window", false,
                              "UPDATE `dp_wall_window` SET  `left`= :left, `top`= :top, `width`= :width, "
                              "`height`= :height WHERE `id` = :id  AND `wall_id` = :wall_id",
                              info);
}

int WallWindowTable::Modify_Window_Source(WindowInfo *info)
{
    // All columns that describe the source are overwritten together, so the record must be filled
    // completely; a field left stale is stored as it stands. Position, size and level are not
    // touched.
    return WindowRows::modify(
        "SQLiteDB::WallWindowTable::Modify_Window_Source", "dp_wall_window", false,
        "UPDATE `dp_wall_window` SET `input_id` = :input_id, `source_id` = :source_id, `source_type` = :source_type, "
        "`media_url` = :media_url, `sub_media_url` = :sub_media_url, `stream_type` = :stream_type, "
        "`has_audio` = :has_audio, `protocol` = :protocol, `b_server` = :b_server, `server_ip` = :server_ip "
        "WHERE `id` = :id  AND `wall_id` = :wall_id",
        info);
}

int WallWindowTable::Modify_Window_Stream_Type(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::WallWindowTable::Modify_Window_Stream_Type", "dp_wall_window", false,
                              "UPDATE `dp_wall_window` SET `stream_type` = :stream_type WHERE `id` = :id  AND "
                              "`wall_id` = :wall_id",
                              info);
}

// Each pair is (window id, level): (7, 1) and (9, 2) put window 7 on level 1 and window 9 on level
// 2. An empty list commits nothing and returns kOk.
int WallWindowTable::Modify_Window_Levels(int wallId, const QVector<QPair<int, int>> &levels)
{
    static const char *const op = "SQLiteDB::WallWindowTable::Modify_Window_Levels";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "UPDATE `dp_wall_window` SET `level` = ?1 WHERE `id` = ?2 AND `wall_id` = ?3",
                    DB_SITE(op));
    if (!st.isValid())
        return tx.rollback(kWriteFailed);
    for (const QPair<int, int> &entry : levels) {
        st.reset();
        // The level is ?1 and the id ?2, the reverse of the pair's order; both are ints, so a swap
        // would go unnoticed by the compiler.
        st.bindAll(entry.second, entry.first, wallId);
        if (st.exec() != SQLITE_OK) {
            // The message is read before the rollback, because a later call on the same handle may
            // replace it.
            DB_ERROR(op, "update window level error: %s !\n", sqlite3_errmsg(tx.db()));
            return tx.rollback(kWriteFailed);
        }
    }
    return tx.commit(kOk);
}

bool WallWindowTable::checkSourceWindows(const QStringList &sourceIds)
{
    return anySourceInUse("SQLiteDB::WallWindowTable::checkSourceWindows", "dp_wall_window", sourceIds);
}

} // namespace SQLiteDB
