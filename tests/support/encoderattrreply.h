#pragma once

#include <QByteArray>

// The 204-byte 0x679B reply of an encoder (video input and main stream
// attributes), as fake nodes send it.
struct EncoderAttrReply
{
    quint32 width = 1920;
    quint32 height = 1080;
    quint32 bitrate = 4000;
    quint32 inputFrameRate = 60;
    quint32 encoderFrameRate = 30;
    quint32 codec = 1;
    quint32 profile = 2;
    quint32 rateControl = 1;
    quint32 gop = 50;
    quint32 code = 0x679B;

    QByteArray build() const;
};
