#pragma once

#include <QVector>

namespace SQLiteDB {

// One split rectangle of one channel of a matrix output.
struct MatrixGridInfo
{
    int wall_id; // the matrix
    char ip[20];
    int channel;
    int left;
    int top;
    int width;
    int height;
};

// "dp_matrix_outputs_grid": the split rectangles of the matrix outputs.
class MatrixGridTable
{
public:
    // The rectangles of the output channel in stored order; appended. 0 at
    // least one; 8 none or prepare failure; 7 null ip; 1.
    int getList(int matrixId, const char *ip, int channel, QVector<MatrixGridInfo> &list);
    // Replaces the rectangles of the output channel, all stored under the
    // given matrix, address and channel whatever the records carry; all or
    // nothing. 0 (also for an empty list); 4; 7; 1.
    int insertDataList(int matrixId, const char *ip, int channel, const QVector<MatrixGridInfo> &list);
};

} // namespace SQLiteDB
