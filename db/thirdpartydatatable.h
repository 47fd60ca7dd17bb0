#pragma once

#include <QList>
#include <QStringList>

struct sqlite3;

namespace SQLiteDB {

// The last value of one control-panel element, keyed by (element_name, page_name).
struct ThirdPartyDataInfo
{
    int groupId;
    int element_type; // 0: data is an integer in decimal text; 1: free text
    char page_name[64];
    char element_name[128];
    char data[256];
};

// "dp_thirdparty_data": control-panel element values that survive a restart
// and are mirrored to the management nodes as SQL texts.
class ThirdPartyDataTable
{
public:
    // Appends every row. 0 at least one row; 8 none or prepare failure; 1.
    int getList(QList<ThirdPartyDataInfo> &list);
    // Updates the row of (element_name, page_name) or inserts it, and appends
    // the statement as run (with its values, correctly quoted) to `sqlTexts`,
    // also when it failed, so that a peer can run it on its own copy.
    // 0; 4 failed; 1 no database (nothing appended); 7 null record or a field
    // without its terminating zero.
    int insertOne(const ThirdPartyDataInfo *info, QStringList &sqlTexts);

    static bool checkDataExist(sqlite3 *db, const char *elementName, const char *pageName);
};

} // namespace SQLiteDB
