#include "db/dbtable.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include <sqlite3.h>

#include <QByteArray>
#include <QHash>
#include <QSet>

#include "db/dberror.h"
#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/sqlstatement.h"
#include "db/sysconfigtable.h"

namespace SQLiteDB {

namespace {

// A table or column name as an SQL identifier: between double quotes, with
// inner double quotes doubled, so that no name can end the identifier.
QByteArray quotedName(const char *name)
{
    QByteArray quoted(name);
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

bool validSpec(const TableFieldSpec &spec)
{
    return fieldFits(spec.table) && fieldFits(spec.column) && spec.table[0] && spec.column[0];
}

const char *columnType(int type)
{
    switch (type) {
    case kFieldText:
        return "text";
    case kFieldReal:
        return "real";
    case kFieldBlob:
        return "blob";
    default:
        return "integer";
    }
}

// What a peer's statement may change: exactly what the program's own senders
// write. Those are the page values (UIData::setThirdPartyData) and the
// statement lists of the source API's add and delete (SourceTable::add2 and
// SourceTable::del): the sources, their multicast addresses, the user's
// source right and the places' sources. Each table with the changes made to
// it; an UPDATE or DELETE may read its own table (its WHERE), an INSERT only
// the tables listed.
enum PeerAction : unsigned { kPeerInsert = 1, kPeerUpdate = 2, kPeerDelete = 4 };

struct PeerWrite
{
    const char *table;
    unsigned actions;
    const char *reads[2];
};

const PeerWrite kPeerWrites[] = {
    {"dp_thirdparty_data", kPeerInsert | kPeerUpdate, {}},
    {"dp_source", kPeerInsert | kPeerDelete, {}},
    {"dp_max_multicast", kPeerInsert | kPeerUpdate, {}},
    {"dp_recycle_multicast", kPeerInsert | kPeerDelete, {}},
    {"dp_user_source", kPeerInsert | kPeerDelete, {}},
    // Every place gets the new source, unless it has it already.
    {"dp_place_source", kPeerInsert, {"dp_place", "dp_place_source"}},
    // The input ids of the deleted source's device.
    {"dp_input_id", kPeerDelete, {"dp_source"}},
    {"dp_source_extension", kPeerDelete, {}},
    {"dp_source_ipc_extension", kPeerDelete, {}},
    {"dp_source_plan", kPeerDelete, {}},
};

const PeerWrite *peerWrite(const char *table)
{
    if (!table)
        return nullptr;
    for (const PeerWrite &w : kPeerWrites) {
        if (sqlite3_stricmp(table, w.table) == 0)
            return &w;
    }
    return nullptr;
}

unsigned peerAction(int action)
{
    return action == SQLITE_INSERT ? kPeerInsert : action == SQLITE_UPDATE ? kPeerUpdate : kPeerDelete;
}

bool isMainDatabase(const char *dbName)
{
    return !dbName || std::strcmp(dbName, "main") == 0;
}

DbTable::PeerLimits g_peerLimits;

// The authorizer of statements received from peers. While the statement is
// prepared it refuses at once what no peer statement may hold (PRAGMA,
// ATTACH, schema and transaction control, triggers and views, recursive
// queries, any function: the program's own statements are plain literals)
// and writes other than the ones above; it notes the tables written and
// read, which are judged once the statement is prepared (runPeerStatement).
// The first refused action is kept by name (never a value) for the log.
struct PeerStatementCheck
{
    bool denied = false;
    QByteArray refused;
    QByteArray written;
    unsigned actions = 0;
    bool manyTables = false;
    QList<QByteArray> reads;
};

const char *actionName(int action)
{
    switch (action) {
    case SQLITE_INSERT:
        return "INSERT into";
    case SQLITE_UPDATE:
        return "UPDATE of";
    case SQLITE_DELETE:
        return "DELETE from";
    case SQLITE_READ:
        return "read of";
    case SQLITE_FUNCTION:
        return "function";
    case SQLITE_PRAGMA:
        return "PRAGMA";
    case SQLITE_ATTACH:
        return "ATTACH";
    case SQLITE_DETACH:
        return "DETACH";
    case SQLITE_RECURSIVE:
        return "recursive query";
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return "transaction control";
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        return "trigger";
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
        return "view";
    default:
        return "schema change";
    }
}

int refuse(PeerStatementCheck *check, int action, const char *name)
{
    if (!check->denied) {
        check->refused = actionName(action);
        // Only names SQLite itself reports: a table, a pragma or a function.
        if (name && (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE
                     || action == SQLITE_READ || action == SQLITE_FUNCTION || action == SQLITE_PRAGMA))
            check->refused += ' ' + QByteArray(name).left(64);
    }
    check->denied = true;
    return SQLITE_DENY;
}

int peerStatementAuthorizer(void *context, int action, const char *arg1, const char *arg2, const char *dbName,
                            const char *)
{
    auto *check = static_cast<PeerStatementCheck *>(context);
    switch (action) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        return refuse(check, action, arg2);
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: {
        const PeerWrite *w = peerWrite(arg1);
        if (!w || !(w->actions & peerAction(action)) || !isMainDatabase(dbName))
            return refuse(check, action, arg1);
        if (!check->written.isEmpty() && check->written != w->table)
            check->manyTables = true;
        check->written = w->table;
        check->actions |= peerAction(action);
        return SQLITE_OK;
    }
    case SQLITE_READ:
        if (!arg1 || !isMainDatabase(dbName))
            return refuse(check, action, arg1);
        if (!check->reads.contains(QByteArray(arg1)))
            check->reads.append(QByteArray(arg1));
        return SQLITE_OK;
    default:
        return refuse(check, action, arg1);
    }
}

// Once prepared: one table written, and only the reads its change needs.
bool judgePrepared(const PeerStatementCheck &check, QByteArray *refusal)
{
    if (check.written.isEmpty()) {
        *refusal = "not a data change";
        return false;
    }
    if (check.manyTables) {
        *refusal = "a change of more than one table";
        return false;
    }
    const PeerWrite *w = peerWrite(check.written.constData());
    for (const QByteArray &table : check.reads) {
        bool allowed = (check.actions & (kPeerUpdate | kPeerDelete)) && sqlite3_stricmp(table, w->table) == 0;
        for (const char *read : w->reads)
            allowed = allowed || (read && sqlite3_stricmp(table, read) == 0);
        if (!allowed) {
            *refusal = "read of " + table.left(64);
            return false;
        }
    }
    return true;
}

// The bounds of one peer command on its connection, from construction to
// destruction: a number of virtual machine steps for all its statements,
// after which the running one is interrupted, and a number of pages by which
// the file may grow.
class PeerCommandBounds
{
public:
    explicit PeerCommandBounds(sqlite3 *db) : m_db(db)
    {
        const qint64 pageSize = pragmaValue("PRAGMA page_size");
        m_oldMaxPages = pragmaValue("PRAGMA max_page_count");
        const qint64 pages = pragmaValue("PRAGMA page_count");
        if (pageSize > 0 && m_oldMaxPages > 0 && pages >= 0) {
            const qint64 allowed = qMin(m_oldMaxPages, pages + qMax<qint64>(1, g_peerLimits.growthBytes / pageSize));
            sqlite3_exec(m_db, ("PRAGMA max_page_count = " + QByteArray::number(allowed)).constData(), nullptr,
                         nullptr, nullptr);
            m_maxPages = pragmaValue("PRAGMA max_page_count");
        }
        m_callsLeft = qMax<qint64>(1, g_peerLimits.steps / kStepsPerCall);
        sqlite3_progress_handler(m_db, kStepsPerCall, &PeerCommandBounds::onProgress, this);
    }
    ~PeerCommandBounds()
    {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        if (m_oldMaxPages > 0)
            sqlite3_exec(m_db, ("PRAGMA max_page_count = " + QByteArray::number(m_oldMaxPages)).constData(), nullptr,
                         nullptr, nullptr);
    }
    PeerCommandBounds(const PeerCommandBounds &) = delete;
    PeerCommandBounds &operator=(const PeerCommandBounds &) = delete;

