/*
 * Keeps one wall's audio record, m_state, in step with the window marks, the commands sent through
 * m_screen.m_sender, the WallAudioStateTable row and the signal to the page. The local paths that
 * open a source fill m_state first, because updateMarks(true) and the table update both read it.
 * The paths that close one send the command while the URL and window id are still in place. The
 * peer handlers change the record and signal the page but send no command.
 */
#include "walleditor/screenaudio.h"

#include <cstring>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/wallaudiostatetable.h"
#include "walleditor/peerwallcommand.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandsender.h"

ScreenAudio::ScreenAudio(Screen &screen) : m_screen(screen)
{
    clear(0);
}

void ScreenAudio::clear(int wallId)
{
    std::memset(&m_state, 0, sizeof m_state);
    m_state.wall_id = wallId;
    // Zero would count as a window, since load() tests win_id > -1 and setMute() tests win_id >=
    // 0; the memset alone is not enough.
    m_state.win_id = -1;
    m_state.status = 0;
}

void ScreenAudio::load(bool announce)
{
    // Clearing first means a wall whose row can't be read ends up off under its own id, not with
    // the previous wall's source.
    clear(m_screen.m_wallID);
    SQLiteDB::AudioStateInfo stored;
    if (SQLiteDB::WallAudioStateTable().getOne(m_screen.m_wallID, &stored) == SQLiteDB::kOk)
        m_state = stored;
    if (announce) {
        if (m_state.status == 1 && m_state.win_id > -1) {
            m_screen.selectWindow(m_state.win_id);
            updateMarks(true);
        } else {
            m_screen.m_sender->sendCloseAudio(fieldText(m_state.source_url), m_state.win_id);
        }
    }
    report();
}

void ScreenAudio::updateMarks(bool sendOpen)
{
    // Each window is set on or off, so one pass also removes the old mark. With win_id 3, window 3
    // goes on and the others go off.
    for (const WindowItem &item : qAsConst(m_screen.m_winVector))
        item.window->setAudioStatus(item.window->m_winId == m_state.win_id);
    if (sendOpen)
        m_screen.m_sender->sendOpenAudio(m_state);
}

void ScreenAudio::closeWall()
{
    m_screen.m_sender->sendCloseAudio(fieldText(m_state.source_url), m_state.win_id);
    m_state.status = 0;
    SQLiteDB::WallAudioStateTable().updateStatus(&m_state);
    report();
}

// Changes memory only: callers follow with updateMarks(true) and updateStatus(). Mute and volume
// are untouched, so the new source inherits them.
void ScreenAudio::setSource(int windowId, const SourceInfo &source)
{
    m_state.win_id = windowId;
    m_state.source_type = source.type;
    m_state.b_server = source.b_server;
    m_state.status = 1;
    copyUtf8Field(m_state.source_id, fieldText(source.id));
    copyUtf8Field(m_state.source_url, fieldText(source.media_url));
    copyUtf8Field(m_state.source_name, fieldText(source.name));
    copyUtf8Field(m_state.m_multicast_ip, fieldText(source.m_multicast_ip));
}

void ScreenAudio::report()
{
    emit m_screen.signalGetAudioData(m_screen.m_wallType, m_screen.m_wallID, m_state.status, m_state.mute,
                                     m_state.volume, fieldText(m_state.source_url));
}

void ScreenAudio::followWindow(int windowId, const SourceInfo &play)
{
    if (m_screen.audioMode() != 0)
        return;
    if (play.type == Screen::kWallSourceType) {
        closeWall();
    } else {
        setSource(windowId, play);
        updateMarks(true);
        SQLiteDB::WallAudioStateTable().updateStatus(&m_state);
        report();
    }
}

// For the switch and mute, 1 or more means on and anything lower means off; volume is passed
// through as given. Unknown kinds are ignored.
void ScreenAudio::change(int kind, int value)
{
    switch (kind) {
    case Screen::kAudioSwitch:
        if (value >= 1)
            switchOn();
        else
            switchOff();
        break;
    case Screen::kAudioVolume:
        setVolume(value);
        break;
    case Screen::kAudioMute:
        setMute(value >= 1);
        break;
    default:
        break;
    }
}

void ScreenAudio::switchOff()
{
    if (UnitWindow *w = m_screen.windowById(m_state.win_id))
        w->setAudioStatus(false);
    // Sent before status drops to 0, so a second switch-off sends and stores nothing.
    if (m_state.status == 1)
        m_screen.m_sender->sendCloseAudio(fieldText(m_state.source_url), m_state.win_id);
    // The window and the source stay: switching on again without a selected
    // window brings the same source back.
    if (m_state.status != 0) {
        m_state.status = 0;
        SQLiteDB::WallAudioStateTable().updateStatus(&m_state);
    }
}

