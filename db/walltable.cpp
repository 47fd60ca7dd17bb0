/*
 * Keeps the rows of dp_wall and the rows in other tables that depend on them. Reads select one
 * shared column list and go through readWall, which turns a row into a WallInfo, while plain
 * updates go through updateWall as one statement each. Creating a wall is one transaction over its
 * row, cells, default audio states and administrator link, so a failing step undoes the earlier
 * ones. Deletion, protocol changes and existence checks are handed to OwnerRows with the tables
 * they apply to. No state is held between calls.
 */
#include "db/walltable.h"

#include <algorithm>
#include <cstring>

#include <sqlite3.h>

#include "app/timehelpers.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/ownerrows.h"
#include "db/parambinder.h"
#include "db/recordfield.h"
#include "db/rowreader.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Shared by the three SELECTs so that each returns every column readWall asks for. A new WallInfo
// field needs its name here, a line in readWall, and a place in the INSERT of insertOne if
// creation is to store it. Being a macro, it joins the surrounding string literals at compile
// time.
#define WALL_COLUMNS                                                                                              \
    "`id`, `name`, `sort`, `screen_type`, `layout_split_mode`, `rows`, `cols`, `unitw`, `unith`, `hz`, `ledw`, " \
    "`ledh`, `timing`, `place_id`, `grid_standard`, `grid_row`, `grid_col`, `grid_mode`, `grid_tw`, `grid_th`, " \
    "`audio_mode`, `node_type`, `protocol`, `node_r_level`, `open_protocol`, `rotation`, `pic_mode`, "          \
    "`pic_path`, `client_pic_path`, `free_open_mode`, `overlay_mode`, `kvm_mode`, `edge_left`, `edge_top`, "     \
    "`edge_right`, `edge_bottom`"

// The tables whose rows hang on a wall, emptied (by wall_id) before the wall's
// own row when it is deleted. Banner labels ("dp_wall_osd_mark") stay.
const char *const kWallChildTables[] = {
    "dp_user_wall",         "dp_wall_scene",        "dp_wall_scene_window",      "dp_wall_scene_audiostate",
    "dp_wall_window",       "dp_wall_node",         "dp_wall_audio_node",        "dp_wall_grid",
    "dp_wallpic",           "dp_wall_audiostate",   "dp_wall_plan_scene",        "dp_wall_layout_window",
    "dp_wall_layout_audiostate", "dp_wall_plan",    "dp_wall_osd",
};

// The tables that carry the wall's protocol besides "dp_wall".
const char *const kProtocolTables[] = {
    "dp_wall_window",       "dp_wall_audiostate",   "dp_wall_scene_window",
    "dp_wall_scene_audiostate", "dp_wall_layout_window", "dp_wall_layout_audiostate",
};

void readWall(const RowReader &row, WallInfo &info)
{
    // Plain zeroing works because WallInfo holds just ints and char arrays; a member with a
    // constructor, such as a QString, would be corrupted by it.
    std::memset(&info, 0, sizeof info);
    info.id = row.integer("id");
    row.text("name", info.name);
    info.sort = row.integer("sort");
    info.screen_type = row.integer("screen_type");
    info.layout_split_mode = row.integer("layout_split_mode");
    info.rows = row.integer("rows");
    info.cols = row.integer("cols");
    info.unitw = row.integer("unitw");
    info.unith = row.integer("unith");
    info.hz = row.integer("hz");
    info.ledw = row.integer("ledw");
    info.ledh = row.integer("ledh");
    info.timing = row.integer("timing");
    info.place_id = row.integer("place_id");
    info.grid_standard = row.integer("grid_standard");
    info.grid_row = row.integer("grid_row");
    info.grid_col = row.integer("grid_col");
    info.grid_mode = row.integer("grid_mode");
    info.grid_tw = row.integer("grid_tw");
    info.grid_th = row.integer("grid_th");
    info.audio_mode = row.integer("audio_mode");
    info.node_type = row.integer("node_type");
    info.protocol = row.integer("protocol");
    info.node_r_level = row.integer("node_r_level");
    info.open_protocol = row.integer("open_protocol");
    info.rotation = row.integer("rotation");
    info.pic_mode = row.integer("pic_mode");
    row.text("pic_path", info.pic_path);
    row.text("client_pic_path", info.client_pic_path);
    info.free_open_mode = row.integer("free_open_mode");
    info.overlay_mode = row.integer("overlay_mode");
    info.kvm_mode = row.integer("kvm_mode");
    info.edge_left = row.integer("edge_left");
    info.edge_top = row.integer("edge_top");
    info.edge_right = row.integer("edge_right");
    info.edge_bottom = row.integer("edge_bottom");
}

