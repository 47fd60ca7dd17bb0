#pragma once

#include <QByteArray>
#include <QVector>

struct sqlite3;

namespace SQLiteDB {

// One row of "dp_wall": a wall (screen group) of display cells.
struct WallInfo
{
    int id;
    char name[256];
    int sort;
    int screen_type;
    int layout_split_mode;
    int rows;
    int cols;
    int unitw;
    int unith;
    int hz;
    int ledw;
    int ledh;
    int timing;
    int place_id;
    int grid_standard;
    int grid_row;
    int grid_col;
    int grid_mode;
    int grid_tw;
    int grid_th;
    int audio_mode;
    int node_type;
    int protocol;
    int node_r_level;
    int open_protocol;
    int rotation;
    int pic_mode;
    char pic_path[128];
    char client_pic_path[128];
    int free_open_mode;
    int overlay_mode;
    int kvm_mode;
    int edge_left;
    int edge_top;
    int edge_right;
    int edge_bottom;
};

// "dp_wall" with the cascades that create a wall with its cells, default
// audio states and administrator link, and delete it with everything that
// hangs on it. Readers fill every field of WallInfo.
class WallTable
{
public:
    // Every wall, in stored order. 0 at least one; 8 none or prepare failure; 1 no database.
    int getAll(QVector<WallInfo> &list);
    // The walls of a place that a user may see, by sort then id. As getAll.
    int getList(int placeId, QVector<WallInfo> &list, int userId);
    // 0 and the record filled when the wall exists; 8 (record untouched)
    // otherwise; 7 null record; 1.
    int getOne(int wallId, WallInfo *info);
    // Creates the wall or replaces the one with its id: its row, its cells
    // (the grid of rows x cols, replacing any earlier ones), one default live
    // and one default layout audio state, and the link of the user "admin"
    // (other users' links stay). All or nothing: 0; 4 when a step failed
    // (nothing kept); 7 null or invalid record; 1.
    int insertOne(const WallInfo *info);
    // Deletes the wall and its rows in the user link, scene, window, cell,
    // audio, grid, picture, plan, layout and subtitle tables. Banner labels
    // stay. 0; 4 when the wall's own row could not be deleted or the deletions
    // could not be committed (nothing kept); 1.
    int deleteOne(int wallId);

    // Each writes columns of the wall's row: 0; 4 when the statement fails;
    // 7 null text; 1.
    int deletePic(int wallId);
    int updatePic(int wallId, const char *picPath, const char *clientPicPath);
    int updateAudioMode(int wallId, int audioMode);
    int updateEdge(int wallId, int left, int top, int right, int bottom);
    int updateFreeOpenMode(int wallId, int mode);
    int updateGrid(int wallId, int gridStandard, int gridMode, int gridRow, int gridCol, int gridTw, int gridTh);
    int updateKvmMode(int wallId, int mode);
    int updateWallName(int wallId, const QByteArray &name);
    int updateNodeRLevel(int wallId, int level);
    int updateOverlayMode(int wallId, int mode);
    int updatePlace(int wallId, int placeId);
    int updateRowCol(int wallId, int rows, int cols);
    int updateSort(int wallId, int sort);
    int updateLedSize(int wallId, int ledw, int ledh);
    // Sets the protocol of the wall and of its window, audio-state, scene and
    // layout rows. 0; 4 when the wall's row could not be written or it could
    // not be committed (nothing kept); 1.
    int updateProtocol(int wallId, int protocol);

    // 0 when some wall belongs to the place, else 8; 1.
    int checkPlaceBind(int placeId);
    // On an open handle: whether the wall exists.
    static bool checkExist(sqlite3 *db, int wallId);
};

} // namespace SQLiteDB
