#pragma once

#include <QFrame>
#include <QPoint>

#include "walleditor/gridlayouteditor.h"

class QLabel;

// The virtual wall of the grid layout manager: paints the layout's cells
// (the picked ones filled) and its marks, picks a cell with a click and
// merges the cells a drag covers.
class GridVirWall : public QFrame
{
    Q_OBJECT
public:
    explicit GridVirWall(QWidget *parent = nullptr);
    ~GridVirWall() override;

    void setRowCol(int rows, int cols, int tw, int th);
    void setGrid(const GridSettingData &grid, const std::vector<QRect> &cells, const std::vector<MarkInfo> &marks);
    bool getSelectedCell(QRect *out) const { return m_editor.getSelectedCell(out); }
    bool getMarkInSelectedCell(MarkInfo *out) const { return m_editor.getMarkInSelectedCell(out); }
    void removeMarksInSelectedCell();
    void addMark(const MarkInfo &mark);

    const GridLayoutEditor &editor() const { return m_editor; }
    const GridSettingData &grid() const { return m_editor.grid(); }
    const std::vector<QRect> &cells() const { return m_editor.cells(); }
    const std::vector<MarkInfo> &marks() const { return m_editor.marks(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    GridLayoutEditor m_editor;
    bool m_pressed = false;
    bool m_moved = false;
    QLabel *m_selectionLabel;
    QPoint m_pressPos;
};
