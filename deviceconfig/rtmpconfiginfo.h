#pragma once

#include <array>

#include <QMetaType>
#include <QString>

// One RTMP push configuration of an encoder, as the encoder last reported it.
// Number 0 is the encoder's own stream; the others push external streams.
struct RtmpConfigInfo
{
    static constexpr int kServerCount = 3;

    int id = 0;
    int local = 0;     // kept only: the dialog neither shows nor sends it
    int status = 0;    // 0 disabled, anything else enabled
    int audio = 0;     // kept only
    int maxserver = 0; // kept only: three server slots are offered whatever it says
    QString sourceurl;
    // Push server addresses by slot; a slot without an address is empty.
    std::array<QString, kServerCount> serverurl;
};

Q_DECLARE_METATYPE(RtmpConfigInfo)
