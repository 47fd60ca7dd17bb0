/*
 * Binds output addresses to matrices and keeps their settings. bindOne makes the output's row
 * together with its audio state, the getters read it joined with the data of `dp_output_id`, the
 * updates change single groups of columns, and deleteNode removes the binding with the rows
 * hanging on it. bindOne refuses an address that is already bound; the lookup, grid update and
 * deletion by address alone rest on this.
 */
#include "db/matrixoutputtable.h"

#include <cstring>

#include <sqlite3.h>

#include <QByteArray>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/rowreader.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// Ends in a space so that a where clause can follow by literal concatenation. The left join keeps
// a bound output whose address `dp_output_id` lacks; its b columns are then null. `id` is that of
// `dp_output_id`, not of the binding.
#define OUTPUT_SELECT                                                                                              \
    "select b.`id`, a.`wall_id`, a.`ip`, b.`width`, b.`height`, a.`sort`, a.`channel`, a.`grid_mode_name`, "      \
    "a.`grid_standard`, a.`grid_row`, a.`grid_col`, a.`grid_mode`, a.`grid_tw`, a.`grid_th`, a.`audio_mode`, "    \
    "a.`protocol`, a.`open_protocol`, a.`rotation`, a.`pic_path`, a.`client_pic_path`, a.`free_open_mode`, "      \
    "a.`overlay_mode`, a.`kvm_mode`, b.`name`, b.`dev_model`, b.`state`, b.`hz` from `dp_matrix_outputs` a left " \
    "join `dp_output_id` b on a.`ip` = b.`ip` "

// The tables that hold rows of a bound address.
const char *const kAddressTables[] = {
    "dp_matrix_outputs",    "dp_matrix_outputs_grid",     "dp_matrix_window",    "dp_matrix_scene_window",
    "dp_matrix_audiostate", "dp_matrix_scene_audiostate", "dp_matrix_output_osd",
};

// Fetches by name, so the order of the select is free, but each name read here has to be in
// OUTPUT_SELECT.
void readOutput(const RowReader &row, MatrixOutputInfo &info)
{
    std::memset(&info, 0, sizeof info);
    info.id = row.integer("id");
    info.wall_id = row.integer("wall_id");
    row.text("ip", info.ip);
    info.width = row.integer("width");
    info.height = row.integer("height");
    info.sort = row.integer("sort");
    info.channel = row.integer("channel");
    row.text("grid_mode_name", info.grid_mode_name);
    info.grid_standard = row.integer("grid_standard");
    info.grid_row = row.integer("grid_row");
    info.grid_col = row.integer("grid_col");
    info.grid_mode = row.integer("grid_mode");
    info.grid_tw = row.integer("grid_tw");
    info.grid_th = row.integer("grid_th");
    info.audio_mode = row.integer("audio_mode");
    info.protocol = row.integer("protocol");
    info.open_protocol = row.integer("open_protocol");
    info.rotation = row.integer("rotation");
    row.text("pic_path", info.pic_path);
    row.text("client_pic_path", info.client_pic_path);
    info.free_open_mode = row.integer("free_open_mode");
    info.overlay_mode = row.integer("overlay_mode");
    info.kvm_mode = row.integer("kvm_mode");
    row.text("name", info.name);
    info.dev_model = row.integer("dev_model");
    info.state = row.integer("state");
    info.hz = row.integer("hz");
}

// The address is bound as ?1 and the extra values follow from ?2: getOne(4, ip, info) binds ip to
// ?1 and 4 to ?2. The record is left as it was unless a row is found.
template <typename... Values>
int readOne(const char *op, const char *sql, MatrixOutputInfo *info, const char *ip, const Values &...values)
{
    if (!info || !ip) {
        DB_ERROR(op, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), sql, DB_SITE(op));
    if (!st.isValid())
        return kNotFound;
    st.bindAll(ip, values...);
    if (!st.next())
        return kNotFound;
    readOutput(RowReader(st), *info);
    return kOk;
}

