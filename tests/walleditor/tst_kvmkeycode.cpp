/*
 * Checks the translation from Qt key events to Linux input key codes. The table tests feed
 * kvmKeyCode() a Qt key, with or without a native scan code, and compare the answer with a code
 * looked up by name or written as a number. nativeOf() supplies scan codes in the numbering of the
 * platform the test runs on, so one table serves both builds. The last test passes whole QKeyEvent
 * objects and also converts a native scan code back to its input code.
 */
#include <QtTest>

#include <QKeyEvent>

#include "walleditor/kvmkeycode.h"
#include "walleditor/kvmkeynames.h"
#include "walleditor/nativescancode.h"

namespace {

// What this platform reports as the native scan code of a Linux input key.
quint32 nativeOf(int inputKey)
{
#if defined(Q_OS_WIN)
    // Three keys need a Windows number of their own, for instance right Control, input code 97, is
    // 0x11D, which is left Control's 29 (0x1D) plus 0x100. The other codes passed in this file,
    // such as 42 or 54, are the same number in both numberings.
    switch (inputKey) {
    case 97: return 0x11D;
    case 125: return 0x15B;
    case 126: return 0x15C;
    default: return quint32(inputKey);
    }
#else
    // X11 numbers its keys eight above the Linux input code, so left Shift, 42, is reported as 50.
    return quint32(inputKey + 8);
#endif
}

// Looks up the expected code by name. An unknown name gives -1, which keys() rejects before it
// compares anything.
int code(const char *name)
{
    return getKeyCodeByName(name);
}

} // namespace

// Qt Test calls the slot ending in _data first to fill a table, then runs the slot of the same
// name once for each row.
class TstKvmKeyCode : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void modifiersByScanCode_data();
    void modifiersByScanCode();
    void eventsGiveTheirKeysCode();
};

void TstKvmKeyCode::keys_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("code");
    QTest::newRow("1") << int(Qt::Key_1) << code("KEY_1");
    // For a shifted key Qt reports the symbol, not the key that was pressed. The rows for symbols
    // expect the code of the key that carries the symbol on a US layout, so "!" and "1" share one
    // code.
    QTest::newRow("!") << int(Qt::Key_Exclam) << code("KEY_1");
    QTest::newRow("@") << int(Qt::Key_At) << code("KEY_2");
    QTest::newRow("^") << int(Qt::Key_AsciiCircum) << code("KEY_6");
    QTest::newRow("0") << int(Qt::Key_0) << code("KEY_0");
    QTest::newRow(")") << int(Qt::Key_ParenRight) << code("KEY_0");
    QTest::newRow("_") << int(Qt::Key_Underscore) << code("KEY_MINUS");
    QTest::newRow("+") << int(Qt::Key_Plus) << code("KEY_EQUAL");
    QTest::newRow("{") << int(Qt::Key_BraceLeft) << code("KEY_LEFTBRACE");
    QTest::newRow("}") << int(Qt::Key_BraceRight) << code("KEY_RIGHTBRACE");
    QTest::newRow(":") << int(Qt::Key_Colon) << code("KEY_SEMICOLON");
    QTest::newRow("double quote") << int(Qt::Key_QuoteDbl) << code("KEY_APOSTROPHE");
    QTest::newRow("~") << int(Qt::Key_AsciiTilde) << code("KEY_GRAVE");
    QTest::newRow("|") << int(Qt::Key_Bar) << code("KEY_BACKSLASH");
    QTest::newRow("<") << int(Qt::Key_Less) << code("KEY_COMMA");
    QTest::newRow(">") << int(Qt::Key_Greater) << code("KEY_DOT");
    QTest::newRow("?") << int(Qt::Key_Question) << code("KEY_SLASH");
    QTest::newRow("space") << int(Qt::Key_Space) << code("KEY_SPACE");
    QTest::newRow("A") << int(Qt::Key_A) << code("KEY_A");
    QTest::newRow("Q") << int(Qt::Key_Q) << code("KEY_Q");
    QTest::newRow("M") << int(Qt::Key_M) << code("KEY_M");
    QTest::newRow("Z") << int(Qt::Key_Z) << code("KEY_Z");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << code("KEY_ESC");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << code("KEY_BACKSPACE");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << code("KEY_TAB");
    // Qt turns Shift+Tab into a key value of its own, which has to lead back to the plain Tab key.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << code("KEY_TAB");
    QTest::newRow("Return") << int(Qt::Key_Return) << code("KEY_ENTER");
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << code("KEY_KPENTER");
    QTest::newRow("Alt") << int(Qt::Key_Alt) << code("KEY_LEFTALT");
    QTest::newRow("AltGr") << int(Qt::Key_AltGr) << code("KEY_RIGHTALT");
    QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << code("KEY_CAPSLOCK");
    QTest::newRow("F1") << int(Qt::Key_F1) << code("KEY_F1");
    QTest::newRow("F10") << int(Qt::Key_F10) << code("KEY_F10");
    // The number is written out because F11 does not continue the run of F1 to F10: those are 59
    // to 68, and F11 is 87.
    QTest::newRow("F11") << int(Qt::Key_F11) << 87;
    QTest::newRow("F12") << int(Qt::Key_F12) << code("KEY_F12");
    QTest::newRow("Num Lock") << int(Qt::Key_NumLock) << code("KEY_NUMLOCK");
    QTest::newRow("Scroll Lock") << int(Qt::Key_ScrollLock) << code("KEY_SCROLLLOCK");
    QTest::newRow("Print") << int(Qt::Key_Print) << code("KEY_SYSRQ");
    QTest::newRow("SysReq") << int(Qt::Key_SysReq) << code("KEY_SYSRQ");
    QTest::newRow("Home") << int(Qt::Key_Home) << code("KEY_HOME");
    QTest::newRow("Up") << int(Qt::Key_Up) << code("KEY_UP");
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << code("KEY_PAGEUP");
    QTest::newRow("Left") << int(Qt::Key_Left) << code("KEY_LEFT");
    QTest::newRow("Right") << int(Qt::Key_Right) << code("KEY_RIGHT");
    QTest::newRow("End") << int(Qt::Key_End) << code("KEY_END");
    QTest::newRow("Down") << int(Qt::Key_Down) << code("KEY_DOWN");
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << code("KEY_PAGEDOWN");
    QTest::newRow("Insert") << int(Qt::Key_Insert) << code("KEY_INSERT");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << code("KEY_DELETE");
    QTest::newRow("Pause") << int(Qt::Key_Pause) << code("KEY_PAUSE");
    // Zero is the answer for a key without a code. It differs from the -1 that a failed name
    // lookup gives.
    QTest::newRow("F13: no code") << int(Qt::Key_F13) << 0;
    QTest::newRow("a letter outside ASCII: no code") << int(Qt::Key_Adiaeresis) << 0;
    QTest::newRow("Menu: no code") << int(Qt::Key_Menu) << 0;
}

