#pragma once

#include <QtGlobal>

class QKeyEvent;

// The Linux input key code an encoder replays for a key of this keyboard.
// Printable keys give the code of the US-layout key that carries the
// character, so a character and its shifted form ("1" and "!") give the
// same code; keypad keys that Qt reports as characters give the main
// keyboard's keys. Shift, Control and Meta tell left from right by the
// native scan code. 0 (KEY_RESERVED) for a key without a code.
int kvmKeyCode(const QKeyEvent &event);
// The same from the event's Qt key and native scan code.
int kvmKeyCode(int qtKey, quint32 nativeScanCode);
