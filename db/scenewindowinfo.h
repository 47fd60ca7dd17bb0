#pragma once

namespace SQLiteDB {

class ParamBinder;
class RowReader;

// One window saved with a scene.
struct SceneWindowInfo
{
    int id;
    int wall_id;
    int scene_id;
    char ip[20]; // the matrix output's address; empty for walls
    int user_id;
    int left;
    int top;
    int width;
    int height;
    int input_id;
    int level;
    char source_id[40];
    int source_type;
    char media_url[256];
    char sub_media_url[256];
    int stream_type;
    int has_audio;
    int protocol;
    int b_server;
    char server_ip[20];
    char m_multicast_ip[20]; // from "dp_source"
};

bool isValidRecord(const SceneWindowInfo &info);
void readRecord(const RowReader &row, SceneWindowInfo &info);
void bindRecord(ParamBinder &params, const SceneWindowInfo &info);

} // namespace SQLiteDB
