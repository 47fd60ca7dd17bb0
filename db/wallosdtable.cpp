/*
 * Supplies the SQL for the subtitles in `dp_wall_osd` and lets the OsdRows helpers run it. It
 * differs from the label table in two more columns, `opacity` and `bold`, and in its reading
 * order.
 */
#include "db/wallosdtable.h"

#include "db/osdrows.h"

namespace SQLiteDB {

// Ordered by rowid and not by id: subtitle 7 stored before subtitle 3 is listed first.
int WallOsdTable::getList(int wallId, QVector<OSDInfo> &list)
{
    return OsdRows::read("SQLiteDB::WallOsdTable::getList",
                         "SELECT `id`, `wall_id`, `content`, `x`, `y`, `font_size`, `font_id`, `color`, `bg_color`, "
                         "`action`, `direction`, `status`, `speed`, `width`, `height`, `opacity`, `bold` FROM "
                         "`dp_wall_osd` WHERE `wall_id` = ?1 ORDER BY rowid",
                         list, wallId);
}

// The delete takes both id and wall, so a subtitle with the same id on another wall stays.
int WallOsdTable::insertOne(const OSDInfo *info)
{
    return OsdRows::replace("SQLiteDB::WallOsdTable::insertOne",
                            "delete  from `dp_wall_osd` where `id` = :id and `wall_id` = :wall_id",
                            "INSERT INTO `dp_wall_osd` (`id`, `wall_id`, `content`, `x`, `y`, `font_size`, `font_id`, "
                            "`color`, `bg_color`, `action`, `direction`, `status`, `speed`, `width`, `height`, "
                            "`opacity`, `bold`) VALUES (:id, :wall_id, :content, :x, :y, :font_size, :font_id, :color, "
                            ":bg_color, :action, :direction, :status, :speed, :width, :height, :opacity, :bold)",
                            info);
}

// The SQL numbers the wall as ?1 and the id as ?2, so the arguments are passed in the reverse of
// this method's order.
int WallOsdTable::deleteOne(int id, int wallId)
{
    return OsdRows::remove("SQLiteDB::WallOsdTable::deleteOne",
                           "DELETE  FROM `dp_wall_osd` WHERE `wall_id` = ?1  and `id` = ?2", wallId, id);
}

} // namespace SQLiteDB
