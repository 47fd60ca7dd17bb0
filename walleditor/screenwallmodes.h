#pragma once

#include "db/walltable.h"

class Screen;

// The wall's stored modes as the canvas uses them: whether the sound
// follows the window opened last (audio mode 0), whether windows open to the
// step rather than the grid (free opening), whether a dragged source opens
// over the windows rather than replacing one (overlay), and how the windows
// pass the pointer and keys on to their sources (KVM mode, a property of
// the canvas the windows read at every input event). Each is written only
// when it changes; nothing goes to the nodes or peers. Owned by the canvas.
class ScreenWallModes
{
public:
    explicit ScreenWallModes(Screen &screen);

    int audio() const { return m_audio; }
    int freeOpen() const { return m_freeOpen; }
    int overlay() const { return m_overlay; }
    int kvm() const { return m_kvm; }

    // The wall's row; a node model that keeps no opening modes opens to the
    // grid and never over other windows.
    void load(const SQLiteDB::WallInfo &info, bool keepsOpenModes);
    void setAudio(int mode);
    void setFreeOpen(int mode);
    void setOverlay(int mode);
    void setKvm(int mode);

private:
    Screen &m_screen;
    int m_audio = 0;
    int m_freeOpen = 0;
    int m_overlay = 0;
    int m_kvm = 0;
};
