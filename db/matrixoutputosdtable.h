#pragma once

#include <QVector>

#include "db/osdinfo.h"

namespace SQLiteDB {

// "dp_matrix_output_osd": the subtitles of the matrix outputs; an id is
// unique within its matrix and output.
class MatrixOutputOsdTable
{
public:
    // The output's subtitles in stored order; appended. 0 at least one; 8
    // none or prepare failure; 7 null ip; 1.
    int getList(int matrixId, QVector<OSDInfo> &list, const char *ip);
    // Stores the subtitle, replacing the one with its id on its matrix and
    // output. 0; 4; 7; 1.
    int insertOne(const OSDInfo *info);
    // 0; 5; 7; 1.
    int deleteOne(int matrixId, int id, const char *ip);
};

} // namespace SQLiteDB
