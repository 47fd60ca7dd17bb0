#pragma once

#include <cstddef>

// One camera of an authentication batch (request 110 carries them one after
// another). Texts are zero-terminated and zero-padded.
struct OnvifAuthRequest
{
    char id[128];             // the source id of the camera's row
    char ip[20];
    char serviceAddress[128]; // its device service when known; may be empty
    char user[32];
    char password[32];
};

static_assert(sizeof(OnvifAuthRequest) == 340, "an authentication request is 340 bytes");
static_assert(offsetof(OnvifAuthRequest, ip) == 128 && offsetof(OnvifAuthRequest, serviceAddress) == 148
                  && offsetof(OnvifAuthRequest, user) == 276 && offsetof(OnvifAuthRequest, password) == 308,
              "the fields of an authentication request are where the client reads them");
