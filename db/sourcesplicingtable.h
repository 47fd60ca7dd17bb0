#pragma once

#include <QList>

struct sqlite3;

#include "db/sourceinfo.h"

namespace SQLiteDB {

// One cell of a splicing source.
struct SplicingCellInfo
{
    char source_id[40];     // the splicing source
    char sub_source_id[40]; // the encoder source shown in the cell; empty for none
    char ip[20];            // that source's IP (read)
    int left;
    int top;
    int width;
    int height;
    int row;
    int col;
};

// "dp_source_splicing": the cells of the splicing sources (type 93), each
// filled by one encoder's picture.
class SourceSplicingTable
{
public:
    // Every write: 0 (also when no cell matched an update); 5 failed; 1;
    // 7 null id.
    // Adds a cell; a cell that exists gets a second row.
    int insertOne(const char *subSourceId, const char *sourceId, int row, int col, int left, int top, int width,
                  int height);
    int updateOne(int left, int top, int width, int height, const char *sourceId, int row, int col);
    int updateSubSource(const char *subSourceId, const char *sourceId, int row, int col);
    // updateSubSource for a cell that must exist: 6 when the source has no
    // such cell (nothing written).
    int setCellSubSource(const char *subSourceId, const char *sourceId, int row, int col);
    // The rectangles (left, top, width, height) of the cells, each found by
    // its source, row and column, all or nothing: 0; 6 a cell has no row or
    // a write failed (nothing written); 1; 7 an empty list.
    int updateCells(const QList<SplicingCellInfo> &cells);
    // Empties every cell of the splicing source that shows the encoder.
    int clearSubSource(const char *subSourceId, const char *sourceId);
    // Appends the cells of the splicing source by row, then column; empty
    // cells come with an empty ip. 0 (also when none); 8 prepare failure; 1; 7.
    int getList(const char *sourceId, QList<SplicingCellInfo> &list);
    // One record per cell of any splicing source whose encoder exists, in no
    // particular order. 0; 8; 1.
    int getSubSourceList(QList<SourceInfo> &list);

    // Inserts the cells (source, sub source, row, column and rectangle of
    // each) inside the caller's transaction: SQLITE_OK, or the SQLite error
    // of the first that failed (the caller rolls back).
    static int insertCells(sqlite3 *db, const QList<SplicingCellInfo> &cells);
};

} // namespace SQLiteDB