    // Why the statement that failed with `rc` was stopped by a bound, or
    // nothing when it was not.
    QByteArray stoppedBy(int rc) const
    {
        if (rc == SQLITE_INTERRUPT && m_callsLeft <= 0)
            return "more work than " + QByteArray::number(g_peerLimits.steps) + " steps";
        // The statement's pages are given back when it fails: full without a
        // full disk is the bound.
        if (rc == SQLITE_FULL && m_maxPages > 0 && sqlite3_system_errno(m_db) != ENOSPC)
            return "growth of the database by more than " + QByteArray::number(g_peerLimits.growthBytes) + " bytes";
        return QByteArray();
    }

private:
    static constexpr int kStepsPerCall = 1000;

    static int onProgress(void *context)
    {
        auto *self = static_cast<PeerCommandBounds *>(context);
        return --self->m_callsLeft < 0 ? 1 : 0;
    }

    qint64 pragmaValue(const char *sql) const
    {
        sqlite3_stmt *st = nullptr;
        qint64 value = -1;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return value;
    }

    sqlite3 *m_db;
    qint64 m_oldMaxPages = -1;
    qint64 m_maxPages = -1;
    qint64 m_callsLeft = 0;
};

bool onlyWhitespace(const char *text)
{
    for (; text && *text; ++text) {
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    }
    return true;
}

// The tables that hold user data, in the order they are emptied: walls,
// matrices, sources and places, devices, overlays and grids.
const char *const kUserDataTables[] = {
    "dp_user_wall", "dp_wall_scene", "dp_wall_scene_window", "dp_wall_scene_audiostate",
    "dp_wall_hide_window", "dp_wall_hide_audiostate", "dp_wall_window", "dp_wall_node", "dp_wall_audio_node",
    "dp_wall_grid", "dp_wallpic", "dp_wall_audiostate", "dp_wall_plan_scene", "dp_wall_plan",
    "dp_wall_layout_window", "dp_wall_layout_audiostate", "dp_wall_layout", "dp_wall_osd", "dp_wall",
    "dp_user_matrix", "dp_matrix_scene", "dp_matrix_scene_window", "dp_matrix_scene_audiostate",
    "dp_matrix_hide_window", "dp_matrix_hide_audiostate", "dp_matrix_window", "dp_matrix_outputs",
    "dp_matrix_outputs_grid", "dp_matrix_output_osd", "dp_matrix_audiostate", "dp_matrix_plan_scene",
    "dp_matrix_plan", "dp_matrix_layout_window", "dp_matrix_layout_audiostate", "dp_matrix_layout", "dp_matrix",
    "dp_user_source", "dp_place_source", "dp_source", "dp_user_sourcegroup", "dp_place_sourcegroup",
    "dp_sourcegroup", "dp_source_extension", "dp_source_ipc_extension", "dp_source_plan", "dp_source_splicing",
    "dp_user_place", "dp_place",
    "dp_input_id", "dp_output_id", "dp_matrix_output_osd_mark", "dp_wall_osd_mark", "dp_grid_mark",
    "dp_grid_layout", "dp_grid", "dp_node_cmd", "dp_ir",
};
// Emptied after the settings.
const char *const kLastTables[] = {
    "dp_thirdparty_data", "dp_op_log", "dp_login_state", "dp_user", "dp_power", "dp_recycle_multicast",
    "dp_max_multicast",
};

struct DefaultGrid
{
    int id;
    const char *name;
    int row;
    int col;
};

const DefaultGrid kDefaultGrids[] = {
    {1, "1x1", 1, 1}, {2, "1x2", 1, 2}, {3, "1x3", 1, 3}, {4, "2x2", 2, 2},
    {5, "2x3", 2, 3}, {6, "2x4", 2, 4}, {7, "3x3", 3, 3}, {8, "4x4", 4, 4},
};

// Runs a statement whose failure the caller ignores (a table missing from an
// older file must not stop a whole-database operation).
void execIgnoringFailure(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

// Runs the statement `alter` builds for each valid spec whose column the
// table has (`present`) or lacks (otherwise). 1 when at least one ran
// (whether or not it succeeded); 0 otherwise, also without database.
int alterColumns(const QList<TableFieldSpec> &fields, const char *op, bool present,
                 QByteArray (*alter)(const TableFieldSpec &))
{
    if (fields.isEmpty())
        return 0;
    DbTransaction tx;
    if (!tx.isOpen())
        return 0;
    int altered = 0;
    for (const TableFieldSpec &spec : fields) {
        if (!validSpec(spec)) {
            DB_ERROR(op, "param is invalid \n");
            continue;
        }
        if (DbTable::columnExists(tx.db(), spec.table, spec.column) != present)
            continue;
        const QByteArray sql = alter(spec);
        if (sqlite3_exec(tx.db(), sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            DB_ERROR(op, "SQLCmd:%s error\n", sql.constData());
        altered = 1;
    }
    tx.commit();
    return altered;
}

} // namespace

bool DbTable::tableExists(sqlite3 *db, const char *table)
{
    SqlStatement st(db, "select count(*) from sqlite_master where type= 'table' and name= ?1",
                    DB_SITE("SQLiteDB::DbTable::tableExists"));
    if (!st.isValid())
        return false;
    st.bind(1, table);
    return st.next() && st.columnInt(0) != 0;
}

bool DbTable::columnExists(sqlite3 *db, const char *table, const char *column)
{
    SqlStatement st(db, "select count(*) from pragma_table_info(?1) where name = ?2 collate nocase",
                    DB_SITE("SQLiteDB::DbTable::columnExists"));
    if (!st.isValid())
        return false;
    st.bindAll(table, column);
    return st.next() && st.columnInt(0) != 0;
}

bool DbTable::schemaIsCurrent(const QList<const char *> &tables, const QList<TableFieldSpec> &present,
                              const QList<TableFieldSpec> &absent)
{
    DbTransaction tx;
    if (!tx.isOpen())
        return false;
    // The columns of each table named, read once per table (names in lower
    // case: SQLite names ignore ASCII case); a table without columns does
    // not exist.
    QHash<QByteArray, QSet<QByteArray>> columns;
    auto columnsOf = [&](const char *table) -> const QSet<QByteArray> & {
        const QByteArray key = QByteArray(table).toLower();
        auto it = columns.find(key);
        if (it != columns.end())
            return *it;
        QSet<QByteArray> names;
        SqlStatement st(tx.db(), "SELECT lower(name) FROM pragma_table_info(?1)",
                        DB_SITE("SQLiteDB::DbTable::schemaIsCurrent"));
        if (st.isValid()) {
            st.bind(1, table);
            while (st.next())
                names.insert(st.columnBytes(0));
        }
        return *columns.insert(key, names);
    };
    for (const char *table : tables) {
        if (columnsOf(table).isEmpty())
            return false;
    }
    for (const TableFieldSpec &spec : present) {
        if (validSpec(spec) && !columnsOf(spec.table).contains(QByteArray(spec.column).toLower()))
            return false;
    }
    for (const TableFieldSpec &spec : absent) {
        if (validSpec(spec) && columnsOf(spec.table).contains(QByteArray(spec.column).toLower()))
            return false;
    }
    return true;
}

int DbTable::AddFields(const QList<TableFieldSpec> &fields)
{
    return alterColumns(fields, "SQLiteDB::DbTable::AddFields", false, [](const TableFieldSpec &spec) {
        return "ALTER TABLE " + quotedName(spec.table) + " ADD COLUMN " + quotedName(spec.column) + ' '
               + columnType(spec.type) + " NOT NULL DEFAULT 0";
    });
}

int DbTable::DelFields(const QList<TableFieldSpec> &fields)
{
    return alterColumns(fields, "SQLiteDB::DbTable::DelFields", true, [](const TableFieldSpec &spec) {
        return "ALTER TABLE " + quotedName(spec.table) + " DROP COLUMN " + quotedName(spec.column);
    });
}

int DbTable::createTable(const char *table, const char *createSql)
{
    static const char *const kOp = "SQLiteDB::DbTable::createTable";
    if (!table || !createSql) {
        DB_ERROR(kOp, "param is invalid \n");
        return 0;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return 0;
    if (tableExists(tx.db(), table))
        return 0;
    if (sqlite3_exec(tx.db(), createSql, nullptr, nullptr, nullptr) != SQLITE_OK)
        DB_ERROR(kOp, "SQLCmd:%s error\n", createSql);
    tx.commit();
    return 1;
}

namespace {

// Runs one statement received from a peer on the open transaction, under the
// authorizer and within the command's bounds: kOk; kInvalidParam refused or
// stopped by a bound (what it did is rolled back with the command);
// kWriteFailed failed. `refusal` gets what was refused, by name only.
int runPeerStatement(sqlite3 *db, const char *sql, const char *op, const PeerCommandBounds &bounds,
                     QByteArray *refusal)
{
    if (!sql || onlyWhitespace(sql)) {
        DB_ERROR(op, "param is invalid \n");
        *refusal = "an empty statement";
        return kInvalidParam;
    }
    PeerStatementCheck check;
    sqlite3_set_authorizer(db, peerStatementAuthorizer, &check);
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, &tail);
    int result = kOk;
    if (rc == SQLITE_OK && stmt && tail && *tail) {
        // Anything after the first statement other than blanks, comments or
        // semicolons is a second statement: the whole text is refused.
        sqlite3_stmt *second = nullptr;
        const int rc2 = sqlite3_prepare_v2(db, tail, -1, &second, nullptr);
        if (rc2 != SQLITE_OK || second) {
            DB_ERROR(op, "SQLCmd:%s error\n", "more than one statement");
            *refusal = "more than one statement";
            result = kInvalidParam;
        }
        sqlite3_finalize(second);
    }
    if (result == kOk && (rc != SQLITE_OK || !stmt)) {
        DB_ERROR(op, "SQLCmd:%s error\n", sqlite3_errmsg(db));
        result = (check.denied || rc == SQLITE_OK) ? kInvalidParam : kWriteFailed;
        if (result == kInvalidParam)
            *refusal = check.denied ? check.refused : QByteArray("no statement");
    } else if (result == kOk && (sqlite3_stmt_readonly(stmt) || !judgePrepared(check, refusal))) {
        if (sqlite3_stmt_readonly(stmt))
            *refusal = "not a data change";
        DB_ERROR(op, "SQLCmd:%s error\n", refusal->constData());
        result = kInvalidParam;
    }
    if (result == kOk) {
        do {
            rc = sqlite3_step(stmt);
        } while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE) {
            DB_ERROR(op, "SQLCmd:%s error\n", sqlite3_errmsg(db));
            const QByteArray bound = bounds.stoppedBy(rc);
            result = bound.isEmpty() ? kWriteFailed : kInvalidParam;
            if (!bound.isEmpty())
                *refusal = bound;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    return result;
}

} // namespace

int DbTable::execSql(const char *sql)
{
    static const char *const kOp = "SQLiteDB::DbTable::execSql";
    if (!sql || onlyWhitespace(sql)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    QByteArray refusal;
    const PeerCommandBounds bounds(tx.db());
    const int result = runPeerStatement(tx.db(), sql, kOp, bounds, &refusal);
    if (result == kWriteFailed)
        return tx.rollback(kWriteFailed);
    if (result != kOk)
        return result;
    return tx.commit(kOk);
}

int DbTable::execSqlList(const QStringList &statements, QString *refusal)
{
    static const char *const kOp = "SQLiteDB::DbTable::execSqlList";
    if (statements.isEmpty())
        return kOk;
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const PeerCommandBounds bounds(tx.db());
    for (const QString &text : statements) {
        const QByteArray sql = text.toUtf8();
        // A text holding a zero byte would run only up to it: refused whole.
        QByteArray refused;
        int result = kInvalidParam;
        if (sql.contains('\0'))
            refused = "a zero byte inside the text";
        else
            result = runPeerStatement(tx.db(), sql.constData(), kOp, bounds, &refused);
        if (result != kOk) {
            if (refusal && result == kInvalidParam)
                *refusal = QString::fromUtf8(refused);
            return tx.rollback(result);
        }
    }
    return tx.commit(kOk);
}

QStringList DbTable::peerWritableTables()
{
    QStringList tables;
    for (const PeerWrite &w : kPeerWrites)
        tables << QString::fromLatin1(w.table);
    return tables;
}

DbTable::PeerLimits DbTable::peerLimits()
{
    return g_peerLimits;
}

void DbTable::setPeerLimits(const PeerLimits &limits)
{
    g_peerLimits = limits;
}

int DbTable::clearAllData()
{
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    for (const char *table : kUserDataTables)
        execIgnoringFailure(tx.db(), "delete  from " + quotedName(table));
    // The remembered login survives a reset.
    execIgnoringFailure(tx.db(), "delete  from `dp_sys_config` where `name` is not 'remember_account'");
    for (const char *table : kLastTables)
        execIgnoringFailure(tx.db(), "delete  from " + quotedName(table));
    execIgnoringFailure(tx.db(), "DELETE FROM sqlite_sequence");
    const int result = tx.commit(kOk);
    if (result == kOk)
        execIgnoringFailure(tx.db(), "VACUUM");
    return result;
}

int DbTable::insertDefaultGrids()
{
    static const char *const kOp = "SQLiteDB::DbTable::insertDefaultGrids";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "INSERT INTO `dp_grid` (`id`, `name`, `grid_standard`, `grid_row`, `grid_col`, `grid_mode`, "
                    "`grid_tw`, `grid_th`, `sort`, `wall_type`) VALUES (?1, ?2, 1, ?3, ?4, 0, 3840, 2160, 0, 0)",
                    DB_SITE(kOp));
    if (st.isValid()) {
        for (const DefaultGrid &grid : kDefaultGrids) {
            st.reset();
            st.bindAll(grid.id, grid.name, grid.row, grid.col);
            st.exec();
        }
    }
    // Marks the default layouts as written, so that the settings start-up does
    // not write its own set over some of them.
    SysConfigInfo initGrid;
    std::memset(&initGrid, 0, sizeof initGrid);
    setField(initGrid.name, "sys_setting");
    setField(initGrid.key, "init_grid");
    setField(initGrid.value, "1");
    SysConfigTable::upsert(tx.db(), initGrid, DB_SITE(kOp));
    return tx.commit(kOk);
}

int DbTable::insertDefaultAdmin()
{
    static const char *const kOp = "SQLiteDB::DbTable::insertDefaultAdmin";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    // The empty password equals no stored form, so nobody logs in as admin
    // before the first login has set one.
    const int rc = SqlStatement::run(tx.db(),
                                     "INSERT INTO `dp_user` (`id`, `name`, `pwd`, `gen_time`, `login_cnt`, `token`) "
                                     "SELECT 0, 'admin', '', '', 0, '' "
                                     "WHERE NOT EXISTS (SELECT 1 FROM `dp_user` WHERE `name` = 'admin')",
                                     DB_SITE(kOp));
    if (rc != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

} // namespace SQLiteDB
