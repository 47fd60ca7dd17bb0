/*
 * Assembles the control frames in wire order. A payload size that the frame's length field or
 * fixed layout cannot take yields an empty array, so callers should check for that before sending.
 */
#include "deviceconfig/peripheralframecodec.h"

namespace PeripheralFrameCodec {

QByteArray buildFrame(quint8 subcmd, const QByteArray &payload)
{
    if (payload.size() > kMaxShortPayload)
        return QByteArray();
    QByteArray frame;
    // Five bytes surround the payload: two lead bytes, subcommand, length and end byte.
    frame.reserve(payload.size() + 5);
    frame.append(char(kLead0));
    frame.append(char(kLead1));
    frame.append(char(subcmd));
    frame.append(char(payload.size()));
    frame.append(payload);
    frame.append(char(kEndByte));
    return frame;
}

QByteArray buildQuery(quint8 subcmd)
{
    return buildFrame(subcmd);
}

QByteArray buildEdidUpload(const QByteArray &edid)
{
    if (edid.size() != kEdidSize)
        return QByteArray();
    QByteArray frame;
    frame.reserve(kEdidFrameSize);
    frame.append(char(kLead0));
    frame.append(char(kLead1));
    frame.append(char(kEdidUploadSubcmd));
    // 256 is 0x0100, sent as 00 then 01; a single length byte would read as 0.
    frame.append(char(kEdidSize & 0xFF));
    frame.append(char((kEdidSize >> 8) & 0xFF));
    frame.append(edid);
    frame.append(char(kEndByte));
    return frame;
}

QByteArray buildEdidRestore()
{
    return buildQuery(kEdidRestoreSubcmd);
}

} // namespace PeripheralFrameCodec
