/*
 * Builds statement text from fragments and uses it to test a table for an id or name already
 * taken.
 */
#include "db/familyrows.h"

#include "db/dberror.h"
#include "db/sqlstatement.h"

namespace SQLiteDB::FamilyRows {

QByteArray sql(std::initializer_list<const char *> parts)
{
    QByteArray text;
    for (const char *part : parts)
        text += part;
    return text;
}

bool idOrNameTaken(sqlite3 *db, const char *table, int wallId, int id, const char *name, const char *op)
{
    // Only the table name is spliced in, since SQLite cannot bind one; the values are bound.
    const QByteArray text =
        sql({"SELECT 1 FROM `", table, "` WHERE `wall_id`= ?1 AND (`id` = ?2 OR `name` = ?3 ) limit 1"});
    SqlStatement st(db, text.constData(), DB_SITE(op));
    st.bindAll(wallId, id, name);
    return st.next() || !st.isValid();
}

} // namespace SQLiteDB::FamilyRows
