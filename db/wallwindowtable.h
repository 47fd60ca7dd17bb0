#pragma once

#include <QPair>
#include <QStringList>
#include <QVector>

#include "db/sourcewindowtargets.h"
#include "db/windowinfo.h"

struct sqlite3;

namespace SQLiteDB {

// "dp_wall_window": the windows open on each wall now, each read with the
// multicast address of its source.
class WallWindowTable
{
public:
    // The wall's windows, lowest level first; appended. Nothing is appended
    // without database or when the query fails.
    void Get_Windows(int wallId, QVector<WindowInfo> &list);
    // The same, saying whether it was read: 0 (the rows appended); 1 no
    // database; 8 the query failed (nothing appended).
    int readWindows(int wallId, QVector<WindowInfo> &list);
    // Every window that shows the source, by wall.
    void Get_Source_Windows(const char *sourceId, QVector<WindowInfo> &list);
    // The same on an open handle; false when the query failed.
    static bool Get_Source_Windows(sqlite3 *db, const char *sourceId, QVector<WindowInfo> &list);
    // Where the source is shown, with the cells of its walls, all read in
    // one access. 0; 1 no database; 7 null id; 8 a query failed (nothing
    // kept).
    int Get_Source_Window_Targets(const char *sourceId, SourceWindowTargets &targets);
    // Opens the window, replacing the one with its id, wall and user. 0; 4;
    // 7 null or invalid record; 1.
    int Create_Window(const WindowInfo *info);
    // 0; 5 when the delete fails; 1.
    int Delete_Window(int id, int wallId);
    int Clear_Wall_Windows(int wallId);
    // Change one window (by id and wall): 0 and the record's flag set to 0;
    // 2 when the window does not exist; 4 update failed; 7; 1.
    int Modify_Window_Level(WindowInfo *info);
    int Modify_Window_Rect(WindowInfo *info);
    int Modify_Window_Source(WindowInfo *info);
    int Modify_Window_Stream_Type(WindowInfo *info);
    // The levels of several windows of the wall (id, level), all in one
    // transaction: 0; 4 when one update fails (none kept); 1. A window that
    // does not exist changes nothing.
    int Modify_Window_Levels(int wallId, const QVector<QPair<int, int>> &levels);
    // Whether some window shows one of the sources; false for an empty list.
    bool checkSourceWindows(const QStringList &sourceIds);
};

} // namespace SQLiteDB
