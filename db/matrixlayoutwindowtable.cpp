/*
 * Supplies the SQL for the windows of a preset layout and leaves the running of it to the shared
 * WindowRows helpers, whose result codes are passed on unchanged. A single window is picked by id,
 * matrix and output address, apart from the two-argument Delete_Window, which leaves the address
 * out. Methods taking a bare address refuse null before a statement is run; those taking a record
 * pass it on as it is.
 */
#include "db/matrixlayoutwindowtable.h"

#include "db/windowrows.h"

namespace SQLiteDB {

// Delete and insert use the same key, so storing a window again replaces it, while one with the
// same id on another output stays.
int MatrixLayoutWindowTable::Create_Window(const WindowInfo *info)
{
    return WindowRows::create(
        "SQLiteDB::MatrixLayoutWindowTable::Create_Window",
        "DELETE  FROM `dp_matrix_layout_window` WHERE `id` = :id  AND `wall_id` = :wall_id and `ip` = :ip",
        "INSERT INTO `dp_matrix_layout_window` (`id`, `wall_id`, `ip`, `left`, `top`, `width`, `height`, "
        "`input_id`, `level`, `user_id`, `source_id`, `source_type`, `media_url`, `sub_media_url`, `stream_type`, "
        "`has_audio`) VALUES (:id, :wall_id, :ip, :left, :top, :width, :height, :input_id, :level, :user_id, "
        ":source_id, :source_type, :media_url, :sub_media_url, :stream_type, :has_audio)",
        info);
}

// Removes the id on each output of the matrix: with window 3 on two outputs both go, where the
// overload with an address removes one.
int MatrixLayoutWindowTable::Delete_Window(int id, int matrixId)
{
    return WindowRows::remove("SQLiteDB::MatrixLayoutWindowTable::Delete_Window",
                              "DELETE  FROM `dp_matrix_layout_window` WHERE `id` = ?1  AND `wall_id` = ?2",
                              "delete window error!\n", id, matrixId);
}

int MatrixLayoutWindowTable::Delete_Window(int id, int matrixId, const char *ip)
{
    if (!ip)
        return kInvalidParam;
    return WindowRows::remove(
        "SQLiteDB::MatrixLayoutWindowTable::Delete_Window",
        "DELETE  FROM `dp_matrix_layout_window` WHERE `id` = ?1  AND `wall_id` = ?2 AND `ip` = ?3",
        "delete window error!\n", id, matrixId, ip);
}

int MatrixLayoutWindowTable::Clear_Wall_Windows(int matrixId, const char *ip)
{
    if (!ip)
        return kInvalidParam;
    return WindowRows::remove("SQLiteDB::MatrixLayoutWindowTable::Clear_Wall_Windows",
                              "DELETE  FROM `dp_matrix_layout_window` WHERE `wall_id` = ?1 and `ip` = ?2",
                              WindowRows::clearWallFailText(matrixId), matrixId, ip);
}

// Moves and resizes only; level and source stay as stored. The record is passed non-const, so the
// helper may write to it.
int MatrixLayoutWindowTable::Modify_Window_Rect(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::MatrixLayoutWindowTable::Modify_Window_Rect", "dp_matrix_layout_window",
                              true,
                              "UPDATE `dp_matrix_layout_window` SET  `left`= :left, `top`= :top, `width`= :width, "
                              "`height`= :height WHERE `id` = :id  AND `wall_id` = :wall_id AND `ip` = :ip",
                              info);
}

// The source columns change in one statement, so a window is never stored with the new source and
// the old media addresses. Rectangle, level and user stay.
int MatrixLayoutWindowTable::Modify_Window_Source(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::MatrixLayoutWindowTable::Modify_Window_Source", "dp_matrix_layout_window",
                              true,
                              "UPDATE `dp_matrix_layout_window` SET `input_id` = :input_id, `source_id` = :source_id, "
                              "`source_type` = :source_type, `media_url` = :media_url, "
                              "`sub_media_url` = :sub_media_url, `stream_type` = :stream_type, "
                              "`has_audio` = :has_audio WHERE `id` = :id  AND `wall_id` = :wall_id AND `ip` = :ip",
                              info);
}

// Only `stream_type` changes; the source and both media addresses stay.
int MatrixLayoutWindowTable::Modify_Window_Stream_Type(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::MatrixLayoutWindowTable::Modify_Window_Stream_Type",
                              "dp_matrix_layout_window", true,
                              "UPDATE `dp_matrix_layout_window` SET `stream_type` = :stream_type WHERE `id` = :id  "
                              "AND `wall_id` = :wall_id AND `ip` = :ip",
                              info);
}

// Nothing is returned, so a failed read, a null address and a layout without windows look alike to
// the caller. Windows of equal level come in no fixed order.
void MatrixLayoutWindowTable::Get_Windows(int matrixId, const char *ip, QVector<WindowInfo> &list)
{
    if (!ip)
        return;
    WindowRows::read("SQLiteDB::MatrixLayoutWindowTable::Get_Windows",
                     "SElECT `id`, `wall_id`, `user_id`, `ip`, `left`, `top`, `width`, `height`, `input_id`, `level`, "
                     "`source_id`, `source_type`, `media_url`, `sub_media_url`, `stream_type`, `has_audio` FROM "
                     "`dp_matrix_layout_window` WHERE `wall_id` = ?1 and `ip` = ?2  ORDER BY `level` ASC",
                     list, matrixId, ip);
}

} // namespace SQLiteDB