// Appends one record per row and keeps what the list already held. The count covers this call
// alone, so a query without rows gives kNotFound even when the list came in filled.
int readWalls(SqlStatement &st, QVector<WallInfo> &list)
{
    if (!st.isValid())
        return kNotFound;
    const RowReader row(st);
    int count = 0;
    while (st.next()) {
        WallInfo info;
        readWall(row, info);
        list.append(info);
        ++count;
    }
    return count > 0 ? kOk : kNotFound;
}

// One statement that writes a column or two of the wall's row.
template <typename... Values>
int updateWall(const char *op, const char *sql, const Values &...values)
{
    // Values bind in argument order to ?1, ?2 and so on, so callers pass wallId first to match
    // `id` = ?1. To SQLite an UPDATE that matches no row is a success, so an unknown wall id is
    // not a failed statement.
    return runWrite(kWriteFailed, sql, DB_SITE(op), values...);
}

// Writes one dp_wall_node row per cell, row by row, with zero-based row and col; left and top are
// the sums of the sizes before the cell. It returns a SQLite code, not a result code of the class.
// It must run inside the caller's transaction, since a failure midway leaves the earlier cells
// inserted until the caller rolls back.
int insertCells(sqlite3 *db, const WallInfo &info, const char *op)
{
    // A grid without rows or columns is accepted and has no cells: 0 x 4 inserts nothing and
    // succeeds.
    if (info.rows <= 0 || info.cols <= 0)
        return SQLITE_OK;
    SqlStatement st(db,
                    "INSERT INTO `dp_wall_node` (`ip`, `wall_id`, `row`, `col`, `width`, `height`, `left`, `top`, "
                    "`unit_w`, `unit_h`) VALUES ('', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                    DB_SITE(op));
    if (!st.isValid())
        return st.prepareResult();
    // The last column and row take what remains of the total size.
    qint64 top = 0;
    for (int r = 0; r < info.rows; ++r) {
        // The product is taken in 64 bits because r times unith may exceed an int. With ledh 1000,
        // unith 300 and 4 rows, the heights are 300, 300, 300 and min(300, 100) = 100, at tops 0,
        // 300, 600 and 900.
        const qint64 height = std::min<qint64>(info.unith, qint64(info.ledh) - qint64(r) * info.unith);
        qint64 left = 0;
        for (int c = 0; c < info.cols; ++c) {
            const qint64 width = std::min<qint64>(info.unitw, qint64(info.ledw) - qint64(c) * info.unitw);
            // SQLite refuses to bind to a statement that was stepped and not reset, so the one
            // prepared statement is reset before each cell.
            st.reset();
            st.bindAll(info.id, r, c, int(width), int(height), int(left), int(top), info.unitw, info.unith);
            const int rc = st.exec();
            if (rc != SQLITE_OK)
                return rc;
            left += width;
        }
        top += height;
    }
    return SQLITE_OK;
}

} // namespace

int WallTable::getAll(QVector<WallInfo> &list)
{
    static const char *const kOp = "SQLiteDB::WallTable::getAll";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "select " WALL_COLUMNS " from `dp_wall`", DB_SITE(kOp));
    return readWalls(st, list);
}

