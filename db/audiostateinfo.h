#pragma once

namespace SQLiteDB {

class ParamBinder;
class RowReader;

// The audio output of a wall or of a matrix output: which window's source is
// heard, with what volume, mute and delay. Also the saved form of a scene.
struct AudioStateInfo
{
    int wall_id;  // the wall, or the matrix
    int win_id;   // -1: no window
    int volume;
    int mute;
    int delay;
    int scene_id; // saved scene states only
    int valid;    // not stored; set by the readers that say so
    int status;   // 1 while audio plays
    int source_type; // not stored; the type of the source heard, set by whoever fills the record
    char ip[20];  // the audio output node
    char source_id[40];
    char source_url[256];
    int protocol;
    int b_server;
    char server_ip[20];
    char m_multicast_ip[20];  // from "dp_source"
    char source_name[256];    // from "dp_source"
};

bool isValidRecord(const AudioStateInfo &info);
// Clears the record, then fills the fields from the like-named columns
// ("name" for source_name).
void readRecord(const RowReader &row, AudioStateInfo &info);
// Binds the stored fields to the like-named parameters (":wall_id", ...).
void bindRecord(ParamBinder &params, const AudioStateInfo &info);

} // namespace SQLiteDB
