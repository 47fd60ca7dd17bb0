#pragma once

#include <QByteArray>

#include "deviceconfig/deviceparamcodec.h"
#include "video/streamserverinfo.h"

// One decoded answer of a device to the parameter panel's queries: which
// answer it is, and the values it carries. Only the members of its kind are
// set; the rest keep their defaults.
struct DevInfoReply
{
    enum class Kind {
        None,             // not an answer the panel reads
        ViAttr,           // 0x679B: viAttr
        VoAttr,           // 0x679D: voAttr
        AudioSelect,      // 0x67A1: audio
        PicLevels,        // 0x67A5: levels
        Protocol,         // 0x67B7: protocol
        VencAttr,         // 0x67BB: venc (with its channel)
        Dhcp,             // 0x7601: flag = DHCP on
        ResolutionFollow, // 0x7707: flag = the encoder does not follow the input
        HdmiOutMode,      // "gethdmioutmode": hdmiOutMode, colorSpace, colorLimit
        BackColor,        // "getvoattr": value = 0x00RRGGBB
        Property,         // "getproperty": the members present
        SendDelay,        // "getstreamsenddelay": value
        Rotation,         // "getrorationindex": value
        WinLimit,         // "getwinlimit": value
        StreamServer,     // "getstreamconfig": streamServer
    };

    struct Toggle
    {
        bool present = false;
        int enable = 0;
    };
    struct Temperature
    {
        bool present = false;
        int enable = 0;
        int threshold = 0;
        int time = 0;
    };

    Kind kind = Kind::None;
    quint32 code = 0;  // a binary message's code, whatever its kind
    QByteArray text;   // a JSON answer's text, for the log

    DeviceParamCodec::ViAttrReply viAttr;
    DeviceParamCodec::VencAttr venc;
    DeviceParamCodec::VoAttr voAttr;
    DeviceParamCodec::AudioSelect audio;
    DeviceParamCodec::PicLevels levels;
    quint32 protocol = 0;
    bool flag = false;
    int hdmiOutMode = 0;
    int colorSpace = 0;
    int colorLimit = 0;
    int value = 0;

    Temperature temperature;
    bool hasSyncStep = false;
    int syncStep = 0;
    Toggle irFollow;
    Toggle rs232Follow;
    Toggle rs485Follow;

    StreamServerInfo streamServer;
};
