/*
 * Turns a Qt key into a Linux input key code by one of two routes. Shift, Control, Meta and Super
 * are settled by the native scan code, the rest by a lookup in a hash that is filled on first use
 * and only read afterwards. The event overload unpacks its event and calls the other one, so both
 * give the same result.
 */
#include "walleditor/kvmkeycode.h"

#include <QHash>
#include <QKeyEvent>

#include "walleditor/nativescancode.h"

namespace {

// Input codes of the modifier keys' left and right copies.
constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;
constexpr int kLeftCtrl = 29;
constexpr int kRightCtrl = 97;
constexpr int kLeftMeta = 125;
constexpr int kRightMeta = 126;
constexpr int kF1 = 59;

const QHash<int, int> &keyTable()
{
    // The lambda runs once, on the first call; later calls return the same constant hash.
    static const QHash<int, int> table = [] {
        QHash<int, int> t;
        // Digits and their shifted characters on a US keyboard.
        const int digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                              Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
        const int shifted[] = {Qt::Key_Exclam,     Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,
                               Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                               Qt::Key_ParenLeft,  Qt::Key_ParenRight};
        // The position in the row gives the code, so both arrays must keep the same order: "1" and
        // "!" at i = 0 give 2, "0" and ")" at i = 9 give 11.
        for (int i = 0; i < 10; ++i) {
            t.insert(digits[i], 2 + i);
            t.insert(shifted[i], 2 + i);
        }
        const struct
        {
            int key;
            int code;
        } pairs[] = {
            {Qt::Key_Minus, 12},      {Qt::Key_Underscore, 12},  {Qt::Key_Equal, 13},     {Qt::Key_Plus, 13},
            {Qt::Key_BracketLeft, 26}, {Qt::Key_BraceLeft, 26},  {Qt::Key_BracketRight, 27}, {Qt::Key_BraceRight, 27},
            {Qt::Key_Semicolon, 39},  {Qt::Key_Colon, 39},       {Qt::Key_Apostrophe, 40}, {Qt::Key_QuoteDbl, 40},
            {Qt::Key_QuoteLeft, 41},  {Qt::Key_AsciiTilde, 41},  {Qt::Key_Backslash, 43}, {Qt::Key_Bar, 43},
            {Qt::Key_Comma, 51},      {Qt::Key_Less, 51},        {Qt::Key_Period, 52},    {Qt::Key_Greater, 52},
            {Qt::Key_Slash, 53},      {Qt::Key_Question, 53},    {Qt::Key_Space, 57},
            // Letters (Qt reports them in upper case), by their place on the keyboard.
            {Qt::Key_Q, 16}, {Qt::Key_W, 17}, {Qt::Key_E, 18}, {Qt::Key_R, 19}, {Qt::Key_T, 20},
            {Qt::Key_Y, 21}, {Qt::Key_U, 22}, {Qt::Key_I, 23}, {Qt::Key_O, 24}, {Qt::Key_P, 25},
            {Qt::Key_A, 30}, {Qt::Key_S, 31}, {Qt::Key_D, 32}, {Qt::Key_F, 33}, {Qt::Key_G, 34},
            {Qt::Key_H, 35}, {Qt::Key_J, 36}, {Qt::Key_K, 37}, {Qt::Key_L, 38},
            {Qt::Key_Z, 44}, {Qt::Key_X, 45}, {Qt::Key_C, 46}, {Qt::Key_V, 47}, {Qt::Key_B, 48},
            {Qt::Key_N, 49}, {Qt::Key_M, 50},
            // Keys without a character.
            {Qt::Key_Escape, 1},      {Qt::Key_Backspace, 14},   {Qt::Key_Tab, 15},
            // Shift+Tab arrives as its own key; the encoder still needs Tab.
            {Qt::Key_Backtab, 15},
            {Qt::Key_Return, 28},     {Qt::Key_Alt, 56},         {Qt::Key_CapsLock, 58},
            {Qt::Key_NumLock, 69},    {Qt::Key_ScrollLock, 70},  {Qt::Key_F11, 87},       {Qt::Key_F12, 88},
            {Qt::Key_Enter, 96},      {Qt::Key_Print, 99},       {Qt::Key_SysReq, 99},    {Qt::Key_AltGr, 100},
            {Qt::Key_Home, 102},      {Qt::Key_Up, 103},         {Qt::Key_PageUp, 104},   {Qt::Key_Left, 105},
            {Qt::Key_Right, 106},     {Qt::Key_End, 107},        {Qt::Key_Down, 108},     {Qt::Key_PageDown, 109},
            {Qt::Key_Insert, 110},    {Qt::Key_Delete, 111},     {Qt::Key_Pause, 119},
        };
        // An insert replaces the value of a key already in the hash, so if a key were listed twice
        // the later entry would win.
        for (const auto &p : pairs)
            t.insert(p.key, p.code);
        // F1 to F10 are consecutive in both numberings, 59 to 68. Codes 69 and 70 belong to Num
        // Lock and Scroll Lock, so F11 and F12 stand in the list above instead.
        for (int i = 0; i < 10; ++i)
            t.insert(Qt::Key_F1 + i, kF1 + i);
        return t;
    }();
    return table;
}

} // namespace

int kvmKeyCode(int qtKey, quint32 nativeScanCode)
{
    switch (qtKey) {
    case Qt::Key_Shift:
        // Whatever is not recognised as the left copy counts as the right one, including an
        // unknown scan code. With XKB, 50 gives 50 - 8 = 42, the left Shift.
        return inputKeyOfNativeScanCode(nativeScanCode) == kLeftShift ? kLeftShift : kRightShift;
    case Qt::Key_Control:
        return inputKeyOfNativeScanCode(nativeScanCode) == kLeftCtrl ? kLeftCtrl : kRightCtrl;
    case Qt::Key_Meta:
    // X11 reports the Windows keys as Super rather than Meta.
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        // The scan code decides here even for Super_L and Super_R: with XKB, 133 gives 125, the
        // left key.
        return inputKeyOfNativeScanCode(nativeScanCode) == kLeftMeta ? kLeftMeta : kRightMeta;
    default:
        // Alt is not split by scan code: Key_Alt gives 56 and Key_AltGr 100.
        return keyTable().value(qtKey, 0);
    }
}

int kvmKeyCode(const QKeyEvent &event)
{
    return kvmKeyCode(event.key(), event.nativeScanCode());
}