// True means unusable. In updatePic the || stops at the first null, so one call logs one message.
bool invalidText(const char *op, const char *text)
{
    if (text)
        return false;
    DB_ERROR(op, "param is invalid \n");
    return true;
}

} // namespace

int MatrixOutputTable::bindOne(const MatrixOutputInfo *info)
{
    static const char *const kOp = "SQLiteDB::MatrixOutputTable::bindOne";
    if (!info || !fieldFits(info->ip) || !fieldFits(info->grid_mode_name)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The check ignores the matrix: an address bound to matrix 1 is refused with 4 for matrix 2,
    // and for matrix 1 again.
    if (checkIpExist(tx.db(), info->ip))
        return tx.rollback(kWriteFailed);
    // The audio state row has to be made here, as the updates of MatrixAudioStateTable do not
    // create a missing one. It starts with win_id -1, volume 100 and mute 0; both rows are
    // committed together or not at all.
    if (SqlStatement::run(tx.db(),
                          "INSERT INTO `dp_matrix_outputs` (`wall_id`, `ip`, `channel`, `sort`, `grid_mode_name`, "
                          "`audio_mode`, `protocol`) values (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                          DB_SITE(kOp), info->wall_id, info->ip, info->channel, info->sort, info->grid_mode_name,
                          info->audio_mode, info->protocol)
            != SQLITE_OK
        || SqlStatement::run(tx.db(),
                             "INSERT INTO `dp_matrix_audiostate` (`wall_id`, `ip`, `win_id`, `volume`, `mute`, "
                             "`delay`, `status`, `source_id`, `source_url`) values (?1, ?2, -1, 100, 0, 0, 0, '', '')",
                             DB_SITE(kOp), info->wall_id, info->ip)
               != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

int MatrixOutputTable::getList(int matrixId, QVector<MatrixOutputInfo> &list)
{
    static const char *const kOp = "SQLiteDB::MatrixOutputTable::getList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The binding's id settles equal `sort` values, so the order is the same on each call.
    SqlStatement st(tx.db(), OUTPUT_SELECT "where a.`wall_id` = ?1 ORDER BY a.`sort` ASC, a.`id` ASC", DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    st.bind(1, matrixId);
    const RowReader row(st);
    while (st.next()) {
        MatrixOutputInfo info;
        readOutput(row, info);
        list.append(info);
    }
    // A matrix without outputs gives 0 and an unchanged list, unlike MatrixGridTable::getList,
    // which gives 8.
    return kOk;
}

int MatrixOutputTable::getOne(int matrixId, const char *ip, MatrixOutputInfo *info)
{
    return readOne("SQLiteDB::MatrixOutputTable::getOne", OUTPUT_SELECT "where a.`ip` = ?1 and a.`wall_id` = ?2 limit 1",
                   info, ip, matrixId);
}

int MatrixOutputTable::getOne(const char *ip, MatrixOutputInfo *info)
{
    return readOne("SQLiteDB::MatrixOutputTable::getOne", OUTPUT_SELECT "where a.`ip` = ?1 limit 1", info, ip);
}

// Placeholders are numbered by argument order, so the mode is ?3 although it comes first in the
// SQL.
int MatrixOutputTable::updateAudioMode(int matrixId, const char *ip, int audioMode)
{
    static const char *const kOp = "SQLiteDB::MatrixOutputTable::updateAudioMode";
    if (invalidText(kOp, ip))
        return kInvalidParam;
    return runWrite(kUpdateFailed,
                    "update `dp_matrix_outputs` set `audio_mode` = ?3 where `wall_id` = ?1 and `ip` = ?2", DB_SITE(kOp),
                    matrixId, ip, audioMode);
}

int MatrixOutputTable::updateKvmMode(int matrixId, const char *ip, int kvmMode)
{
    static const char *const kOp = "SQLiteDB::MatrixOutputTable::updateKvmMode";
    if (invalidText(kOp, ip))
        return kInvalidParam;
    return runWrite(kUpdateFailed, "update `dp_matrix_outputs` set `kvm_mode` = ?3 where `wall_id` = ?1 and `ip` = ?2",
                    DB_SITE(kOp), matrixId, ip, kvmMode);
}

// Only null is refused; two empty paths store the same as deletePic.
int MatrixOutputTable::updatePic(int matrixId, const char *ip, const char *picPath, const char *clientPicPath)
{
    static const char *const kOp = "SQLiteDB::MatrixOutputTable::updatePic";
    if (invalidText(kOp, ip) || invalidText(kOp, picPath) || invalidText(kOp, clientPicPath))
        return kInvalidParam;
    return runWrite(kUpdateFailed,
                    "update `dp_matrix_outputs` set `pic_path` = ?3, `client_pic_path` = ?4 where "
                    "`wall_id` = ?1 and `ip` = ?2",
                    DB_SITE(kOp), matrixId, ip, picPath, clientPicPath);
}

// Sets empty text, not null; the picture files themselves are not touched here.
int MatrixOutputTable::deletePic(int matrixId, const char *ip)
{
    static const char *const kOp = "SQLiteDB::MatrixOutputTable::deletePic";
    if (invalidText(kOp, ip))
        return kInvalidParam;
    return runWrite(kUpdateFailed,
                    "update `dp_matrix_outputs` set `pic_path` = '', `client_pic_path` = '' where "
                    "`wall_id` = ?1 and `ip` = ?2",
                    DB_SITE(kOp), matrixId, ip);
}

// Reports a failure as 4, where the other updates give 6. The SQL lists the columns in another
// order than the arguments: with gridRow 2 and gridCol 3, ?4 puts 2 in `grid_row` and ?5 puts 3 in
// `grid_col`. `grid_mode_name` and the rectangles of MatrixGridTable stay as they are.
int MatrixOutputTable::updateGrid(const char *ip, int gridStandard, int gridMode, int gridRow, int gridCol,
                                  int gridTw, int gridTh)
{
    static const char *const kOp = "SQLiteDB::MatrixOutputTable::updateGrid";
    if (invalidText(kOp, ip))
        return kInvalidParam;
    return runWrite(kWriteFailed,
                    " update `dp_matrix_outputs` set `grid_standard` = ?2, `grid_col` = ?5, `grid_row` = ?4, "
                    "`grid_mode` = ?3, `grid_tw` = ?6, `grid_th` = ?7 where `ip` = ?1 ",
                    DB_SITE(kOp), ip, gridStandard, gridMode, gridRow, gridCol, gridTw, gridTh);
}

int MatrixOutputTable::deleteNode(const char *ip)
{
    static const char *const kOp = "SQLiteDB::MatrixOutputTable::deleteNode";
    if (invalidText(kOp, ip))
        return kInvalidParam;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The binding itself must go; the rows hanging on it are passed over
    // where an older file lacks their table.
    for (const char *table : kAddressTables) {
        // A table name cannot be a bound parameter, so it is joined in from the constant array;
        // the named QByteArray keeps the text alive while constData is used.
        const QByteArray sql = QByteArray(" delete  from `") + table + "` where `ip` = ?1 ";
        // Compares pointers, which works because the loop variable is copied from the array
        // itself. `dp_matrix_outputs` must stay the first entry, as only its failure rolls back. A
        // missing table fails at prepare, which leaves the SQLite transaction usable.
        if (SqlStatement::run(tx.db(), sql.constData(), DB_SITE(kOp), ip) != SQLITE_OK
            && table == kAddressTables[0])
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

// Asks across all matrices. A null handle or address counts as not bound.
bool MatrixOutputTable::checkIpExist(sqlite3 *db, const char *ip)
{
    if (!db || !ip)
        return false;
    SqlStatement st(db, "SELECT `id` FROM `dp_matrix_outputs` WHERE `ip` = ?1 ",
                    DB_SITE("SQLiteDB::MatrixOutputTable::checkIpExist"));
    st.bind(1, ip);
    return st.next();
}

} // namespace SQLiteDB
