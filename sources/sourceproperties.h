#pragma once

#include <QString>
#include <QVector>

#include "db/sourceinfo.h"

// What the source property dialog shows of one stored source, row by row:
// names, sizes, addresses (passwords in them hidden), and for encoders the
// stream addresses a decoder can open.
struct SourceProperties
{
    enum Row {
        Name,
        Ip,
        Width,
        Height,
        Fps,
        SubWidth,
        SubHeight,
        MainUrl,
        SubUrl,
        RtspMain,
        RtspSub,
        RtspPreview,
        MainMulticast,
        SubMulticast,
        ForwardedMainMulticast,
        ForwardedSubMulticast,
        RowCount
    };

    static constexpr int kMainMulticastPort = 1000;
    static constexpr int kSubMulticastPort = 2000;
    static constexpr int kRtspPort = 8554;

    QVector<QString> values = QVector<QString>(RowCount);
    // The RTSP rows are an encoder's only.
    bool rtspRowsShown = true;

    // Empty values with every row shown for a record without id.
    static SourceProperties fromSource(const SourceInfo &info);
};
