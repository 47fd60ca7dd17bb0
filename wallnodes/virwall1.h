#pragma once

#include <QString>

#include "wallnodes/wallpreviewframe.h"

class CellFrame;
class QGridLayout;

namespace Ui {
class VirWall1;
}

// The preview of a regular splicing wall: its rows x cols screens as a grid of
// binding cells, each labelled with its position, its size in wall pixels and
// the node bound to it. It binds and unbinds nodes, resizes whole rows and
// columns and saves the layout, storing what changed in the wall tables and
// telling the nodes with the wall push. Hosts call setWallId, then initWall.
class VirWall1 : public WallPreviewFrame
{
    Q_OBJECT
public:
    // Grids larger than this are no wall of ours (the wall dialogs admit 99).
    static constexpr int kMaxSide = 99;

    explicit VirWall1(QWidget *parent = nullptr);
    ~VirWall1() override;

    // Reads the wall record (all zero when that fails) and its node list.
    void setWallId(int wallId);
    // Builds the cells from the node list read last (unitW and unitH are not
    // used: each cell's own sizes come from its node). Rows or columns
    // outside 1 to kMaxSide build no cells and tell the operator. Returns the
    // number of entries in the node list.
    int initWall(int rows, int cols, int unitW, int unitH, bool selectEnabled);
    // Gives the whole column the width and the whole row the height, in
    // memory only; a row or column outside the grid changes nothing.
    void setCellSize(int row, int col, int width, int height, int unitW, int unitH);
    // Stores every cell's rectangle and the wall's size, then pushes the
    // wall to every bound cell, row by row. True when stored and pushed.
    bool saveLayout();

    // The wall push to one node at (row, col); the wall id sent is the one of
    // the record read last, whatever wallId says.
    bool pushWall(const QString &ip, int wallId, int row, int col);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // Null outside the grid.
    CellFrame *cellAt(int row, int col) const;

signals:
    void signalCellClick(int row, int col, int width, int height, int unitW, int unitH, QString ip);

public slots:
    void onCellClicked(int row, int col);

protected:
    bool storeBinding(const CellFrame *cell, const QString &ip) override;
    bool pushBoundCell(const CellFrame *cell) override;

private:
    void removeCells();

    Ui::VirWall1 *ui;
    QGridLayout *m_grid;
    int m_rows = 0;
    int m_cols = 0;
};
