/*
 * Holds the wall's four modes in memory and writes one through to the wall table only when its
 * value changes, with the KVM mode also copied to a property of the canvas on loading and on each
 * change.
 */
#include "walleditor/screenwallmodes.h"

#include "walleditor/screen.h"
#include "walleditor/unitwindowbase.h"

ScreenWallModes::ScreenWallModes(Screen &screen) : m_screen(screen) {}

void ScreenWallModes::load(const SQLiteDB::WallInfo &info, bool keepsOpenModes)
{
    m_audio = info.audio_mode;
    // Without support for opening modes both count as 0 in memory; the stored row is not
    // rewritten.
    m_freeOpen = keepsOpenModes ? info.free_open_mode : 0;
    m_overlay = keepsOpenModes ? info.overlay_mode : 0;
    m_kvm = info.kvm_mode;
    m_screen.setProperty(UnitWindowBase::kKvmModeProperty, m_kvm);
}

void ScreenWallModes::setAudio(int mode)
{
    if (mode == m_audio)
        return;
    m_audio = mode;
    SQLiteDB::WallTable().updateAudioMode(m_screen.m_wallID, mode);
}

void ScreenWallModes::setFreeOpen(int mode)
{
    if (mode == m_freeOpen)
        return;
    m_freeOpen = mode;
    SQLiteDB::WallTable().updateFreeOpenMode(m_screen.m_wallID, mode);
}

void ScreenWallModes::setOverlay(int mode)
{
    if (mode == m_overlay)
        return;
    m_overlay = mode;
    SQLiteDB::WallTable().updateOverlayMode(m_screen.m_wallID, mode);
}

void ScreenWallModes::setKvm(int mode)
{
    if (mode == m_kvm)
        return;
    m_kvm = mode;
    m_screen.setProperty(UnitWindowBase::kKvmModeProperty, m_kvm);
    SQLiteDB::WallTable().updateKvmMode(m_screen.m_wallID, mode);
}
