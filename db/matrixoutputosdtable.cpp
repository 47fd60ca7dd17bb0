/*
 * Gives the OsdRows helpers the SQL for the subtitles, each picked by id, matrix and output
 * address, and returns their codes. The two methods with a bare address refuse null themselves;
 * insertOne hands its record on to the helper.
 */
#include "db/matrixoutputosdtable.h"

#include "db/osdrows.h"

namespace SQLiteDB {

int MatrixOutputOsdTable::getList(int matrixId, QVector<OSDInfo> &list, const char *ip)
{
    if (!ip)
        return kInvalidParam;
    return OsdRows::read("SQLiteDB::MatrixOutputOsdTable::getList",
                         "SELECT `id`, `wall_id`, `content`, `x`, `y`, `font_size`, `font_id`, `color`, `bg_color`, "
                         "`action`, `direction`, `status`, `speed`, `width`, `height`, `opacity`, `bold`, `ip` FROM "
                         "`dp_matrix_output_osd` WHERE `wall_id` = ?1 and `ip` = ?2 ORDER BY rowid",
                         list, matrixId, ip);
}

// A replaced subtitle becomes a new row with a new rowid, normally the highest: with 1, 2 and 3
// stored in turn, storing 1 again makes getList return 2, 3, 1.
int MatrixOutputOsdTable::insertOne(const OSDInfo *info)
{
    return OsdRows::replace(
        "SQLiteDB::MatrixOutputOsdTable::insertOne",
        "delete  from `dp_matrix_output_osd` where `id` = :id and `wall_id` = :wall_id and `ip` = :ip",
        "INSERT INTO `dp_matrix_output_osd` (`id`, `wall_id`, `content`, `x`, `y`, `font_size`, `font_id`, `color`, "
        "`bg_color`, `action`, `direction`, `status`, `speed`, `width`, `height`, `ip`, `opacity`, `bold`) VALUES "
        "(:id, :wall_id, :content, :x, :y, :font_size, :font_id, :color, :bg_color, :action, :direction, :status, "
        ":speed, :width, :height, :ip, :opacity, :bold)",
        info);
}

// The address is needed because the same id may stand on several outputs of the matrix.
int MatrixOutputOsdTable::deleteOne(int matrixId, int id, const char *ip)
{
    if (!ip)
        return kInvalidParam;
    return OsdRows::remove("SQLiteDB::MatrixOutputOsdTable::deleteOne",
                           "DELETE  FROM `dp_matrix_output_osd` WHERE `wall_id` = ?1  and `id` = ?2 and `ip` = ?3",
                           matrixId, id, ip);
}

} // namespace SQLiteDB
