/*
 * Keeps the live windows of the matrices in `dp_matrix_window`, supplying the SQL while WindowRows
 * runs it. A window is identified by `id`, `wall_id` and `ip` together, because the same id may
 * occur on several outputs. Writes that take a WindowInfo use named parameters; the other deletes
 * and the reads use numbered ones, filled from their arguments in order. The reads share one
 * SELECT and add their own WHERE and ORDER BY.
 */
#include "db/matrixwindowtable.h"

#include "db/sourceuse.h"
#include "db/windowrows.h"

namespace SQLiteDB {

namespace {

// `m_multicast_ip` comes from `dp_source`, not from the window; the left join leaves it NULL for a
// window whose source is not listed instead of dropping the window.
#define MATRIX_WINDOW_SELECT                                                                                      \
    "SElECT a.`id`, a.`wall_id`, a.`user_id`, a.`ip`, a.`left`, a.`top`, a.`width`, a.`height`, a.`input_id`, " \
    "a.`level`, a.`source_id`, a.`source_type`, a.`media_url`, a.`sub_media_url`, a.`stream_type`, "            \
    "a.`has_audio`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip` FROM `dp_matrix_window` as a " \
    "left join `dp_source` as b on a.`source_id` = b.`id` "

} // namespace

// Delete then insert replaces a window with the same id, matrix and address. Storing window 3 for
// one output leaves window 3 of another output alone, as `ip` differs. Both statements are given
// the same record, so they agree on the key.
int MatrixWindowTable::Create_Window(const WindowInfo *info)
{
    return WindowRows::create(
        "SQLiteDB::MatrixWindowTable::Create_Window",
        "DELETE  FROM `dp_matrix_window` WHERE `id` = :id  AND `wall_id` = :wall_id and `ip` = :ip",
        "INSERT INTO `dp_matrix_window` (`id`, `wall_id`, `ip`, `left`, `top`, `width`, `height`, `input_id`, "
        "`level`, `user_id`, `source_id`, `source_type`, `media_url`, `sub_media_url`, `stream_type`, `has_audio`, "
        "`protocol`, `b_server`, `server_ip`) VALUES (:id, :wall_id, :ip, :left, :top, :width, :height, :input_id, "
        ":level, :user_id, :source_id, :source_type, :media_url, :sub_media_url, :stream_type, :has_audio, "
        ":protocol, :b_server, :server_ip)",
        info);
}

// Without an address the id is removed on every output of the matrix that has it; the overload
// with `ip` removes it on one.
int MatrixWindowTable::Delete_Window(int id, int matrixId)
{
    return WindowRows::remove("SQLiteDB::MatrixWindowTable::Delete_Window",
                              "DELETE  FROM `dp_matrix_window` WHERE `id` = ?1  AND `wall_id` = ?2",
                              "delete window error!\n", id, matrixId);
}

int MatrixWindowTable::Delete_Window(int id, int matrixId, const char *ip)
{
    if (!ip)
        return kInvalidParam;
    return WindowRows::remove("SQLiteDB::MatrixWindowTable::Delete_Window",
                              "DELETE  FROM `dp_matrix_window` WHERE `id` = ?1  AND `wall_id` = ?2 AND `ip` = ?3",
                              "delete window error!\n", id, matrixId, ip);
}

// Clears the windows of one output, not of the whole matrix, which is why `ip` is required.
int MatrixWindowTable::Clear_Wall_Windows(int matrixId, const char *ip)
{
    if (!ip)
        return kInvalidParam;
    return WindowRows::remove("SQLiteDB::MatrixWindowTable::Clear_Wall_Windows",
                              "DELETE  FROM `dp_matrix_window` WHERE `wall_id` = ?1 and `ip` = ?2",
                              WindowRows::clearWallFailText(matrixId), matrixId, ip);
}

// Writes only the four rectangle columns, so the window keeps its level and source.
int MatrixWindowTable::Modify_Window_Rect(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::MatrixWindowTable::Modify_Window_Rect", "dp_matrix_window", true,
                              "UPDATE `dp_matrix_window` SET  `left`= :left, `top`= :top, `width`= :width, "
                              "`height`= :height WHERE `id` = :id  AND `wall_id` = :wall_id AND `ip` = :ip",
                              info);
}

