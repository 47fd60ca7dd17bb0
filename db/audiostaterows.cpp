/*
 * Writes audio states into the live tables, one checked record at a time or as a saved set.
 * update() runs its own transaction around an existence test and the write. restore() works on the
 * caller's handle and first reads the saved rows into memory, then replays them through one reused
 * statement.
 */
#include "db/audiostaterows.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QVector>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/parambinder.h"
#include "db/rowreader.h"
#include "db/sqlstatement.h"

namespace SQLiteDB::AudioStateRows {

int update(const char *op, const char *existsSql, const char *updateSql, const AudioStateInfo *info)
{
    if (!info || !isValidRecord(*info)) {
        DB_ERROR(op, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    {
        // An UPDATE that matches no row still succeeds in SQLite, so this query is what tells a
        // missing row from a written one.
        SqlStatement exists(tx.db(), existsSql, DB_SITE(op));
        ParamBinder params(exists);
        bindRecord(params, *info);
        if (!exists.next())
            return tx.commit(kUpdateFailed);
    }
    SqlStatement st(tx.db(), updateSql, DB_SITE(op));
    ParamBinder params(st);
    bindRecord(params, *info);
    if (st.exec() != SQLITE_OK)
        return tx.rollback(kUpdateFailed);
    return tx.commit(kOk);
}

bool restore(sqlite3 *db, const char *savedTable, const char *liveTable, int wallId, int sceneId, const char *op)
{
    QVector<AudioStateInfo> saved;
    {
        // Table names cannot be bound as parameters, so they are spliced into the text. With rowid
        // order the later of two saved rows for one address wins: volumes 30 then 50 leave 50.
        const QByteArray select = QByteArray("SELECT `wall_id`, `scene_id`, " AUDIO_STATE_COLUMNS " FROM `")
                                  + savedTable + "` WHERE `wall_id` = ?1 AND `scene_id` = ?2 ORDER BY rowid";
        SqlStatement st(db, select.constData(), DB_SITE(op));
        if (!st.isValid())
            return false;
        st.bindAll(wallId, sceneId);
        const RowReader row(st);
        while (st.next()) {
            AudioStateInfo info;
            readRecord(row, info);
            saved.append(info);
        }
        // next() is false at the end and on an error alike; without this test a broken read would
        // restore only part of the set.
        if (st.lastResult() != SQLITE_OK)
            return false;
    }
    const QByteArray update = QByteArray("update `") + liveTable
                              + "` set `win_id` = :win_id, `volume` = :volume, `mute` = :mute, `delay` = :delay, "
                                "`status` = :status, `source_id` = :source_id, `source_url` = :source_url, "
                                "`protocol` = :protocol, `b_server` = :b_server, `server_ip` = :server_ip WHERE "
                                "`ip` = :ip AND `wall_id` = :wall_id ";
    SqlStatement st(db, update.constData(), DB_SITE(op));
    if (!st.isValid())
        return false;
    for (const AudioStateInfo &info : saved) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        st.reset();
        ParamBinder params(st);
        bindRecord(params, info);
        // States written before the failure stay in the open transaction, so the caller has to
        // roll back on false.
        if (st.exec() != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace SQLiteDB::AudioStateRows
