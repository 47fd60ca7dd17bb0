#include "db/placetable.h"

#include <sqlite3.h>

#include "db/dbresult.h"
#include "db/dbtransaction.h"
#include "db/sqlstatement.h"

namespace SQLiteDB {

int PlaceTable::grantAllToPlaces()
{
    static const char *const kOp = "SQLiteDB::PlaceTable::grantAllToPlaces";
    DbTransaction tx;
    if (!tx.isOpen())
        return kNoDatabase;
    SqlStatement::run(tx.db(),
                      "INSERT INTO `dp_place_sourcegroup` (`place_id`, `group_id`) \t\tSELECT e.id as place_id, "
                      "d.id as group_id \t\tFROM `dp_place` e \t\tJOIN `dp_sourcegroup` d",
                      DB_SITE(kOp));
    const int rc = SqlStatement::run(tx.db(),
                                     "INSERT INTO `dp_place_source` (`place_id`, `source_id`) \t\tSELECT e.id as "
                                     "place_id, d.id as source_id \t\tFROM `dp_place` e \t\tJOIN `dp_source` d",
                                     DB_SITE(kOp));
    return tx.commit(rc);
}

} // namespace SQLiteDB
