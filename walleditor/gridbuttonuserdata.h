#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

// The division a grid button of the wall tool menu or the per-screen grid
// panel names, kept by value on the button (property "gridUserData") by
// whoever builds the button. `reserved` is not read by these controls.
struct GridButtonUserData
{
    int reserved = 0;
    int row = 0;
    int col = 0;
    QString name;

    static constexpr const char *kProperty = "gridUserData";
    static void attach(QObject *button, const GridButtonUserData &data)
    {
        button->setProperty(kProperty, QVariant::fromValue(data));
    }
    // False for an object without one.
    static bool of(const QObject *button, GridButtonUserData *out);
};
Q_DECLARE_METATYPE(GridButtonUserData)

inline bool GridButtonUserData::of(const QObject *button, GridButtonUserData *out)
{
    if (!button)
        return false;
    const QVariant v = button->property(kProperty);
    if (!v.canConvert<GridButtonUserData>())
        return false;
    *out = v.value<GridButtonUserData>();
    return true;
}
