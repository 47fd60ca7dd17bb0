#pragma once

#include <QVector>

#include "db/windowinfo.h"

namespace SQLiteDB {

// "dp_wall_layout_window": the windows of the preset layout being edited. The
// stream-server columns are not written here.
class WallLayoutWindowTable
{
public:
    // As the namesakes of WallWindowTable.
    int Create_Window(const WindowInfo *info);
    int Delete_Window(int id, int wallId);
    int Clear_Wall_Windows(int wallId);
    int Modify_Window_Level(WindowInfo *info);
    int Modify_Window_Rect(WindowInfo *info);
    int Modify_Window_Source(WindowInfo *info);
    // A window's stream after a switch between main and sub stream, so a
    // preset layout keeps it in its own row.
    int Modify_Window_Stream_Type(WindowInfo *info);
    // The wall's layout windows by level, lowest first (with the source's
    // multicast address); appended.
    void Get_Windows(int wallId, QVector<WindowInfo> &list);
};

} // namespace SQLiteDB
