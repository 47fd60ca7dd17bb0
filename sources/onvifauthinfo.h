#pragma once

#include <cstddef>
#include <cstdint>

// What the camera reports of its streams: main and sub size, frame rate,
// audio codec (0 G.711, 13 AAC, 14 G.726) and audio sample rate in kHz (0 when
// it reports none).
struct OnvifVideoParam
{
    int32_t width;
    int32_t height;
    int32_t subWidth;
    int32_t subHeight;
    float fps;
    int32_t audioType;
    int32_t unused;
    int32_t audioSampleRateKhz;
};

static_assert(sizeof(OnvifVideoParam) == 32, "the video parameters are 32 bytes");

// The result of one camera of an authentication batch (reply 108), filled as
// far as the steps went. Texts are zero-terminated.
struct OnvifAuthInfo
{
    char id[128];
    char ip[20];
    char webServiceAddress[256];   // the device service
    char user[32];
    char password[32];
    char mediaServiceAddress[256];
    char mainUri[256];             // as the camera gave it
    char subUri[256];
    char unused[256];
    OnvifVideoParam video;
};

static_assert(sizeof(OnvifAuthInfo) == 1524, "an authentication result is 1524 bytes");
static_assert(offsetof(OnvifAuthInfo, webServiceAddress) == 148 && offsetof(OnvifAuthInfo, user) == 404
                  && offsetof(OnvifAuthInfo, password) == 436 && offsetof(OnvifAuthInfo, mediaServiceAddress) == 468
                  && offsetof(OnvifAuthInfo, mainUri) == 724 && offsetof(OnvifAuthInfo, subUri) == 980
                  && offsetof(OnvifAuthInfo, video) == 1492,
              "the fields of an authentication result are where the camera page reads them");
static_assert(offsetof(OnvifVideoParam, fps) == 16 && offsetof(OnvifVideoParam, audioType) == 20
                  && offsetof(OnvifVideoParam, audioSampleRateKhz) == 28,
              "the video parameters are where the camera page reads them");