// The first selected window wins; failing that, the remembered source is opened without a window.
// After switching off window 3 with nothing selected, win_id goes from 3 to -1, status from 0 to
// 1, and the source fields stay.
void ScreenAudio::switchOn()
{
    if (m_state.status != 0)
        return;
    for (const WindowItem &item : qAsConst(m_screen.m_winVector)) {
        if (item.window->m_selected) {
            setSource(item.window->m_winId, item.window->m_sourceInfo);
            updateMarks(true);
            SQLiteDB::WallAudioStateTable().updateStatus(&m_state);
            return;
        }
    }
    m_state.win_id = -1;
    // An empty source_id is what clear() and peerClose() leave. Status is still 0 here, and
    // nothing is sent or stored.
    if (!m_state.source_id[0]) {
        // Nothing was heard before: the page's switch goes back to off.
        emit m_screen.signalGetAudioData(m_screen.m_wallType, m_screen.m_wallID, 0, m_state.mute, m_state.volume,
                                         fieldText(m_state.source_url));
        return;
    }
    m_state.status = 1;
    updateMarks(true);
    SQLiteDB::WallAudioStateTable().updateStatus(&m_state);
}

void ScreenAudio::setVolume(int volume)
{
    if (volume == m_state.volume)
        return;
    m_state.volume = volume;
    m_screen.m_sender->sendAdjustAudio(volume, QString(), 0, 0);
    SQLiteDB::WallAudioStateTable().updateVolume(&m_state);
}

// Muting a window's sound sends a close and unmuting sends a fresh open; status and volume stay as
// they were. Repeating the current value matches neither branch, so nothing is sent or stored.
void ScreenAudio::setMute(bool mute)
{
    if (mute && m_state.mute == 0) {
        m_state.mute = 1;
        if (m_state.win_id >= 0)
            m_screen.m_sender->sendCloseAudio(fieldText(m_state.source_url), m_state.win_id);
        SQLiteDB::WallAudioStateTable().updateMute(&m_state);
    } else if (!mute && m_state.mute == 1) {
        m_state.mute = 0;
        if (m_state.win_id >= 0)
            updateMarks(true);
        SQLiteDB::WallAudioStateTable().updateMute(&m_state);
    }
}

void ScreenAudio::openChosenSource()
{
    const SourceInfo source = UIData::getInstance()->m_selectedSource;
    // No source chosen, or one that carries no sound of its own.
    if (!source.id[0] || source.type == Screen::kWallSourceType || source.type == Screen::kPollingSourceType)
        return;
    setSource(-1, source);
    updateMarks(true);
    SQLiteDB::WallAudioStateTable().updateStatus(&m_state);
    m_screen.selectWindow(-1);
    report();
}

// Unlike load(), a failed read keeps the state already in memory, and no open or close command is
// sent from here.
void ScreenAudio::refreshAfterScene()
{
    SQLiteDB::AudioStateInfo stored;
    if (SQLiteDB::WallAudioStateTable().getOne(m_screen.m_wallInfo.id, &stored) == SQLiteDB::kOk)
        m_state = stored;
    updateMarks(false);
    report();
    m_screen.selectWindow(m_state.win_id);
}

// Only memory changes, and only if the window is the audio one; status and source stay, so the
// sound is still known by its source.
void ScreenAudio::forgetWindow(int windowId)
{
    if (m_state.win_id == windowId)
        m_state.win_id = -1;
}

void ScreenAudio::forgetWindows()
{
    m_state.win_id = -1;
}

// Changes the marks alone; m_state keeps its window and source.
void ScreenAudio::buttonOn(const QObject *window)
{
    for (const WindowItem &item : qAsConst(m_screen.m_winVector)) {
        if (item.window != window)
            item.window->setAudioStatus(false);
    }
}

void ScreenAudio::peerAdjust(const QJsonObject &obj)
{
    int audioWall = 0;
    int volume = 0;
    // Read into locals first, so a message that can't be read leaves m_state as it was.
    if (!PeerWallCommand::readAdjustAudio(obj, &audioWall, &volume))
        return;
    m_state.wall_id = audioWall;
    m_state.volume = volume;
    SQLiteDB::WallAudioStateTable().updateVolume(&m_state);
    emit m_screen.signalGetAudioData(Screen::kSplicingWall, m_state.wall_id, 1, m_state.mute, m_state.volume,
                                     fieldText(m_state.source_url));
}

void ScreenAudio::peerOpen(const QJsonObject &obj)
{
    if (!PeerWallCommand::readOpenAudio(obj, &m_state))
        return;
    updateMarks(false);
    emit m_screen.signalGetAudioData(Screen::kSplicingWall, m_state.wall_id, 1, m_state.mute, m_state.volume,
                                     fieldText(m_state.source_url));
}

void ScreenAudio::peerClose()
{
    // The mark must go off before win_id is reset, as the lookup depends on it.
    if (UnitWindow *window = m_screen.windowById(m_state.win_id))
        window->setAudioStatus(false);
    m_state.win_id = -1;
    m_state.status = 0;
    m_state.source_type = 0;
    m_state.b_server = 0;
    // With source_id empty, switchOn() has no source to bring back and needs a selected window,
    // unlike after switchOff(). Mute, volume and wall_id survive.
    std::memset(m_state.source_id, 0, sizeof m_state.source_id);
    std::memset(m_state.source_url, 0, sizeof m_state.source_url);
    std::memset(m_state.m_multicast_ip, 0, sizeof m_state.m_multicast_ip);
    std::memset(m_state.source_name, 0, sizeof m_state.source_name);
    emit m_screen.signalGetAudioData(Screen::kSplicingWall, m_state.wall_id, 0, m_state.mute, m_state.volume,
                                     QString());
}
