#pragma once

#include <QVector>

namespace SQLiteDB {

// One node that plays a wall's audio, with what "dp_output_id" knows of it.
struct WallAudioNodeInfo
{
    int wall_id;
    int output_id;       // the node's id in "dp_output_id"; 0 when not listed there
    char ip[20];
    char output_name[128]; // the node's name there; empty when not listed
};

// "dp_wall_audio_node": the nodes that play each wall's audio.
class WallAudioNodeTable
{
public:
    // The wall's audio nodes. 0 (also none); 8 prepare failure; 1.
    int getList(int wallId, QVector<WallAudioNodeInfo> &list);
    // Adds the record's ip as an audio node of its wall. 0; 4; 7; 1.
    int insertOne(const WallAudioNodeInfo *info);
    // 0; 5 when the delete fails; 7 null ip; 1.
    int deleteOne(int wallId, const char *ip);
    // Takes the node out of every wall. As deleteOne.
    int deleteByIP(const char *ip);
    // Whether the node already plays the audio of some wall or is the output
    // of some matrix.
    bool checkAudioIpBind(const char *ip);
};

} // namespace SQLiteDB
