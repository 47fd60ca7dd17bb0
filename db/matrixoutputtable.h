#pragma once

#include <QVector>

struct sqlite3;

namespace SQLiteDB {

// One output bound to a matrix, read with what "dp_output_id" knows of its
// device (id, name, size, model, state, rate: 0 or empty when not listed).
struct MatrixOutputInfo
{
    int id;      // the device's id in "dp_output_id"
    int wall_id; // the matrix
    int channel;
    char ip[20];
    char name[64];
    int sort;
    char grid_mode_name[64];
    int grid_standard;
    int grid_row;
    int grid_col;
    int grid_mode;
    int width;
    int height;
    int grid_tw;
    int grid_th;
    int audio_mode;
    int protocol;
    int open_protocol;
    int rotation;
    char pic_path[128];
    char client_pic_path[128];
    int dev_model;
    int state;
    int hz;
    int free_open_mode;
    int overlay_mode;
    int kvm_mode;
};

// "dp_matrix_outputs": the outputs bound to the matrices. An address is bound
// to at most one matrix, so several operations go by address alone.
class MatrixOutputTable
{
public:
    // Binds the output and creates its live audio state (window -1, volume
    // 100). 0; 4 the address is bound already or a write failed (nothing
    // kept); 7 null or invalid record; 1.
    int bindOne(const MatrixOutputInfo *info);
    // The matrix's outputs; appended. 0 (also none); 8; 1.
    int getList(int matrixId, QVector<MatrixOutputInfo> &list);
    // The output with that address on the matrix, or on any matrix. 0 found;
    // 8 not found or prepare failure; 7 null argument; 1.
    int getOne(int matrixId, const char *ip, MatrixOutputInfo *info);
    int getOne(const char *ip, MatrixOutputInfo *info);
    // Each writes columns of the output's row (a missing row is no error):
    // 0; 6 update failed; 7 null text; 1.
    int updateAudioMode(int matrixId, const char *ip, int audioMode);
    int updateKvmMode(int matrixId, const char *ip, int kvmMode);
    int updatePic(int matrixId, const char *ip, const char *picPath, const char *clientPicPath);
    int deletePic(int matrixId, const char *ip);
    // Sets the split-layout columns of the output with that address. 0; 4; 7; 1.
    int updateGrid(const char *ip, int gridStandard, int gridMode, int gridRow, int gridCol, int gridTw, int gridTh);
    // Unbinds the address: its rows in the output, grid, window, scene-window,
    // audio-state, scene-audio-state and subtitle tables go. Its device row
    // stays. 0; 4 the binding could not be deleted (nothing kept) or not
    // committed; 7; 1.
    int deleteNode(const char *ip);
    // On an open handle: whether the address is bound to some matrix.
    static bool checkIpExist(sqlite3 *db, const char *ip);
};

} // namespace SQLiteDB
