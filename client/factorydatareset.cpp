#include "client/factorydatareset.h"

#include <QDebug>

#include "app/uidata.h"
#include "db/dbresult.h"
#include "db/dbtable.h"
#include "db/oplogtable.h"
#include "scenes/pollmanager.h"

bool FactoryDataReset::run()
{
    PollManager::getInstance()->endAllWallPlan();
    SQLiteDB::DbTable db;
    bool ok = db.clearAllData() == SQLiteDB::kOk;
    if (SQLiteDB::OpLogTable().deleteAll() != SQLiteDB::kOk)
        qWarning("factory data: the operation log could not be emptied");
    UIData::getInstance()->resetData();
    ok = db.insertDefaultGrids() == SQLiteDB::kOk && ok;
    // Without it no account would be left to log in with.
    ok = db.insertDefaultAdmin() == SQLiteDB::kOk && ok;
    if (!ok)
        qWarning("factory data: the database could not be restored completely");
    return ok;
}
