#pragma once

#include <QStringList>
#include <QVector>

#include "db/windowinfo.h"

struct sqlite3;

namespace SQLiteDB {

// "dp_matrix_window": the windows open on the outputs of each matrix now,
// each read with the multicast address of its source. A window is keyed by
// its id, its matrix and its output address.
class MatrixWindowTable
{
public:
    // Open or replace a window. 0; 4; 7 null or invalid record; 1.
    int Create_Window(const WindowInfo *info);
    // Remove a window id from every output of the matrix, or from one. 0; 5; 1.
    int Delete_Window(int id, int matrixId);
    int Delete_Window(int id, int matrixId, const char *ip);
    // Remove every window of one output. 0; 5; 7; 1.
    int Clear_Wall_Windows(int matrixId, const char *ip);
    // Change one window: 0 and the record's flag set to 0; 2 no such window;
    // 4 update failed; 7; 1.
    int Modify_Window_Rect(WindowInfo *info);
    int Modify_Window_Source(WindowInfo *info);
    int Modify_Window_Stream_Type(WindowInfo *info);
    // Readers append, lowest level first; nothing is appended without
    // database or when the query fails.
    void Get_Windows(int matrixId, QVector<WindowInfo> &list);
    void Get_Windows(int matrixId, const char *ip, QVector<WindowInfo> &list);
    // Every window showing the source, by matrix and output.
    void Get_Source_Windows(const char *sourceId, QVector<WindowInfo> &list);
    // The same on an open handle; false when the query failed.
    static bool Get_Source_Windows(sqlite3 *db, const char *sourceId, QVector<WindowInfo> &list);
    // The matrix's windows whose source is a polling source, by output.
    void Get_Source_Plan_Windows(int matrixId, QVector<WindowInfo> &list);
    // Whether some window shows one of the sources.
    bool checkSourceWindows(const QStringList &sourceIds);
};

} // namespace SQLiteDB
