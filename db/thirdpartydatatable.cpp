/*
 * Stores one value for each pair of element and page in `dp_thirdparty_data` and reads the rows
 * back. insertOne() lets checkDataExist() choose between an update and an insert, runs the chosen
 * statement in the same transaction and hands its expanded text to the caller through `sqlTexts`.
 */
#include "db/thirdpartydatatable.h"

#include <cstring>

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/recordfield.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int ThirdPartyDataTable::getList(QList<ThirdPartyDataInfo> &list)
{
    static const char *const kOp = "SQLiteDB::ThirdPartyDataTable::getList";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement st(tx.db(),
                    "select `groupId`,`element_type`,`element_name`, `data`, `page_name` from `dp_thirdparty_data`",
                    DB_SITE(kOp));
    if (!st.isValid())
        return kNotFound;
    // Counted separately because `list` may hold records from before the call.
    int rows = 0;
    while (st.next()) {
        ThirdPartyDataInfo info;
        std::memset(&info, 0, sizeof info);
        info.groupId = st.columnInt(0);
        info.element_type = st.columnInt(1);
        st.copyColumn(2, info.element_name);
        st.copyColumn(3, info.data);
        st.copyColumn(4, info.page_name);
        list.append(info);
        ++rows;
    }
    return rows > 0 ? kOk : kNotFound;
}

int ThirdPartyDataTable::insertOne(const ThirdPartyDataInfo *info, QStringList &sqlTexts)
{
    static const char *const kOp = "SQLiteDB::ThirdPartyDataTable::insertOne";
    if (!info || !fieldFits(info->page_name) || !fieldFits(info->element_name) || !fieldFits(info->data)) {
        DB_ERROR(kOp, "param is invalid \n");
        return kInvalidParam;
    }
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    const bool exists = checkDataExist(tx.db(), info->element_name, info->page_name);
    // Both texts give a number the same meaning, so one bindAll() serves either. That is why the
    // insert lists ?4 before ?3: its third column is `element_name`, which is ?4, and its fourth
    // is `data`, which is ?3.
    const char *sql = exists ? "update `dp_thirdparty_data` set `groupId` = ?1, `element_type` = ?2, `data` = ?3 "
                               "where `element_name` = ?4 and `page_name` = ?5"
                             : "insert into `dp_thirdparty_data` (`groupId`, `element_type`, `element_name`, `data`, "
                               "`page_name`) values(?1, ?2, ?4, ?3, ?5)";
    SqlStatement st(tx.db(), sql, DB_SITE(kOp));
    // Returns before the append below, so a statement that could not be prepared adds no text.
    if (!st.isValid())
        return tx.rollback(kWriteFailed);
    st.bindAll(info->groupId, info->element_type, info->data, info->element_name, info->page_name);
    const int rc = st.exec();
    // The values stay bound after the run, so the text can still be expanded. It is taken before
    // `rc` is tested, since the failure branch returns at once.
    sqlTexts.append(st.expandedSql());
    if (rc != SQLITE_OK)
        return tx.rollback(kWriteFailed);
    return tx.commit(kOk);
}

bool ThirdPartyDataTable::checkDataExist(sqlite3 *db, const char *elementName, const char *pageName)
{
    if (!db || !elementName || !pageName)
        return false;
    SqlStatement st(db, "SELECT 1 FROM `dp_thirdparty_data` WHERE `element_name` = ?1 and `page_name` = ?2 limit 1",
                    DB_SITE("SQLiteDB::ThirdPartyDataTable::checkDataExist"));
    if (!st.isValid())
        return false;
    // The order is element first, then page, as in the query; both are plain texts, so the
    // compiler would not notice an exchange.
    st.bindAll(elementName, pageName);
    return st.next();
}

} // namespace SQLiteDB
