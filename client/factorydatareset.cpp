#include "client/factorydatareset.h"

#include <cstring>

#include <QDebug>

#include "db/uidata.h"
#include "db/dbresult.h"
#include "db/dbtable.h"
#include "db/oplogtable.h"
#include "db/usertable.h"
#include "scenes/pollmanager.h"

namespace {
const char kAdmin[] = "admin";
} // namespace

bool FactoryDataReset::run()
{
    PollManager::getInstance()->endAllWallPlan();
    // The administrator keeps its password: a reset must not leave the
    // account open to whoever logs in next.
    SQLiteDB::UserInfo admin;
    std::memset(&admin, 0, sizeof admin);
    const bool hadAdmin = SQLiteDB::UserTable().findByName(kAdmin, &admin) == SQLiteDB::kOk;
    SQLiteDB::DbTable db;
    bool ok = db.clearAllData() == SQLiteDB::kOk;
    if (SQLiteDB::OpLogTable().deleteAll() != SQLiteDB::kOk)
        qWarning("factory data: the operation log could not be emptied");
    UIData::getInstance()->resetData();
    ok = db.insertDefaultGrids() == SQLiteDB::kOk && ok;
    // Without it no account would be left to log in with.
    ok = db.insertDefaultAdmin() == SQLiteDB::kOk && ok;
    if (hadAdmin && admin.pwd[0] != '\0')
        ok = SQLiteDB::UserTable().modifyOne(kAdmin, admin.pwd) == SQLiteDB::kOk && ok;
    std::memset(&admin, 0, sizeof admin);
    if (!ok)
        qWarning("factory data: the database could not be restored completely");
    return ok;
}
