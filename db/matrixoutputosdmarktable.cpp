/*
 * Gives the shared OsdRows helpers the SQL for the banner labels and returns their codes
 * unchanged. A label is picked by id and matrix, with no output address in the key.
 */
#include "db/matrixoutputosdmarktable.h"

#include "db/osdrows.h"

namespace SQLiteDB {

int MatrixOutputOsdMarkTable::getList(int matrixId, QVector<OSDMarkInfo> &list)
{
    return OsdRows::read("SQLiteDB::MatrixOutputOsdMarkTable::getList",
                         "SELECT `id`, `wall_id`, `content`, `x`, `y`, `font_size`, `font_id`, `color`, `bg_color`, "
                         "`action`, `direction`, `status`, `speed`, `width`, `height` FROM "
                         "`dp_matrix_output_osd_mark` WHERE `wall_id` = ?1 order by id",
                         list, matrixId);
}

// A replaced label keeps its place in getList, as that list is sorted by id and not by insertion.
int MatrixOutputOsdMarkTable::insertOne(const OSDMarkInfo *info)
{
    return OsdRows::replace("SQLiteDB::MatrixOutputOsdMarkTable::insertOne",
                            "delete  from `dp_matrix_output_osd_mark` where `id` = :id and `wall_id` = :wall_id",
                            "INSERT INTO `dp_matrix_output_osd_mark` (`id`, `wall_id`, `content`, `x`, `y`, "
                            "`font_size`, `font_id`, `color`, `bg_color`, `action`, `direction`, `status`, `speed`, "
                            "`width`, `height`) VALUES (:id, :wall_id, :content, :x, :y, :font_size, :font_id, :color, "
                            ":bg_color, :action, :direction, :status, :speed, :width, :height)",
                            info);
}

// Matrix first, then id, the reverse of Delete_Window in MatrixLayoutWindowTable; both are int, so
// swapped arguments compile and pick another label.
int MatrixOutputOsdMarkTable::deleteOne(int matrixId, int id)
{
    return OsdRows::remove("SQLiteDB::MatrixOutputOsdMarkTable::deleteOne",
                           "DELETE  FROM `dp_matrix_output_osd_mark` WHERE `wall_id` = ?1  and `id` = ?2", matrixId,
                           id);
}

} // namespace SQLiteDB
