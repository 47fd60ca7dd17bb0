#include "db/audiostaterows.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/parambinder.h"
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

} // namespace SQLiteDB::AudioStateRows