// All ten source columns are written at once, so the record must be complete: changing `source_id`
// alone would store the new source with whatever `media_url` or `server_ip` the record still
// holds.
int MatrixWindowTable::Modify_Window_Source(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::MatrixWindowTable::Modify_Window_Source", "dp_matrix_window", true,
                              "UPDATE `dp_matrix_window` SET `input_id` = :input_id, `source_id` = :source_id, "
                              "`source_type` = :source_type, `media_url` = :media_url, "
                              "`sub_media_url` = :sub_media_url, `stream_type` = :stream_type, "
                              "`has_audio` = :has_audio, `protocol` = :protocol, `b_server` = :b_server, "
                              "`server_ip` = :server_ip WHERE `id` = :id  AND `wall_id` = :wall_id AND `ip` = :ip",
                              info);
}

int MatrixWindowTable::Modify_Window_Stream_Type(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::MatrixWindowTable::Modify_Window_Stream_Type", "dp_matrix_window", true,
                              "UPDATE `dp_matrix_window` SET `stream_type` = :stream_type WHERE `id` = :id  AND "
                              "`wall_id` = :wall_id AND `ip` = :ip",
                              info);
}

// Lowest `level` first; windows of equal level have no fixed order between them.
void MatrixWindowTable::Get_Windows(int matrixId, QVector<WindowInfo> &list)
{
    WindowRows::read("SQLiteDB::MatrixWindowTable::Get_Windows",
                     MATRIX_WINDOW_SELECT "WHERE a.`wall_id` = ?1  ORDER BY a.`level` ASC", list, matrixId);
}

void MatrixWindowTable::Get_Windows(int matrixId, const char *ip, QVector<WindowInfo> &list)
{
    // With no return value, a null address leaves the list as it was, which looks to the caller
    // the same as an output without windows.
    if (!ip)
        return;
    WindowRows::read("SQLiteDB::MatrixWindowTable::Get_Windows",
                     MATRIX_WINDOW_SELECT "WHERE a.`wall_id` = ?1 and a.`ip` = ?2  ORDER BY a.`level` ASC", list,
                     matrixId, ip);
}

void MatrixWindowTable::Get_Source_Windows(const char *sourceId, QVector<WindowInfo> &list)
{
    if (!sourceId)
        return;
    // Opens the database for this one read and passes its handle on. The overload's bool is not
    // returned, and without an open database the list stays as it was.
    DbTransaction tx;
    if (tx.isOpen())
        Get_Source_Windows(tx.db(), sourceId, list);
}

// Works on the caller's handle, so it can be part of a larger transaction. Sorting by matrix, then
// address, puts the windows of one output next to each other: (2, A), (1, B), (1, A) becomes (1,
// A), (1, B), (2, A).
bool MatrixWindowTable::Get_Source_Windows(sqlite3 *db, const char *sourceId, QVector<WindowInfo> &list)
{
    return WindowRows::readOn(db, "SQLiteDB::MatrixWindowTable::Get_Source_Windows",
                              MATRIX_WINDOW_SELECT "WHERE a.`source_id` = ?1  ORDER BY a.`wall_id` ASC, a.`ip` ASC",
                              list, sourceId);
}

// The subquery picks windows whose source has at least one row in `dp_source_plan`. IN does not
// repeat a window when its source has several plan rows, as a join on that table would.
void MatrixWindowTable::Get_Source_Plan_Windows(int matrixId, QVector<WindowInfo> &list)
{
    WindowRows::read("SQLiteDB::MatrixWindowTable::Get_Source_Plan_Windows",
                     MATRIX_WINDOW_SELECT "WHERE a.`wall_id` = ?1 and a.`source_id` in ( SELECT `source_id` FROM "
                                          "`dp_source_plan`)  ORDER BY a.`ip` ASC",
                     list, matrixId);
}

bool MatrixWindowTable::checkSourceWindows(const QStringList &sourceIds)
{
    return anySourceInUse("SQLiteDB::MatrixWindowTable::checkSourceWindows", "dp_matrix_window", sourceIds);
}

} // namespace SQLiteDB
