#pragma once

#include <QImage>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

#include "db/wallnodetable.h"
#include "db/walltable.h"

// One node's piece of a wall's background picture.
struct WallTile
{
    int row = 0;
    int col = 0;
    QString ip;
    // The piece of the picture, in its own pixels.
    QRect cut;
    // The node's cell: the piece is scaled to exactly this size.
    QSize cell;
    // The size of the saved picture: the cell, or the wall's unit size when
    // the cell is smaller and the wall has no timing of its own.
    QSize canvas;
};

// Cuts a wall's background picture into one piece per node, as the nodes'
// cells divide the wall: a cell's place on the wall comes from the widths of
// the columns and the heights of the rows before it, found by walking the
// nodes in row, column order. No widget code; the planning takes no picture,
// only its size, so it can be checked (and fuzzed) on stored values alone.
class WallTilePlanner
{
public:
    // Cells larger than this on a side are refused: a stored size that
    // would make a picture of gigabytes.
    static constexpr int kMaxCellSide = 16384;

    // The pieces for the nodes with a valid IPv4 address. Nodes whose row or
    // column has no known offset, or whose cell or cut is empty or outside
    // the picture, get no piece and are counted in *skipped. False, nothing
    // planned, when the wall's ledw or ledh is not above 0 or the picture has
    // no size.
    static bool plan(const SQLiteDB::WallInfo &wall, const QVector<SQLiteDB::WallNodeInfo> &nodes,
                     const QSize &picture, QVector<WallTile> *tiles, int *skipped, QString *error = nullptr);

    // The saved picture of one piece: the cut scaled to the cell (aspect
    // ratio ignored, fast transformation), on a black canvas of the unit
    // size when the canvas is larger than the cell.
    static QImage render(const QImage &picture, const WallTile &tile);

    // "wall_bk_<wall>_<row>_<col>_.jpg"
    static QString fileName(int wallId, int row, int col);

    // Renders every piece of the picture and saves it as JPEG (default
    // quality) in `folder`, made when missing. The files written, in the
    // order of the pieces, go to *written (with the piece's index); the
    // pieces that could not be written are counted in *failed.
    static void saveTiles(const QImage &picture, int wallId, const QVector<WallTile> &tiles, const QString &folder,
                          QVector<QPair<int, QString>> *written, int *failed);
};
