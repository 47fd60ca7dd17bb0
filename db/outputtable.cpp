/*
 * Keeps the list of known output devices and works out which of them are bound. The list readers
 * differ only in their SQL and share one routine that runs it and turns rows into records. A
 * device counts as used when its address appears among the wall cells, the matrix outputs or the
 * wall audio nodes, and the queries join these three sets with UNION. Writes replace, delete or
 * rename devices, with the address as the key.
 */
#include "db/outputtable.h"

#include <cstring>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/rowreader.h"
#include "db/runwrite.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace {

// These macros are string literals, so the compiler joins them into one constant statement. Each
// USED_AS part ends inside its WHERE clause, so text placed after it can add a further condition
// with "and".
#define OUTPUT_SELECT                                                                                        \
    "select `id`, `ip`, `name`, `dev_type`, `dev_model`, `width`, `height`, `state`, `hz` from `dp_output_id` "

// The addresses in use, as parts of an IN list; NULL addresses are left out
// (one NULL would make every NOT IN false).
#define USED_AS_CELL "SELECT `ip` FROM `dp_wall_node` WHERE `ip` IS NOT NULL"
#define USED_AS_MATRIX_OUTPUT "SELECT `ip` FROM `dp_matrix_outputs` WHERE `ip` IS NOT NULL"
#define USED_AS_AUDIO "SELECT `ip` FROM `dp_wall_audio_node` WHERE `ip` IS NOT NULL"

// Runs one device query and appends its rows. An empty result still returns kOk, and wallId
// matters only to statements that hold a parameter.
int readOutputs(const char *op, const char *sql, QVector<OutputInfo> &list, int wallId = 0)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(), sql, DB_SITE(op));
    if (!st.isValid())
        return kNotFound;
    // The lists without a wall have no ?1, so the bind is made only when the statement has a
    // parameter.
    if (sqlite3_bind_parameter_count(st.handle()) > 0)
        st.bind(1, wallId);
    const RowReader row(st);
    while (st.next()) {
        OutputInfo info;
        std::memset(&info, 0, sizeof info);
        info.id = row.integer("id");
        row.text("ip", info.ip);
        row.text("name", info.name);
        info.dev_type = row.integer("dev_type");
        info.dev_model = row.integer("dev_model");
        info.width = row.integer("width");
        info.height = row.integer("height");
        info.state = row.integer("state");
        info.hz = row.integer("hz");
        list.append(info);
    }
    return kOk;
}

} // namespace

int OutputTable::getTableList(QVector<OutputInfo> &list)
{
    return readOutputs("SQLiteDB::OutputTable::getTableList", OUTPUT_SELECT, list);
}

// The wall condition belongs only to the last SELECT of the UNION, so the audio set must stay
// last. For wall 3, an audio node of wall 3 drops out of the used set and is offered, unless it is
// also a cell or a matrix output; an audio node of wall 4 is held back.
int OutputTable::getNoBindNodeList(int wallId, QVector<OutputInfo> &list)
{
    return readOutputs("SQLiteDB::OutputTable::getNoBindNodeList",
                       OUTPUT_SELECT "where `ip` NOT IN (" USED_AS_CELL " UNION " USED_AS_MATRIX_OUTPUT
                                     " UNION " USED_AS_AUDIO " and `wall_id` != ?1)",
                       list, wallId);
}

// Here the cell set comes last and takes the wall condition: a cell's node of this wall may also
// serve as its audio node, while a device that is already an audio node of any wall, this one
// included, is left out.
int OutputTable::getNoBindAudioNodeList(int wallId, QVector<OutputInfo> &list)
{
    return readOutputs("SQLiteDB::OutputTable::getNoBindAudioNodeList",
                       OUTPUT_SELECT "where `ip` NOT IN (" USED_AS_AUDIO " UNION " USED_AS_MATRIX_OUTPUT
                                     " UNION " USED_AS_CELL " and `wall_id` != ?1)",
                       list, wallId);
}

