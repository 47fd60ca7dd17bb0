#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "wallnodes/splicinggridcontroller.h"

class CellFrame;
class QGridLayout;

namespace Ui {
class SplicingNode;
}

// The grid of one graphics-card splicing source: a binding cell per row and
// column, each holding at most one encoder whose picture makes up that part
// of the source. Binds an encoder dropped on a free cell, unbinds, highlights
// the row and column of a clicked cell, and sets and stores the sizes of
// whole columns and rows. Hosts call setSourceId once.
class SplicingNode : public QFrame
{
    Q_OBJECT
public:
    explicit SplicingNode(QWidget *parent = nullptr);
    ~SplicingNode() override;

    // Loads the source and its cells and builds the grid with selection
    // painting. A missing source, one of another type, or one whose rows or
    // columns are outside 1 to 99 builds no grid and tells the operator.
    void setSourceId(const QString &id);
    // Builds the cells from the cell list read last (again from scratch on
    // a second call); rows or columns outside 1 to 99 build none and tell
    // the operator. Returns the number of entries of the cell list.
    int initGrid(int rows, int cols, bool selectEnabled);
    // Gives the whole column the width and the whole row the height; with
    // `save` also stores every cell's rectangle, and when that fails the
    // sizes go back to what they were. A row or column outside the grid
    // changes nothing.
    void setCellSize(int row, int col, int width, int height, bool save);
    // Stores every cell's rectangle, derived row by row from the sizes, and
    // tells the operator whether it was kept.
    bool saveLayout();

    // Stores the binding of the first cell that shows the IP (a drop has put
    // it there) and tells the encoder; true when stored. A failed store
    // frees the cell again and tells the operator.
    bool bindNode(const QString &ip, const QString &name);
    // Takes the encoder out of every cell of the source (storage and
    // command); the cells on screen are the caller's. Always true.
    bool unbindNode(const QString &ip);
    // Frees every bound cell and unbinds its encoder; appends [IP, shown
    // text] per freed cell, row by row. False when no cell was bound.
    bool unbindAllNodes(QList<QStringList> *removed);
    void sendSpliceDisable(const QString &ip);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // Null outside the grid.
    CellFrame *cellAt(int row, int col) const;
    const SplicingGridController &grid() const { return m_grid; }

signals:
    void signalCellClick(int row, int col, int width, int height, QString ip);
    // An encoder was unbound with a cell's button; text is what the cell
    // showed.
    void unBindNode2(QString ip, QString text);

public slots:
    void onUnbindClicked();
    void onCellClicked(int row, int col);

private:
    void removeCells();
    void showNotice(const QString &text);

    Ui::SplicingNode *ui;
    QGridLayout *m_layout;
    SplicingGridController m_grid;
    QVector<CellFrame *> m_cells;
    int m_rows = 0;
    int m_cols = 0;
    bool m_selectEnabled = false;
};
