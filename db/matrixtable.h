#pragma once

#include <QVector>

struct sqlite3;

namespace SQLiteDB {

// One matrix: a wall made of independent output devices.
struct MatrixInfo
{
    int id;
    char name[64];
    int sort;
    int row;
    int col;
    int place_id;
    int audio_mode;
    int protocol;
};

// "dp_matrix", with the cascade that deletes a matrix from every matrix
// table. In the child tables the matrix id is the column `wall_id`. Readers
// fill every field of MatrixInfo.
class MatrixTable
{
public:
    // Every matrix. 0 (also none); 8 prepare failure; 1.
    int getAll(QVector<MatrixInfo> &list);
    // The matrices of a place that a user may see. 0 at least one; 8 none or
    // prepare failure; 1.
    int getList(int placeId, QVector<MatrixInfo> &list, int userId);
    // 0 and the record filled; 8 (record untouched) absent or prepare
    // failure; 7 null record; 1.
    int getOne(int matrixId, MatrixInfo *info);
    // Creates the matrix or replaces the one with its id, and links the user
    // "admin" to it (other users' links stay). All or nothing: 0; 4; 7; 1.
    int insertOne(const MatrixInfo *info);
    // Writes name, rows, columns and audio mode. 0; 4; 7; 1.
    int updateOne(const MatrixInfo *info);
    // Writes name, rows, columns, audio mode and protocol, and the protocol
    // of the rows updateProtocol reaches, all or nothing. 0; 4; 7; 1.
    int updateWithProtocol(const MatrixInfo *info);
    // 0; 4; 1.
    int updateRowCol(int matrixId, int row, int col);
    int updatePlace(int matrixId, int placeId);
    // Sets the protocol of the matrix and of its window, audio-state, scene
    // and layout rows (its outputs keep theirs). 0; 4 when the matrix's row
    // could not be written or nothing could be committed; 1.
    int updateProtocol(int matrixId, int protocol);
    // Deletes the matrix with its user links, scenes, windows, outputs, grids,
    // audio states, layouts, plans and subtitles. Hidden-window copies and
    // banner labels stay. 0; 4 when the matrix's own row could not be deleted
    // or nothing could be committed; 1.
    int deleteOne(int matrixId);
    // 0 when some matrix belongs to the place; 8 otherwise; 1.
    int checkPlaceBind(int placeId);
    // On an open handle: whether the matrix exists.
    static bool checkExist(sqlite3 *db, int matrixId);
};

} // namespace SQLiteDB
