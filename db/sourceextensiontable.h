#pragma once

namespace SQLiteDB {

// The extended-screen settings of one source.
struct SourceExtensionInfo
{
    char id[40];
    int rel_pos_x;  // position in the extended screen
    int rel_pos_y;
    int rel_mode;   // positioning mode remembered by the KVM control
    char rel_ip[20]; // the computer associated with the source
};

// "dp_source_extension": per source id, its extended-screen position, the
// associated computer's IP and the KVM positioning mode. Rows go with the
// source (SourceTable's deletions).
class SourceExtensionTable
{
public:
    // Writes the two coordinates, creating the row when the source has none;
    // the other columns stay. 0; 8 the test failed to prepare; 4 write
    // failed; 1; 7 null record or a text without its terminating zero.
    int add(const SourceExtensionInfo *info);
    // The same for the computer IP only.
    int addIp(const SourceExtensionInfo *info);
    // Sets the mode of an existing row (none is created). 0; 6 failed; 1; 7
    // null id.
    int updateSourceExtensionRelModeInfo(const char *id, int mode);
    // Fills the record when the source has a row, else leaves it alone. 0; 8
    // not found or prepare failure; 1; 7.
    int getOne(const char *id, SourceExtensionInfo *info);
};

} // namespace SQLiteDB
