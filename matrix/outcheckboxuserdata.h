#pragma once

#include <QMetaType>
#include <QString>

// The device behind one row of the output search table, kept by value in the
// row's check-box item.
struct OutCheckBoxUserData
{
    int devType = 0;
    int devId = 0;
    int devModel = 0;
    QString ip;
    QString mac;
};

Q_DECLARE_METATYPE(OutCheckBoxUserData)
