#pragma once

#include <QMetaType>
#include <QObject>
#include <QRect>
#include <QVariant>
#include <QVector>

#include "db/gridsettingdata.h"

// The layout a preset button of the grid pop-up sends, with its cells, kept
// by value on the button (property "gridPresetUserData").
struct GridPresetUserData
{
    GridSettingData grid;
    QVector<QRect> rects;

    static constexpr const char *kProperty = "gridPresetUserData";
    static void attach(QObject *button, const GridPresetUserData &data)
    {
        button->setProperty(kProperty, QVariant::fromValue(data));
    }
    static bool of(const QObject *button, GridPresetUserData *out)
    {
        if (!button)
            return false;
        const QVariant v = button->property(kProperty);
        if (!v.canConvert<GridPresetUserData>())
            return false;
        *out = v.value<GridPresetUserData>();
        return true;
    }
};
Q_DECLARE_METATYPE(GridPresetUserData)
