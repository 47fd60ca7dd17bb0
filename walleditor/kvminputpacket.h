#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

// Layout of the keyboard and mouse packets an encoder replays on the computer
// it captures. Offsets count from the first byte; integers are little-endian.
namespace KvmMsg {

constexpr quint16 kPort = 6001;
constexpr int kPacketSize = 111;
constexpr int kPayloadLength = kPacketSize - 20;
constexpr uint32_t kKeyboard = 0x8104;
constexpr uint32_t kMouse = 0x8102;

constexpr int kTargetOffset = 20;
constexpr int kSenderOffset = 52;
constexpr int kAddressWidth = 32;
// An address text keeps one zero at the end of its field.
constexpr int kAddressMaxLength = kAddressWidth - 1;

constexpr int kKeyCodeOffset = 96;
constexpr int kKeyStateOffset = 97;

constexpr int kButtonsOffset = 96;
constexpr int kModeOffset = 97;
constexpr int kXOffset = 98;
constexpr int kYOffset = 102;
constexpr int kWheelOffset = 106;

constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;
constexpr int kButtonMiddle = 4;
constexpr int kModeAbsolute = 0;
constexpr int kModeRelative = 1;

} // namespace KvmMsg

// Builds the 111-byte input packets: the encoder's address (target) and the
// client's local communication address (sender) as texts, then one key or
// one pointer event. Every byte not named by the layout is zero.
class KvmInputPacket
{
public:
    // code: a Linux input key code (low 8 bits sent).
    static QByteArray keyboard(const QString &target, const QString &sender, int code, bool pressed);
    // Absolute: x, y in the captured picture. Relative: x to the right, y
    // upward. wheel: its low 8 bits, as a signed byte.
    static QByteArray mouse(const QString &target, const QString &sender, int buttons, int mode, int x, int y,
                            int wheel);
    // A key combination in one datagram: every key pressed in list order,
    // then every key released in the same order.
    static QByteArray keyCombination(const QString &target, const QString &sender, const QVector<int> &codes);
};
