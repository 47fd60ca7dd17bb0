#pragma once

#include <QMetaType>
#include <QString>

// One listed device, passed by value between device lists. The device status
// page keeps the kind (1 input, 2 output) in type and the device's id in id.
struct DevNode
{
    QString ip;
    QString name;
    int type = 0;
    int id = 0;
};
Q_DECLARE_METATYPE(DevNode)
