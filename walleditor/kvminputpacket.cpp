/*
 * Lays out keyboard and mouse events as fixed-size byte packets. Both kinds start from the same
 * addressed header and then write their own fields, which overlap from offset 96, so the message
 * type decides how those bytes are read.
 */
#include "walleditor/kvminputpacket.h"

#include "net/devicemessagecodec.h"

namespace {

QByteArray addressed(uint32_t type, const QString &target, const QString &sender)
{
    QByteArray d = DeviceMessageCodec::makeDatagram(type, KvmMsg::kPacketSize);
    DeviceMessageCodec::putText(d, KvmMsg::kTargetOffset, KvmMsg::kAddressMaxLength, target.toLatin1());
    DeviceMessageCodec::putText(d, KvmMsg::kSenderOffset, KvmMsg::kAddressMaxLength, sender.toLatin1());
    return d;
}

} // namespace

QByteArray KvmInputPacket::keyboard(const QString &target, const QString &sender, int code, bool pressed)
{
    QByteArray d = addressed(KvmMsg::kKeyboard, target, sender);
    DeviceMessageCodec::putU8(d, KvmMsg::kKeyCodeOffset, uint8_t(code & 0xFF));
    DeviceMessageCodec::putU8(d, KvmMsg::kKeyStateOffset, pressed ? 1 : 0);
    return d;
}

QByteArray KvmInputPacket::mouse(const QString &target, const QString &sender, int buttons, int mode, int x, int y,
                                 int wheel)
{
    QByteArray d = addressed(KvmMsg::kMouse, target, sender);
    DeviceMessageCodec::putU8(d, KvmMsg::kButtonsOffset, uint8_t(buttons & 0xFF));
    DeviceMessageCodec::putU8(d, KvmMsg::kModeOffset, uint8_t(mode & 0xFF));
    // Negative movements travel as two's complement: -127 is stored as 0xFFFFFF81.
    DeviceMessageCodec::putU32(d, KvmMsg::kXOffset, uint32_t(x));
    DeviceMessageCodec::putU32(d, KvmMsg::kYOffset, uint32_t(y));
    DeviceMessageCodec::putU8(d, KvmMsg::kWheelOffset, uint8_t(wheel & 0xFF));
    return d;
}

QByteArray KvmInputPacket::keyCombination(const QString &target, const QString &sender, const QVector<int> &codes)
{
    QByteArray d;
    // Each key takes two packets, so two keys make 4 x 111 = 444 bytes. All presses come before
    // the first release, which keeps the keys held together; an empty list gives an empty array.
    d.reserve(codes.size() * 2 * KvmMsg::kPacketSize);
    for (int code : codes)
        d += keyboard(target, sender, code, true);
    for (int code : codes)
        d += keyboard(target, sender, code, false);
    return d;
}
