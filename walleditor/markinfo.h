#pragma once

#include <QMetaType>
#include <QVector>

#include <cstdint>

// One text mark of a split layout, copied as plain bytes.
struct MarkInfo
{
    char text[128] = {};
    int32_t font = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t height = 0;
    int32_t width = 0;
    char fcolor[12] = {};
    char bcolor[12] = {};
    int32_t opacity = 0;
};
static_assert(sizeof(MarkInfo) == 176, "MarkInfo is copied whole");
Q_DECLARE_METATYPE(MarkInfo)
Q_DECLARE_METATYPE(QVector<MarkInfo>)
