#pragma once

namespace SQLiteDB {

class ParamBinder;
class RowReader;

// One window on a wall or on a matrix output, as read or written by the
// window, layout-window and hidden-window tables.
struct WindowInfo
{
    int id;
    int wall_id;    // the wall, or the matrix
    int flag;       // not stored; the Modify operations set it to 0 when the window exists
    int user_id;
    int left;
    int top;
    int width;
    int height;
    int input_id;
    int level;      // stacking order, lowest first
    char ip[16];    // the matrix output's address; empty for walls
    char source_id[40];
    int source_type;
    char media_url[256];
    char sub_media_url[256];
    int stream_type;
    int has_audio;
    int protocol;
    int b_server;
    char server_ip[20];
    char m_multicast_ip[20]; // the source's multicast address, read from "dp_source"
};

// Every text field terminated.
bool isValidRecord(const WindowInfo &info);
// Fills the fields from the like-named columns of the row (m_multicast_ip
// too); the record is cleared first.
void readRecord(const RowReader &row, WindowInfo &info);
// Binds the fields to the like-named parameters (":id", ":wall_id", ...).
void bindRecord(ParamBinder &params, const WindowInfo &info);

} // namespace SQLiteDB
