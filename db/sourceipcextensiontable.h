#pragma once

namespace SQLiteDB {

// The ONVIF service addresses of one network camera source.
struct SourceIpcExtensionInfo
{
    char id[40];
    char web_svc[512];   // device web service
    char media_svc[256];
    char ptz_url[256];
    char image_url[256]; // imaging service
};

// "dp_source_ipc_extension": per camera source id, its service addresses,
// written and read by the camera client. Rows go with the source.
class SourceIpcExtensionTable
{
public:
    // Replaces the source's row whole. 0; 4 failed (the row that was there
    // stays); 1; 7 null record or a text without its terminating zero.
    int add(const SourceIpcExtensionInfo *info);
    // Fills the record when the source has a row, else leaves it alone. 0; 8
    // not found or prepare failure; 1; 7.
    int getOne(const char *id, SourceIpcExtensionInfo *info);
};

} // namespace SQLiteDB
