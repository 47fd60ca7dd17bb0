#include "db/wallnodetable.h"

#include <sqlite3.h>

#include <QList>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int WallNodeTable::checkWallNodeUnComplete()
{
    static const char *const kOp = "SQLiteDB::WallNodeTable::checkWallNodeUnComplete";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    QList<int> wallIds;
    {
        SqlStatement st(tx.db(), "SELECT DISTINCT `wall_id` FROM `dp_wall_node` WHERE `unit_w` = 0 or `unit_h` = 0",
                        DB_SITE(kOp));
        if (!st.isValid())
            return kNotFound;
        while (st.next())
            wallIds.append(st.columnInt(0));
    }
    // Only cells whose wall exists and whose size differs from the wall's are
    // written, so that a cell without a wall (or of a wall without a unit
    // size) is not reported as repaired on every start.
    SqlStatement update(tx.db(),
                        "UPDATE `dp_wall_node` SET "
                        "`unit_w` = (SELECT `unitw` FROM `dp_wall` WHERE `id` = ?1 limit 1), "
                        "`unit_h` = (SELECT `unith` FROM `dp_wall` WHERE `id` = ?1 limit 1) "
                        "where `wall_id` = ?1 AND EXISTS (SELECT 1 FROM `dp_wall` WHERE `id` = ?1) AND "
                        "(`unit_w` IS NOT (SELECT `unitw` FROM `dp_wall` WHERE `id` = ?1 limit 1) OR "
                        "`unit_h` IS NOT (SELECT `unith` FROM `dp_wall` WHERE `id` = ?1 limit 1))",
                        DB_SITE(kOp));
    if (!update.isValid())
        return tx.commit(1);
    int changed = 0;
    for (int wallId : wallIds) {
        update.reset();
        update.bind(1, wallId);
        if (update.exec() == SQLITE_OK)
            changed += sqlite3_changes(tx.db());
    }
    const int result = tx.commit(kOk);
    if (result != kOk)
        return result;
    return changed > 0 ? 0 : 1;
}

} // namespace SQLiteDB
