#pragma once

class QKeyEvent;

// The KVM view of an encoder's picture. This build holds only its key
// lookup, which the wall and matrix windows use to forward keys.
class KvmPreviewWidget
{
public:
    // The Linux input key code of the event's key (kvmKeyCode); 0 for a key
    // without one.
    static int getKeyCode(QKeyEvent *event);
};
