#pragma once

#include <cstddef>
#include <cstdint>

// A PTZ or imaging command for a camera source (request 111).
#pragma pack(push, 1)
struct OnvifPtzRequest
{
    char sourceId[64];  // zero-terminated; the first 39 characters are used
    char url[256];      // the source's main stream address, with user and password
    int32_t code;       // see OnvifClient::PtzCode
    float speed;        // 0..1
    uint8_t preset;
};
#pragma pack(pop)

static_assert(sizeof(OnvifPtzRequest) == 329, "a PTZ request is 329 bytes");
static_assert(offsetof(OnvifPtzRequest, url) == 64 && offsetof(OnvifPtzRequest, code) == 320
                  && offsetof(OnvifPtzRequest, speed) == 324 && offsetof(OnvifPtzRequest, preset) == 328,
              "the fields of a PTZ request are where the client reads them");
