#pragma once

#include <QRect>
#include <QString>

#include "wallnodes/wallpreviewframe.h"

class CellFrame;

namespace Ui {
class VirWall2;
}

// The preview of an irregular wall: its screens are free rectangles in the
// wall's pixel space, each one binding cell placed at its rectangle scaled
// into the frame. Every node sits in row 0 with its index in the cell list as
// its column. Besides binding and unbinding nodes it adds, moves, resizes and
// removes rectangles, storing each change at once, and sends the stored
// layout to the nodes. Hosts call setWallId once.
class VirWall2 : public WallPreviewFrame
{
    Q_OBJECT
public:
    explicit VirWall2(QWidget *parent = nullptr);
    ~VirWall2() override;

    // Reads the wall record and its node list and builds one cell per node.
    // A wall without a width or height in pixels gets no cells.
    void setWallId(int wallId);
    // Passed to every cell, also to cells made later.
    void setSelectEnabled(bool enabled);

    enum class CellEdit {
        Done,      // stored and shown (or, for a modify, nothing selected)
        Refused,   // the rectangle does not fit; nothing changed
        NotStored, // the database refused it; nothing shown
    };

    // Adds a free cell (modify false) or gives the selected cell (modify
    // true) the rectangle and unit size, storing it first and showing it only
    // once stored. Refused when the rectangle is: a corner outside the wall,
    // a size below 1, an edge past the wall's width or height, or an overlap
    // with another cell (sharing an edge is none). A modify without a
    // selected cell changes nothing and is Done.
    CellEdit setCellRect(bool modify, int left, int top, int width, int height, int unitW, int unitH);
    // Removes the selected cell and renumbers the rest in the database, and
    // only then tells and unbinds its node and takes it off the canvas.
    // False when the database refused (nothing changed); without a selected
    // cell nothing changes and the result is true.
    bool deleteSelectedCell();
    // Reads the wall and its nodes again and pushes the layout to every
    // bound node, in list order. False when some push could not be sent.
    bool applyLayout();

    // The wall push to one node; the rectangle is taken from the node list.
    bool pushWall(const QString &ip, int wallId, int row, int col, int left, int top, int width, int height);

    // A rectangle in wall pixels in frame pixels; empty for a wall without a
    // width or height.
    QRect toFrameRect(const QRect &wallRect) const;

    int cellCount() const { return m_cells.size(); }
    // In list order; null outside it.
    CellFrame *cellAt(int index) const { return m_cells.value(index); }

signals:
    void signalCellClick(int left, int top, int width, int height, int unitW, int unitH, QString ip);

public slots:
    // The arguments (a cell's row and column) mean nothing on this canvas.
    void onCellClicked(int row, int col);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool storeBinding(const CellFrame *cell, const QString &ip) override;
    bool pushBoundCell(const CellFrame *cell) override;

private:
    bool hasCanvas() const;
    QRect frameRect(qint64 left, qint64 top, qint64 width, qint64 height) const;
    CellFrame *addCanvasCell(int left, int top, int width, int height, int unitW, int unitH);
    void placeCell(CellFrame *cell, int left, int top, int width, int height, int unitW, int unitH);
    // Whether the rectangle may stand beside every cell but `except`.
    bool refuses(int left, int top, int width, int height, const CellFrame *except, bool adding) const;
    CellFrame *selectedCell() const;

    Ui::VirWall2 *ui;
};
