/*
 * Supplies the SQL for the labels in `dp_wall_osd_mark` and leaves running it to the OsdRows
 * helpers, whose result is returned unchanged. A label is addressed by its id together with its
 * wall.
 */
#include "db/wallosdmarktable.h"

#include "db/osdrows.h"

namespace SQLiteDB {

// The order by id keeps the result independent of when a label was last replaced.
int WallOsdMarkTable::getList(int wallId, QVector<OSDMarkInfo> &list)
{
    return OsdRows::read("SQLiteDB::WallOsdMarkTable::getList",
                         "SELECT `id`, `wall_id`, `content`, `x`, `y`, `font_size`, `font_id`, `color`, `bg_color`, "
                         "`action`, `direction`, `status`, `speed`, `width`, `height` FROM `dp_wall_osd_mark` WHERE "
                         "`wall_id` = ?1 order by id",
                         list, wallId);
}

// Both statements use named parameters, so one record supplies the key of the delete and the
// values of the insert. A new column must be added to the column list and to VALUES.
int WallOsdMarkTable::insertOne(const OSDMarkInfo *info)
{
    return OsdRows::replace("SQLiteDB::WallOsdMarkTable::insertOne",
                            "delete  from `dp_wall_osd_mark` where `id` = :id and `wall_id` = :wall_id",
                            "INSERT INTO `dp_wall_osd_mark` (`id`, `wall_id`, `content`, `x`, `y`, `font_size`, "
                            "`font_id`, `color`, `bg_color`, `action`, `direction`, `status`, `speed`, `width`, "
                            "`height`) VALUES (:id, :wall_id, :content, :x, :y, :font_size, :font_id, :color, "
                            ":bg_color, :action, :direction, :status, :speed, :width, :height)",
                            info);
}

int WallOsdMarkTable::deleteOne(int id, int wallId)
{
    return OsdRows::remove("SQLiteDB::WallOsdMarkTable::deleteOne",
                           "DELETE  FROM `dp_wall_osd_mark` WHERE `wall_id` = ?1  and `id` = ?2", wallId, id);
}

} // namespace SQLiteDB
