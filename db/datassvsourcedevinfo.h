#pragma once

#include <cstdint>

// The complete row of the source table as one packed record, the form in which
// sources are created and full rows are read back. Every field but trans_type
// is the "dp_source" column of the same name; trans_type goes to the user's
// right to the source. Text fields are zero-terminated; readers clear the
// record before filling it.
#pragma pack(push, 1)
struct DataSSV_Source_DevInfo
{
    char id[128];
    int32_t dev_id;
    char name[64];
    uint16_t type;
    int32_t trans_type;
    char ip[20];
    int32_t port;
    char m_multicast_ip[20];
    int32_t m_multicast_port;
    char s_multicast_ip[20];
    int32_t s_multicast_port;
    char media_url[128];
    char sub_media_url[128];
    uint16_t width;
    uint16_t height;
    uint16_t sub_width;
    uint16_t sub_height;
    uint8_t encode_type;
    uint8_t fps;
    uint8_t b_bframe;
    uint8_t ref_frame;
    uint8_t b_audio;
    uint8_t audio_type;
    uint32_t audio_sample_rate;
    uint32_t audio_frame_cnt;
    uint8_t audio_width;
    uint8_t audio_mode;
    int32_t group_id;
    uint8_t b_server;
    char server_ip[20];
    int64_t sort;
    uint8_t reserved[4];
};
#pragma pack(pop)

static_assert(sizeof(DataSSV_Source_DevInfo) == 591, "the packed source record is 591 bytes");
