/*
 * Applies window commands that arrive as JSON from another client to the local canvas. A handler
 * that takes JSON first has its fields read and leaves the canvas alone when that fails, then
 * finds the window by id and changes it through the canvas's own methods. With capacity checking
 * on, the load figures are brought up to date before the window itself changes; only clearing does
 * it the other way round, resetting them once the last window is gone.
 */
#include "walleditor/screenpeercommands.h"

#include <algorithm>

#include <QDebug>
#include <QRect>

#include "app/jsonhelpers.h"
#include "app/utf8text.h"
#include "walleditor/peerwallcommand.h"
#include "walleditor/scenerefreshplan.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"

ScreenPeerCommands::ScreenPeerCommands(Screen &screen) : m_screen(screen) {}

void ScreenPeerCommands::openWindow(const QJsonObject &obj)
{
    Screen &s = m_screen;
    SQLiteDB::WindowInfo record;
    if (!PeerWallCommand::readOpenWindow(obj, s.m_geometry.wallWidth(), s.m_geometry.wallHeight(), &record))
        return;
    const QRect rect = SceneRefreshPlan::rectOf(record);
    const QString sourceId = fieldText(record.source_id);
    UnitWindow *window = s.windowById(record.id);
    // An open command for an id already on the canvas becomes an update. Rectangle, source and
    // level are compared one by one, so a repeated message changes nothing but the selection.
    if (window) {
        if (window->m_wallRect != rect) {
            // The cost goes with the window, as for "changewindow".
            if (s.m_checkCapacity)
                s.moveWindowLoad(rect, window);
            s.placeWindowAt(window, rect, true);
        }
        SourceInfo source;
        // The lookup runs only when id or stream differ; a source that is not found leaves the
        // window with its old one.
        if ((fieldText(window->m_sourceInfo.id) != sourceId || window->m_sourceInfo.stream_type != record.stream_type)
            && s.findSource(sourceId, &source)) {
            source.stream_type = record.stream_type;
            if (s.m_checkCapacity)
                s.changeWindowSourceLoad(&source, window);
            s.showSourceOn(window, source);
        }
        const int index = s.indexOf(window);
        if (s.m_winVector.at(index).level != record.level) {
            s.m_winVector[index].level = record.level;
            std::stable_sort(s.m_winVector.begin(), s.m_winVector.end(),
                             [](const WindowItem &a, const WindowItem &b) { return a.level < b.level; });
            // Raising from the lowest level upwards rebuilds the stack in vector order. With
            // levels 1, 2, 4, 5 and a new level of 4, the windows at 4 and then 5 are raised, and
            // 1 and 2 stay beneath.
            for (const WindowItem &item : qAsConst(s.m_winVector)) {
                if (item.level >= record.level)
                    item.window->raise();
            }
        }
    } else {
        SourceInfo source;
        if (s.m_winVector.size() >= s.m_maxWindowCount)
            qWarning() << "wall" << s.m_wallID << "peer's window" << record.id << "not shown: the canvas holds"
                       << s.m_maxWindowCount;
        else if (s.findSource(sourceId, &source)) {
            source.stream_type = record.stream_type;
            if (s.m_checkCapacity)
                s.addWindowLoad(&source, record.id, rect);
            s.createWindow(fieldText(source.name), record, &source, 0);
        }
    }
    s.selectWindow(record.id);
}

void ScreenPeerCommands::changeWindow(const QJsonObject &obj)
{
    Screen &s = m_screen;
    int id = 0;
    QRect rect;
    if (!PeerWallCommand::readChangeWindow(obj, s.m_geometry.wallWidth(), s.m_geometry.wallHeight(), &id, &rect))
        return;
    for (const WindowItem &item : qAsConst(s.m_winVector)) {
        if (item.window->m_winId != id)
            continue;
        // The load is moved first, while m_wallRect still holds the rectangle the window is
        // leaving.
        if (s.m_checkCapacity)
            s.moveWindowLoad(rect, item.window);
        s.placeWindowAt(item.window, rect, true);
    }
}

void ScreenPeerCommands::closeWindow(const QJsonObject &obj)
{
    Screen &s = m_screen;
    if (!PeerWallCommand::hasKeys(obj, {"id"}))
        return;
    const int id = jsonIntOrZero(obj, "id");
    UnitWindow *window = s.windowById(id);
    if (!window)
        return;
    // Both the load release and the index lookup need the window, so they come before its removal;
    // the audio needs only the id.
    if (s.m_checkCapacity)
        s.releaseWindowLoad(window);
    s.removeWindowAt(s.indexOf(window));
    // The window is gone: the wall's audio is no longer a window's.
    s.m_audio.forgetWindow(id);
}

void ScreenPeerCommands::clearWindows()
{
    Screen &s = m_screen;
    while (!s.m_winVector.isEmpty())
        s.removeWindowAt(s.m_winVector.size() - 1);
    if (s.m_checkCapacity)
        s.resetNodeLoads();
    s.m_audio.forgetWindows();
}

void ScreenPeerCommands::switchVideo(const QJsonObject &obj)
{
    Screen &s = m_screen;
    int id = 0;
    int stream = 0;
    if (!PeerWallCommand::readSwitchVideo(obj, &id, &stream))
        return;
    for (const WindowItem &item : qAsConst(s.m_winVector)) {
        UnitWindow *window = item.window;
        if (window->m_winId != id)
            continue;
        if (window->m_sourceInfo.stream_type == stream)
            return;
        // The stream is changed in a copy, so the window still has its old stream when the load is
        // worked out.
        SourceInfo source = window->m_sourceInfo;
        source.stream_type = stream;
        if (s.m_checkCapacity)
            s.changeWindowSourceLoad(&source, window);
        s.showSourceOn(window, source);
    }
}

void ScreenPeerCommands::setWindowLevel(const QJsonObject &obj)
{
    int id = 0;
    bool raise = true;
    if (!PeerWallCommand::readWinLevel(obj, &id, &raise))
        return;
    if (!m_screen.windowById(id))
        return;
    m_screen.setWindowLevel(id, raise);
    m_screen.selectWindow(id);
}
