#pragma once

#include <QtGlobal>

// The Linux input key code of a key event's native scan code, for the keys
// whose left and right copies share one Qt key (Shift, Control, Meta, Alt).
// X11 and Wayland (XKB) report the input code plus 8; Windows reports the
// PC scan code with 0x100 for the extended keys. 0 when unknown.
int inputKeyOfNativeScanCode(quint32 nativeScanCode);
