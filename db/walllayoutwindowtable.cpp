/*
 * Stores the windows of each wall's preset layout in `dp_wall_layout_window`. Every method
 * supplies its own SQL and leaves the execution to WindowRows: create replaces a window, remove
 * deletes, modify changes one group of columns, and read fills a list. Values reach the create and
 * modify statements by parameter name from the WindowInfo record, so the names in the SQL have to
 * be ones that WindowRows knows.
 */
#include "db/walllayoutwindowtable.h"

#include "db/windowrows.h"

namespace SQLiteDB {

int WallLayoutWindowTable::Create_Window(const WindowInfo *info)
{
    // The DELETE clears a row with the same id, wall and user before the INSERT, so creating
    // window 5 again replaces it instead of adding a second row. The `protocol`, `b_server` and
    // `server_ip` columns are not in the INSERT and take their table defaults.
    return WindowRows::create(
        "SQLiteDB::WallLayoutWindowTable::Create_Window",
        "DELETE  FROM `dp_wall_layout_window` WHERE `id` = :id  AND `wall_id` = :wall_id AND `user_id` = :user_id",
        "INSERT INTO `dp_wall_layout_window` (`id`, `wall_id`, `user_id`, `left`, `top`, `width`, `height`, "
        "`input_id`, `level`, `source_id`, `source_type`, `media_url`, `sub_media_url`, `stream_type`, `has_audio`) "
        "VALUES (:id, :wall_id, :user_id, :left, :top, :width, :height, :input_id, :level, :source_id, :source_type, "
        ":media_url, :sub_media_url, :stream_type, :has_audio)",
        info);
}

int WallLayoutWindowTable::Delete_Window(int id, int wallId)
{
    // Matches on id and wall alone, unlike the DELETE in Create_Window, so the window goes
    // whichever user_id it carries.
    return WindowRows::remove("SQLiteDB::WallLayoutWindowTable::Delete_Window",
                              "DELETE  FROM `dp_wall_layout_window` WHERE `id` = ?1  AND `wall_id` = ?2",
                              "delete window error!\n", id, wallId);
}

int WallLayoutWindowTable::Clear_Wall_Windows(int wallId)
{
    // wallId is passed twice, first for the failure text and then as the value of ?1.
    return WindowRows::remove("SQLiteDB::WallLayoutWindowTable::Clear_Wall_Windows",
                              "DELETE  FROM `dp_wall_layout_window` WHERE `wall_id` = ?1 ",
                              WindowRows::clearWallFailText(wallId), wallId);
}

int WallLayoutWindowTable::Modify_Window_Level(WindowInfo *info)
{
    // The level decides the position in Get_Windows, so this also changes the order in which the
    // windows are read back.
    return WindowRows::modify("SQLiteDB::WallLayoutWindowTable::Modify_Window_Level", "dp_wall_layout_window", false,
                              "UPDATE `dp_wall_layout_window` SET `level` = :level WHERE `id` = :id  AND "
                              "`wall_id` = :wall_id",
                              info);
}

int WallLayoutWindowTable::Modify_Window_Rect(WindowInfo *info)
{
    return WindowRows::modify("SQLiteDB::WallLayoutWindowTable::Modify_Window_Rect", "dp_wall_layout_window", false,
                              "UPDATE `dp_wall_layout_window` SET  `left`= :left, `top`= :top, `width`= :width, "
                              "`height`= :height WHERE `id` = :id  AND `wall_id` = :wall_id",
                              info);
}

int WallLayoutWindowTable::Modify_Window_Source(WindowInfo *info)
{
    // All columns that describe the source are written together, so the record has to be filled
    // completely; a field left at an old value would be stored beside the new source.
    return WindowRows::modify("SQLiteDB::WallLayoutWindowTable::Modify_Window_Source", "dp_wall_layout_window",
                              false,
                              "UPDATE `dp_wall_layout_window` SET `input_id` = :input_id, `source_id` = :source_id, "
                              "`source_type` = :source_type, `media_url` = :media_url, "
                              "`sub_media_url` = :sub_media_url, `stream_type` = :stream_type, "
                              "`has_audio` = :has_audio WHERE `id` = :id  AND `wall_id` = :wall_id",
                              info);
}

int WallLayoutWindowTable::Modify_Window_Stream_Type(WindowInfo *info)
{
    // Changes the stream type alone and leaves both media URLs as stored.
    return WindowRows::modify("SQLiteDB::WallLayoutWindowTable::Modify_Window_Stream_Type", "dp_wall_layout_window",
                              false,
                              "UPDATE `dp_wall_layout_window` SET `stream_type` = :stream_type WHERE `id` = :id  AND "
                              "`wall_id` = :wall_id",
                              info);
}

void WallLayoutWindowTable::Get_Windows(int wallId, QVector<WindowInfo> &list)
{
    // Windows come lowest level first: levels 3, 1, 2 are read as 1, 2, 3. A window without a
    // matching source is kept, with a NULL multicast address. Nothing is returned, so the caller
    // cannot tell a failed read from a wall without windows.
    WindowRows::read("SQLiteDB::WallLayoutWindowTable::Get_Windows",
                     "SElECT a.`id`, a.`wall_id`, a.`user_id`, a.`left`, a.`top`, a.`width`, a.`height`, "
                     "a.`input_id`, a.`level`, a.`source_id`, a.`source_type`, a.`media_url`, a.`sub_media_url`, "
                     "a.`stream_type`, a.`has_audio`, a.`protocol`, a.`b_server`, a.`server_ip`, b.`m_multicast_ip` "
                     "FROM `dp_wall_layout_window` as a left join `dp_source` as b on a.`source_id` = b.`id` "
                     "WHERE a.`wall_id` = ?1 ORDER BY a.`level` ASC",
                     list, wallId);
}

} // namespace SQLiteDB
