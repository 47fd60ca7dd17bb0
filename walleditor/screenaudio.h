#pragma once

#include <QJsonObject>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"

class QObject;
class Screen;

// The canvas's one audio channel: which window (or chosen source) the wall
// plays the sound of, its volume and mute, as stored for the wall and shown
// by the page. Owned by the canvas; every command goes out through the
// canvas's sender. GUI thread.
class ScreenAudio
{
public:
    explicit ScreenAudio(Screen &screen);

    const SQLiteDB::AudioStateInfo &state() const { return m_state; }
    // No window, no source, off (a fresh wall, or none loaded yet).
    void clear(int wallId);
    // The stored state; with announce the nodes hear it ("openaudio" or
    // "closeaudio"). Reported either way.
    void load(bool announce);
    void updateMarks(bool sendOpen);
    void closeWall();
    void report();
    // The channel follows a window just opened or given a new source, when
    // the wall's audio mode says so; a wall shown as a source closes it.
    void followWindow(int windowId, const SourceInfo &play);
    // The page's switch, volume and mute (Screen::kAudioSwitch...).
    void change(int kind, int value);
    // The page's chosen source is heard with no window of its own.
    void openChosenSource();
    void refreshAfterScene();
    // The window closed elsewhere: the wall's audio is no longer a window's.
    void forgetWindow(int windowId);
    void forgetWindows();
    // A window's audio button went on: the others' go off.
    void buttonOn(const QObject *window);

    // A peer's audio commands (already sent to the nodes by the peer).
    void peerAdjust(const QJsonObject &obj);
    void peerOpen(const QJsonObject &obj);
    void peerClose();

private:
    void setSource(int windowId, const SourceInfo &source);
    void switchOn();
    void switchOff();
    void setMute(bool mute);
    void setVolume(int volume);

    Screen &m_screen;
    SQLiteDB::AudioStateInfo m_state{};
};
