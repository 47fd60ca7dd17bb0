/*
 * Turns the canvas's windows into records for the wall's window table. The single-window methods
 * zero a record, fill in the window id and wall id that name the row, add the columns their
 * statement needs and pass it to a table object made for that one call. Levels can also go as one
 * batch read from the canvas's list, so that list must be in its new order before the batch is
 * stored.
 */
#include "walleditor/screenwindowrows.h"

#include <cstring>

#include <QDebug>
#include <QPair>
#include <QVector>

#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/wallwindowtable.h"
#include "db/windowinfo.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"

ScreenWindowRows::ScreenWindowRows(Screen &screen) : m_screen(screen) {}

// Adds the row of a new window. Without a source nothing is stored, and a zero width or height is
// refused with a message. A failed write is logged but not returned, so the caller cannot tell.
void ScreenWindowRows::save(int windowId, const QRect &rect, const SourceInfo *source, int level)
{
    if (!source)
        return;
    if (rect.width() == 0 || rect.height() == 0) {
        m_screen.refuse(Screen::tr("窗口宽度不能为0,窗口非法！"));
        return;
    }
    SQLiteDB::WindowInfo info;
    // Fields not set below reach the table as zeros and empty strings instead of leftover stack
    // bytes.
    std::memset(&info, 0, sizeof info);
    info.id = windowId;
    info.wall_id = m_screen.m_wallID;
    info.user_id = 0;
    info.left = rect.x();
    info.top = rect.y();
    info.width = rect.width();
    info.height = rect.height();
    info.input_id = source->dev_id;
    info.level = level;
    copyUtf8Field(info.source_id, fieldText(source->id));
    copyUtf8Field(info.media_url, fieldText(source->media_url));
    copyUtf8Field(info.sub_media_url, fieldText(source->sub_media_url));
    copyUtf8Field(info.server_ip, fieldText(source->server_ip));
    info.stream_type = source->stream_type;
    info.has_audio = source->b_audio;
    info.protocol = m_screen.m_protocol;
    info.b_server = source->b_server;
    // The server flag wins over the type: an RTSP source with b_server 1 gives 1, without it 2,
    // and other sources give 0.
    info.source_type = source->b_server == 1 ? 1 : source->type == Screen::kRtspSourceType ? 2 : 0;
    if (SQLiteDB::WallWindowTable().Create_Window(&info) != SQLiteDB::kOk)
        qWarning() << "wall" << m_screen.m_wallID << "window" << windowId << "not stored";
}

// Only the key, rectangle and level are filled. The source fields stay empty, so this record suits
// the rectangle update and must not go to a statement that writes the whole row.
void ScreenWindowRows::storeRect(int windowId, const QRect &rect, int level)
{
    SQLiteDB::WindowInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = windowId;
    info.wall_id = m_screen.m_wallID;
    info.left = rect.x();
    info.top = rect.y();
    info.width = rect.width();
    info.height = rect.height();
    info.level = level;
    SQLiteDB::WallWindowTable().Modify_Window_Rect(&info);
}

void ScreenWindowRows::storeLevel(int windowId, int level)
{
    SQLiteDB::WindowInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = windowId;
    info.wall_id = m_screen.m_wallID;
    info.level = level;
    SQLiteDB::WallWindowTable().Modify_Window_Level(&info);
}

void ScreenWindowRows::storeAllLevels()
{
    // One transaction for the whole permutation: a wall of hundreds of
    // windows is one write, and a failure keeps the old levels together.
    const QVector<WindowItem> &windows = m_screen.m_winVector;
    QVector<QPair<int, int>> levels;
    levels.reserve(windows.size());
    for (const WindowItem &item : windows)
        levels.append({item.window->m_winId, item.level});
    SQLiteDB::WallWindowTable().Modify_Window_Levels(m_screen.m_wallID, levels);
}

// Fills the same source columns as save(), with the same source_type rule. A column added to one
// belongs in the other too, or a switched window's row would differ from a newly opened one. The
// rectangle stays zero here.
void ScreenWindowRows::storeSource(int windowId, const SourceInfo &source, int level)
{
    SQLiteDB::WindowInfo info;
    std::memset(&info, 0, sizeof info);
    info.id = windowId;
    info.wall_id = m_screen.m_wallID;
    info.input_id = source.dev_id;
    info.level = level;
    copyUtf8Field(info.source_id, fieldText(source.id));
    copyUtf8Field(info.media_url, fieldText(source.media_url));
    copyUtf8Field(info.sub_media_url, fieldText(source.sub_media_url));
    copyUtf8Field(info.server_ip, fieldText(source.server_ip));
    info.stream_type = source.stream_type;
    info.has_audio = source.b_audio;
    info.b_server = source.b_server;
    info.protocol = m_screen.m_protocol;
    info.source_type = source.b_server == 1 ? 1 : source.type == Screen::kRtspSourceType ? 2 : 0;
    SQLiteDB::WallWindowTable().Modify_Window_Source(&info);
}
