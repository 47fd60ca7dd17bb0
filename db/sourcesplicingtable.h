#pragma once

#include <QList>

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
    // Empties every cell of the splicing source that shows the encoder.
    int clearSubSource(const char *subSourceId, const char *sourceId);
    // Appends the cells of the splicing source by row, then column; empty
    // cells come with an empty ip. 0 (also when none); 8 prepare failure; 1; 7.
    int getList(const char *sourceId, QList<SplicingCellInfo> &list);
    // One record per cell of any splicing source whose encoder exists, in no
    // particular order. 0; 8; 1.
    int getSubSourceList(QList<SourceInfo> &list);
};

} // namespace SQLiteDB
