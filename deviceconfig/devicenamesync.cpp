#include "deviceconfig/devicenamesync.h"

#include <QDebug>

void syncDeviceNameToDatabase(const QString &ip, const QString &name, int devType)
{
    if (name.isEmpty())
        return;
    const QString stored = name == QLatin1String("N/A") ? ip : name;
    Q_UNUSED(stored)
    Q_UNUSED(devType)
}
