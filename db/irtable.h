#pragma once

#include <QList>

#include "db/ircodeinfo.h"

namespace SQLiteDB {

// "dp_ir": the infrared code library. Ids are chosen by the caller (the
// largest id plus one for a new code).
class IrTable
{
public:
    // Appends every code in stored order. 0 at least one; 8 none or prepare
    // failure; 1 no database.
    int getList(QList<IrCodeInfo> &list);
    // The largest id; 0 for an empty table or a failed prepare; -1 without
    // database.
    int getMaxId();
    // Replaces the code with the record's id, all of it (sort included).
    // 0; 4 write failed (the code that was there stays); 1; 7 null record or a
    // text without its terminating zero.
    int insertOne(const IrCodeInfo *info);
    // Renames the code and sets its carrier frequency; data and sort stay.
    // 0; 6 failed or no such code; 1; 7.
    int updateOne(const IrCodeInfo *info);
    // Renames the code and sets its carrier frequency and sort in one
    // statement; data stays. 0; 6 failed or no such code; 1; 7.
    int updateEntry(const IrCodeInfo *info);
    // Stores a newly learned code for an existing entry; name and sort stay.
    // 0; 6 failed or no such code; 1; 7 null data or longer than the
    // record's field.
    int updateData(int id, int carrierFrequency, const char *data);
    // 0 (also when there is no such code); 5 delete failed; 1.
    int deleteOne(int id);
};

} // namespace SQLiteDB