void TstKvmKeyCode::keys()
{
    QFETCH(int, qtKey);
    QFETCH(int, code);
    // A misspelt name in the table would arrive here as -1, so this stops the row with a clear
    // failure.
    QVERIFY(code >= 0);
    // The scan code 0 stands for "not known", which leaves the Qt key alone to decide.
    QCOMPARE(kvmKeyCode(qtKey, 0), code);
}

void TstKvmKeyCode::modifiersByScanCode_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("code");
    // Qt has one key value for both Shift keys, and likewise for Control and Meta, so only the
    // scan code can tell left from right in these rows.
    QTest::newRow("left Shift") << int(Qt::Key_Shift) << nativeOf(42) << 42;
    QTest::newRow("right Shift") << int(Qt::Key_Shift) << nativeOf(54) << 54;
    QTest::newRow("Shift without a scan code: the right one") << int(Qt::Key_Shift) << 0u << 54;
    QTest::newRow("left Control") << int(Qt::Key_Control) << nativeOf(29) << 29;
    QTest::newRow("right Control") << int(Qt::Key_Control) << nativeOf(97) << 97;
    QTest::newRow("left Meta") << int(Qt::Key_Meta) << nativeOf(125) << 125;
    QTest::newRow("right Meta") << int(Qt::Key_Meta) << nativeOf(126) << 126;
    QTest::newRow("left Super (X11's Windows key)") << int(Qt::Key_Super_L) << nativeOf(125) << 125;
    QTest::newRow("right Super") << int(Qt::Key_Super_R) << nativeOf(126) << 126;
    // The input code itself is no native scan code here.
    QTest::newRow("the bare input code of left Shift") << int(Qt::Key_Shift) << quint32(nativeOf(42) == 42 ? 0 : 42)
                                                       << 54;
}

void TstKvmKeyCode::modifiersByScanCode()
{
    QFETCH(int, qtKey);
    QFETCH(quint32, scanCode);
    QFETCH(int, code);
    // For the bare input code the row depends on the platform. Where nativeOf(42) is 50, it passes
    // 42 and expects the fallback 54. Where nativeOf(42) is 42, that number would really mean left
    // Shift, so the row passes 0 instead.
    QCOMPARE(kvmKeyCode(qtKey, scanCode), code);
}

void TstKvmKeyCode::eventsGiveTheirKeysCode()
{
    const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, nativeOf(54), 0, 0);
    QCOMPARE(kvmKeyCode(shift), 54);
    // A keypad digit is the main keyboard's digit.
    const QKeyEvent kp(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier, nativeOf(71), 0, 0, QStringLiteral("7"));
    // The event carries scan code 71 and the keypad modifier, yet the Qt key decides and the
    // result is the code of KEY_7.
    QCOMPARE(kvmKeyCode(kp), code("KEY_7"));
    // A release event must give the same code as a press, here 2, the code of the key that carries
    // both "1" and "!".
    const QKeyEvent bang(QEvent::KeyRelease, Qt::Key_Exclam, Qt::ShiftModifier, nativeOf(2), 0, 0, QStringLiteral("!"));
    QCOMPARE(kvmKeyCode(bang), 2);
    // The conversion must undo nativeOf(): on X11, 42 becomes 50 and comes back as 42.
    QCOMPARE(inputKeyOfNativeScanCode(nativeOf(42)), 42);
}

// Key events can be built without a window system, so a core application is enough here.
QTEST_GUILESS_MAIN(TstKvmKeyCode)
#include "tst_kvmkeycode.moc"