int WallTable::getList(int placeId, QVector<WallInfo> &list, int userId)
{
    static const char *const kOp = "SQLiteDB::WallTable::getList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The link table decides visibility: a wall at the place without a dp_user_wall row for this
    // user is left out. IN tests membership, so a duplicate link would not list a wall twice.
    SqlStatement st(tx.db(),
                    "select " WALL_COLUMNS " from `dp_wall` where `place_id` = ?1 and `id` IN (SELECT `wall_id` "
                    "FROM `dp_user_wall` WHERE `user_id` = ?2 ) order by `sort` asc, `id` asc",
                    DB_SITE(kOp));
    st.bindAll(placeId, userId);
    return readWalls(st, list);
}

int WallTable::getOne(int wallId, WallInfo *info)
{
    static const char *const kOp = "SQLiteDB::WallTable::getOne";
    if (!info) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), "select " WALL_COLUMNS " from `dp_wall` where `id` = ?1", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, wallId);
    // The record may be written only once a row is found, because readWall begins by zeroing it;
    // calling it earlier would wipe the caller's data for a missing wall.
    if (!st.next())
        return kNotFound;
    readWall(RowReader(st), *info);
    return kOk;
}

// Works under the id the caller chose. The row is deleted and inserted anew, then the cells, audio
// states and link follow. Unlike deleteOne, no statement here deletes the wall's scenes or open
// windows when it is replaced.
int WallTable::insertOne(const WallInfo *info)
{
    static const char *const kOp = "SQLiteDB::WallTable::insertOne";
    if (!info || !fieldFits(info->name) || !fieldFits(info->pic_path) || !fieldFits(info->client_pic_path)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    sqlite3 *db = tx.db();
    const int id = info->id;
    // Removing the old row first lets the INSERT reuse its id; for a new id the DELETE matches
    // nothing and still succeeds.
    if (SqlStatement::run(db, "delete  from `dp_wall` where `id` = ?1", DB_SITE(kOp), id) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    {
        SqlStatement st(db,
                        "INSERT INTO `dp_wall` (`id`, `name`, `screen_type`, `layout_split_mode`, `audio_mode`, "
                        "`rows`, `cols`, `unitw`, `unith`, `hz`, `timing`, `ledw`, `ledh`, `place_id`, `sort`, "
                        "`gen_time`, `grid_standard`, `grid_mode`, `grid_row`, `grid_col`, `grid_tw`, `grid_th`, "
                        "`node_type`, `protocol`, `node_r_level`, `open_protocol`, `rotation`, `pic_mode`, "
                        "`pic_path`, `client_pic_path`, `free_open_mode`, `overlay_mode`, `edge_left`, `edge_top`, "
                        "`edge_right`, `edge_bottom`) VALUES (:id, :name, :screen_type, :layout_split_mode, "
                        ":audio_mode, :rows, :cols, :unitw, :unith, :hz, :timing, :ledw, :ledh, :place_id, :sort, "
                        ":gen_time, :grid_standard, :grid_mode, :grid_row, :grid_col, :grid_tw, :grid_th, "
                        ":node_type, :protocol, :node_r_level, :open_protocol, :rotation, :pic_mode, :pic_path, "
                        ":client_pic_path, :free_open_mode, :overlay_mode, :edge_left, :edge_top, :edge_right, "
                        ":edge_bottom)",
                        DB_SITE(kOp));
        // Values are bound by name, so their order need not follow the column list, but each
        // placeholder needs its set() line: SQLite takes an unbound parameter as NULL. gen_time
        // comes from the clock, not the record, so replacing a wall renews it.
        ParamBinder p(st);
        p.set(":id", id)
            .set(":name", info->name)
            .set(":screen_type", info->screen_type)
            .set(":layout_split_mode", info->layout_split_mode)
            .set(":audio_mode", info->audio_mode)
            .set(":rows", info->rows)
            .set(":cols", info->cols)
            .set(":unitw", info->unitw)
            .set(":unith", info->unith)
            .set(":hz", info->hz)
            .set(":timing", info->timing)
            .set(":ledw", info->ledw)
            .set(":ledh", info->ledh)
            .set(":place_id", info->place_id)
            .set(":sort", info->sort)
            .set(":gen_time", getCurrentSecs())
            .set(":grid_standard", info->grid_standard)
            .set(":grid_mode", info->grid_mode)
            .set(":grid_row", info->grid_row)
            .set(":grid_col", info->grid_col)
            .set(":grid_tw", info->grid_tw)
            .set(":grid_th", info->grid_th)
            .set(":node_type", info->node_type)
            .set(":protocol", info->protocol)
            .set(":node_r_level", info->node_r_level)
            .set(":open_protocol", info->open_protocol)
            .set(":rotation", info->rotation)
            .set(":pic_mode", info->pic_mode)
            .set(":pic_path", info->pic_path)
            .set(":client_pic_path", info->client_pic_path)
            .set(":free_open_mode", info->free_open_mode)
            .set(":overlay_mode", info->overlay_mode)
            .set(":edge_left", info->edge_left)
            .set(":edge_top", info->edge_top)
            .set(":edge_right", info->edge_right)
            .set(":edge_bottom", info->edge_bottom);
        if (st.exec() != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    // A replaced wall gets the cells and audio states of its new shape, not a
    // second set beside the old ones.
    if (SqlStatement::run(db, "delete  from `dp_wall_node` where `wall_id` = ?1", DB_SITE(kOp), id) != SQLITE_OK
        || insertCells(db, *info, kOp) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    // SQLite cannot bind a table name as a parameter, so names are spliced in from this fixed list
    // while the wall id stays bound. Each table ends with exactly one row for the wall, with
    // win_id -1, volume 100 and mute 0.
    for (const char *table : {"dp_wall_audiostate", "dp_wall_layout_audiostate"}) {
        const QByteArray clear = QByteArray("delete  from `") + table + "` where `wall_id` = ?1";
        const QByteArray insert = QByteArray("INSERT INTO `") + table
                                  + "` (`wall_id`, `ip`, `win_id`, `volume`, `mute`, `delay`, `status`, "
                                    "`source_id`, `source_url`) VALUES (?1, '', -1, 100, 0, 0, 0, '', '')";
        if (SqlStatement::run(db, clear.constData(), DB_SITE(kOp), id) != SQLITE_OK
            || SqlStatement::run(db, insert.constData(), DB_SITE(kOp), id) != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    // This belongs in the same transaction because getList finds walls only through dp_user_wall:
    // a wall committed without the link could be missing from the administrator's list.
    if (OwnerRows::linkAdministrator(db, "dp_user_wall", id, kOp) != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

// kWallChildTables decides what goes with the wall: a new table keyed by wall_id must be added
// there, or its rows outlive the wall.
int WallTable::deleteOne(int wallId)
{
    return OwnerRows::deleteWithChildren("dp_wall", kWallChildTables, wallId, "SQLiteDB::WallTable::deleteOne");
}

int WallTable::deletePic(int wallId)
{
    return updateWall("SQLiteDB::WallTable::deletePic",
                      "update `dp_wall` set `pic_path` = '', `client_pic_path` = ''  where `id` = ?1 ", wallId);
}

int WallTable::updatePic(int wallId, const char *picPath, const char *clientPicPath)
{
    static const char *const kOp = "SQLiteDB::WallTable::updatePic";
    if (!picPath || !clientPicPath) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return updateWall(kOp, "update `dp_wall` set `pic_path` = ?2, `client_pic_path` = ?3  where `id` = ?1 ", wallId,
                      picPath, clientPicPath);
}

int WallTable::updateAudioMode(int wallId, int audioMode)
{
    return updateWall("SQLiteDB::WallTable::updateAudioMode",
                      "update `dp_wall` set `audio_mode` = ?2  where `id` = ?1 ", wallId, audioMode);
}

int WallTable::updatePlace(int wallId, int placeId)
{
    return updateWall("SQLiteDB::WallTable::updatePlace",
                      "update `dp_wall` set `place_id` = ?2  where `id` = ?1 ", wallId, placeId);
}

int WallTable::updateEdge(int wallId, int left, int top, int right, int bottom)
{
    return updateWall("SQLiteDB::WallTable::updateEdge",
                      "update `dp_wall` set `edge_left` = ?2, `edge_top` = ?3, `edge_right` = ?4, `edge_bottom` = ?5 "
                      " where `id` = ?1 ",
                      wallId, left, top, right, bottom);
}

int WallTable::updateFreeOpenMode(int wallId, int mode)
{
    return updateWall("SQLiteDB::WallTable::updateFreeOpenMode",
                      "update `dp_wall` set `free_open_mode` = ?2 where `id` = ?1 ", wallId, mode);
}

// The arguments run standard, mode, row, col, while WallInfo puts the mode after the column. All
// are ints, so a swapped pair compiles and lands in the wrong columns.
int WallTable::updateGrid(int wallId, int gridStandard, int gridMode, int gridRow, int gridCol, int gridTw,
                          int gridTh)
{
    return updateWall("SQLiteDB::WallTable::updateGrid",
                      "update `dp_wall` set `grid_standard` = ?2, `grid_mode` = ?3, `grid_row` = ?4, "
                      "`grid_col` = ?5, `grid_tw` = ?6, `grid_th` = ?7 where `id` = ?1 ",
                      wallId, gridStandard, gridMode, gridRow, gridCol, gridTw, gridTh);
}

int WallTable::updateKvmMode(int wallId, int mode)
{
    return updateWall("SQLiteDB::WallTable::updateKvmMode", "update `dp_wall` set `kvm_mode` = ?2 where `id` = ?1 ",
                      wallId, mode);
}

int WallTable::updateWallName(int wallId, const QByteArray &name)
{
    return updateWall("SQLiteDB::WallTable::updateWallName", "UPDATE `dp_wall` set `name` = ?2 WHERE `id` = ?1",
                      wallId, name);
}

int WallTable::updateNodeRLevel(int wallId, int level)
{
    return updateWall("SQLiteDB::WallTable::updateNodeRLevel",
                      "update `dp_wall` set `node_r_level` = ?2 where `id` = ?1 ", wallId, level);
}

int WallTable::updateOverlayMode(int wallId, int mode)
{
    return updateWall("SQLiteDB::WallTable::updateOverlayMode",
                      "update `dp_wall` set `overlay_mode` = ?2 where `id` = ?1 ", wallId, mode);
}

// Changes the two counts alone. The dp_wall_node cells are not rebuilt: going from 2 x 2 to 3 x 3
// here leaves four cells until they are rewritten, as insertOne does. The same holds for
// updateLedSize and the cell sizes.
int WallTable::updateRowCol(int wallId, int rows, int cols)
{
    return updateWall("SQLiteDB::WallTable::updateRowCol",
                      "UPDATE `dp_wall` set `rows` = ?2, `cols` = ?3 WHERE `id` = ?1", wallId, rows, cols);
}

int WallTable::updateSort(int wallId, int sort)
{
    return updateWall("SQLiteDB::WallTable::updateSort", "UPDATE `dp_wall` set `sort` = ?2 WHERE `id` = ?1", wallId,
                      sort);
}

int WallTable::updateLedSize(int wallId, int ledw, int ledh)
{
    return updateWall("SQLiteDB::WallTable::updateLedSize",
                      "UPDATE `dp_wall` set `ledw` = ?2, `ledh` = ?3 WHERE `id` = ?1", wallId, ledw, ledh);
}

// The rows of windows, audio states, scenes and layouts hold their own copy of the protocol, so
// changing dp_wall alone would leave them disagreeing. A new table with such a copy belongs in
// kProtocolTables.
int WallTable::updateProtocol(int wallId, int protocol)
{
    return OwnerRows::setProtocol("dp_wall", kProtocolTables, wallId, protocol, "SQLiteDB::WallTable::updateProtocol");
}

int WallTable::checkPlaceBind(int placeId)
{
    return OwnerRows::checkPlaceBind("dp_wall", placeId, "SQLiteDB::WallTable::checkPlaceBind");
}

// Static and on the caller's handle, so other code can test for the wall inside a transaction it
// already holds and see that transaction's uncommitted changes.
bool WallTable::checkExist(sqlite3 *db, int wallId)
{
    return OwnerRows::exists(db, "dp_wall", wallId, "SQLiteDB::WallTable::checkExist");
}

} // namespace SQLiteDB
