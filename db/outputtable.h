#pragma once

#include <QVector>

namespace SQLiteDB {

// One known output device (a decoder or another node that drives screens).
struct OutputInfo
{
    char ip[20];
    char name[256];
    int id;
    int dev_type;
    int dev_model;
    int width;
    int height;
    int state;
    int hz;
};

// "dp_output_id": the known output devices, and which of them are still free
// for the wall and matrix binding dialogs. A device's ip is its key.
class OutputTable
{
public:
    // The readers append one record per device (stored order). 0 (also none);
    // 8 prepare failure; 1 no database.
    int getTableList(QVector<OutputInfo> &list);
    // Devices that are no cell's node, no matrix output and no audio node of
    // another wall: free for the cells of the wall.
    int getNoBindNodeList(int wallId, QVector<OutputInfo> &list);
    // Devices that are no wall's audio node, no matrix output and no cell's
    // node of another wall: free as audio nodes of the wall.
    int getNoBindAudioNodeList(int wallId, QVector<OutputInfo> &list);
    // The complement of getNoBindAudioNodeList.
    int getBindAudioNodeList(int wallId, QVector<OutputInfo> &list);
    // Devices used nowhere (no cell, audio node or matrix output).
    int getMatrixNoBindNodeList(QVector<OutputInfo> &list);
    // Devices used somewhere.
    int getMatrixBindNodeList(QVector<OutputInfo> &list);

    // Stores each device, replacing the rows that hold its ip or its id, all
    // or nothing: 0; 4 when a record could not be stored (none kept); 7 an
    // invalid record (nothing written); 1.
    int inserNodeList(const QVector<OutputInfo> &list);
    // 0; 5 delete failed; 7 null ip; 1.
    int deleteNode(const char *ip);
    // Renames the device with that ip; 0 also when there is none. 6 update
    // failed; 7 null argument; 1.
    int updateNodeNameByIP(const char *ip, const char *name);
};

} // namespace SQLiteDB
