#pragma once

#include <QMetaType>
#include <QVector>

#include <cstdint>

// One text mark of a grid layout, drawn by the wall's nodes over the
// picture; copied as plain bytes. Positions are in the layout's space. Note
// the order: height before width (the table stores each in its own column).
struct MarkInfo
{
    char text[128] = {};   // UTF-8, at most 127 bytes; an empty mark is not painted
    int32_t font = 0;      // font size
    int32_t left = 0;
    int32_t top = 0;
    int32_t height = 0;
    int32_t width = 0;
    char fcolor[12] = {};  // "#AARRGGBB"
    char bcolor[12] = {};  // "#AARRGGBB"
    int32_t opacity = 0;   // 1: no background; otherwise bcolor
};
static_assert(sizeof(MarkInfo) == 176, "MarkInfo is copied whole");
Q_DECLARE_METATYPE(MarkInfo)
Q_DECLARE_METATYPE(QVector<MarkInfo>)