// Uses the same three sets as getNoBindAudioNodeList with IN for NOT IN, so the two statements
// must change together to stay complements.
int OutputTable::getBindAudioNodeList(int wallId, QVector<OutputInfo> &list)
{
    return readOutputs("SQLiteDB::OutputTable::getBindAudioNodeList",
                       OUTPUT_SELECT "where `ip` IN (" USED_AS_AUDIO " UNION " USED_AS_MATRIX_OUTPUT
                                     " UNION " USED_AS_CELL " and `wall_id` != ?1)",
                       list, wallId);
}

// No wall condition applies here: a single use on any wall or matrix takes the device off the
// list.
int OutputTable::getMatrixNoBindNodeList(QVector<OutputInfo> &list)
{
    return readOutputs("SQLiteDB::OutputTable::getMatrixNoBindNodeList",
                       OUTPUT_SELECT "where `ip` NOT IN (" USED_AS_CELL " UNION " USED_AS_AUDIO
                                     " UNION " USED_AS_MATRIX_OUTPUT ")",
                       list);
}

int OutputTable::getMatrixBindNodeList(QVector<OutputInfo> &list)
{
    return readOutputs("SQLiteDB::OutputTable::getMatrixBindNodeList",
                       OUTPUT_SELECT "where `ip` IN (" USED_AS_CELL " UNION " USED_AS_AUDIO
                                     " UNION " USED_AS_MATRIX_OUTPUT ")",
                       list);
}

int OutputTable::inserNodeList(const QVector<OutputInfo> &list)
{
    static const char *const kOp = "SQLiteDB::OutputTable::inserNodeList";
    // The whole list is checked before the transaction opens, so one bad record refuses the list
    // without touching the database.
    for (const OutputInfo &info : list) {
        if (!fieldFits(info.ip) || !fieldFits(info.name)) {
            DB_ERROR(kOp, "param is invalid \n");
            return kInvalidParam;
        }
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    for (const OutputInfo &info : list) {
        // Two deletes are needed because the new record may clash with two different rows. With
        // rows (id 1, ip A) and (id 2, ip B), storing (id 1, ip B) removes the second row by ip
        // and the first by id, then inserts one row. If the list itself repeats an ip or id, the
        // later record wins.
        if (SqlStatement::run(tx.db(), "delete from `dp_output_id` where `ip` = ?1 ", DB_SITE(kOp), info.ip)
                != SQLITE_OK
            || SqlStatement::run(tx.db(), "delete from `dp_output_id` where `id` = ?1 ", DB_SITE(kOp), info.id)
                   != SQLITE_OK
            || SqlStatement::run(tx.db(),
                                 "insert into `dp_output_id` (`id`,`ip`, `name`, `dev_type`, `dev_model`, `width`, "
                                 "`height`, `state`, `hz`) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                                 DB_SITE(kOp), info.id, info.ip, info.name, info.dev_type, info.dev_model, info.width,
                                 info.height, info.state, info.hz)
                   != SQLITE_OK)
            return tx.rollback(kWriteFailed);
    }
    return tx.commit(kOk);
}

int OutputTable::deleteNode(const char *ip)
{
    static const char *const kOp = "SQLiteDB::OutputTable::deleteNode";
    if (!ip) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    // A delete that matches no row is a success in SQLite, so an unknown address is not reported
    // as an error.
    return runWrite(kDeleteFailed, "delete from `dp_output_id` where `ip` = ?1 ", DB_SITE(kOp), ip);
}

int OutputTable::updateNodeNameByIP(const char *ip, const char *name)
{
    static const char *const kOp = "SQLiteDB::OutputTable::updateNodeNameByIP";
    if (!ip || !name) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    return runWrite(kUpdateFailed, "UPDATE `dp_output_id` SET `name` = ?2 WHERE `ip` = ?1 ", DB_SITE(kOp), ip, name);
}

} // namespace SQLiteDB
