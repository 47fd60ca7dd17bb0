#pragma once

#include <cstddef>

// One camera found on the LAN, as the camera client hands it to the camera
// page (reply 103 carries them one after another). Texts are zero-terminated.
struct OnvifDevInfo
{
    char ip[20];              // the IPv4 address it answered from
    char reserved[108];       // not read
    char serviceAddress[128]; // its device service
    char id[128];             // its endpoint identifier; becomes the source id
};

static_assert(sizeof(OnvifDevInfo) == 384, "a found camera is 384 bytes");
static_assert(offsetof(OnvifDevInfo, serviceAddress) == 128 && offsetof(OnvifDevInfo, id) == 256,
              "the fields of a found camera are where the camera page reads them");
