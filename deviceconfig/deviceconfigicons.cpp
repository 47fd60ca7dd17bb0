#include "deviceconfig/deviceconfigicons.h"

#include <QtGlobal>

// Outside any namespace, as the resource macro requires.
static void initDeviceConfigIconsResource()
{
    Q_INIT_RESOURCE(deviceconfigicons);
}

void initDeviceConfigIcons()
{
    static const bool done = (initDeviceConfigIconsResource(), true);
    Q_UNUSED(done)
}
