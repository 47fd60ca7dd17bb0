#pragma once

#include <QVector>

#include "db/osdmarkinfo.h"

namespace SQLiteDB {

// "dp_matrix_output_osd_mark": the banner labels over the matrices. They
// outlive the deletion of their matrix.
class MatrixOutputOsdMarkTable
{
public:
    // The matrix's labels by id; appended. 0 at least one; 8 none or prepare
    // failure; 1.
    int getList(int matrixId, QVector<OSDMarkInfo> &list);
    // Stores the label, replacing the one with its id on its matrix. 0; 4; 7; 1.
    int insertOne(const OSDMarkInfo *info);
    // 0; 5; 1.
    int deleteOne(int matrixId, int id);
};

} // namespace SQLiteDB
