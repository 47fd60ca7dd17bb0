#include "walleditor/nativescancode.h"

namespace {
#if defined(Q_OS_WIN)
// Extended scan codes whose input code differs from the low byte.
constexpr quint32 kExtended = 0x100;
struct ExtendedKey
{
    quint32 scanCode;
    int inputKey;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {0x11D, 97},  // right Control
    {0x138, 100}, // right Alt
    {0x15B, 125}, // left Windows key
    {0x15C, 126}, // right Windows key
};
#else
// XKB keycodes are the kernel's input codes shifted by 8.
constexpr quint32 kXkbOffset = 8;
#endif
} // namespace

int inputKeyOfNativeScanCode(quint32 nativeScanCode)
{
#if defined(Q_OS_WIN)
    if (nativeScanCode & kExtended) {
        for (const ExtendedKey &key : kExtendedKeys) {
            if (key.scanCode == nativeScanCode)
                return key.inputKey;
        }
        return 0;
    }
    // Below 0x80 the PC scan codes of set 1 are the input codes.
    return nativeScanCode < 0x80 ? int(nativeScanCode) : 0;
#else
    return nativeScanCode > kXkbOffset ? int(nativeScanCode - kXkbOffset) : 0;
#endif
}
