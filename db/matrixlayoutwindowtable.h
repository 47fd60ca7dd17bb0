#pragma once

#include <QVector>

#include "db/windowinfo.h"

namespace SQLiteDB {

// "dp_matrix_layout_window": the windows of a matrix preset layout. The
// stream-server columns are neither written nor read here.
class MatrixLayoutWindowTable
{
public:
    // As the namesakes of MatrixWindowTable.
    int Create_Window(const WindowInfo *info);
    int Delete_Window(int id, int matrixId);
    int Delete_Window(int id, int matrixId, const char *ip);
    int Clear_Wall_Windows(int matrixId, const char *ip);
    int Modify_Window_Rect(WindowInfo *info);
    int Modify_Window_Source(WindowInfo *info);
    int Modify_Window_Stream_Type(WindowInfo *info);
    // The output's layout windows, lowest level first; appended, without
    // multicast address.
    void Get_Windows(int matrixId, const char *ip, QVector<WindowInfo> &list);
};

} // namespace SQLiteDB
