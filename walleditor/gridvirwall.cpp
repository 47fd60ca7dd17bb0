/*
 * Turns mouse input into selections and merges in a GridLayoutEditor and paints what that editor
 * holds. The selection is kept in widget pixels, so toView converts cells and marks for painting
 * and toGrid converts the dragged rectangle for merging. A press starts a selection, moves resize
 * it and the release merges, with m_pressed and m_moved telling a click from a drag.
 */
#include "walleditor/gridvirwall.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "app/utf8text.h"

GridVirWall::GridVirWall(QWidget *parent) : QFrame(parent), m_selectionLabel(new QLabel(this))
{
    QPalette palette = m_selectionLabel->palette();
    // Alpha 80 of 255 lets the cells show through the label during a drag.
    palette.setColor(QPalette::Window, QColor(0, 110, 255, 80));
    m_selectionLabel->setPalette(palette);
    m_selectionLabel->setAutoFillBackground(true);
    m_selectionLabel->hide();
}

GridVirWall::~GridVirWall() = default;

void GridVirWall::setRowCol(int rows, int cols, int tw, int th)
{
    m_editor.setRowCol(rows, cols, tw, th);
    update();
}

void GridVirWall::setGrid(const GridSettingData &grid, const std::vector<QRect> &cells,
                          const std::vector<MarkInfo> &marks)
{
    m_editor.setGrid(grid, cells, marks);
    update();
}

void GridVirWall::removeMarksInSelectedCell()
{
    if (m_editor.removeMarksInSelectedCell())
        update();
}

void GridVirWall::addMark(const MarkInfo &mark)
{
    m_editor.addMark(mark);
    update();
}

void GridVirWall::resizeEvent(QResizeEvent *event)
{
    qDebug() << "old:" << event->oldSize() << "; new:" << event->size();
    m_editor.setViewSize(event->size());
    update();
    QFrame::resizeEvent(event);
}

void GridVirWall::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressPos = event->pos();
    // A single pixel is enough to pick a cell, since painting fills the cells that overlap the
    // selection.
    m_editor.setSelection(QRect(event->pos(), QSize(1, 1)));
    update();
}

void GridVirWall::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_moved = true;
    const QPoint p = event->pos();
    // Taking the smaller coordinate as the corner allows a drag in any direction. In a widget 200
    // wide, a press at x 150 dragged to 260 gives w 110, cut to 50.
    const int x = std::max(0, std::min(p.x(), m_pressPos.x()));
    const int y = std::max(0, std::min(p.y(), m_pressPos.y()));
    int w = std::abs(p.x() - m_pressPos.x());
    int h = std::abs(p.y() - m_pressPos.y());
    w = std::min(w, width() - x);
    h = std::min(h, height() - y);
    const QRect selection(x, y, std::max(0, w), std::max(0, h));
    m_editor.setSelection(selection);
    m_selectionLabel->setGeometry(selection);
    m_selectionLabel->show();
    m_selectionLabel->raise();
    update();
}

void GridVirWall::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (m_pressed) {
        // Without a move the press was only a pick, so the cells stay as they are.
        if (m_moved)
            m_editor.merge(m_editor.toGrid(m_editor.selection()));
        m_selectionLabel->hide();
        m_pressed = false;
        m_moved = false;
    }
    update();
}

// Qt sends the second press of a double click here and not to mousePressEvent, so m_pressed stays
// false and the release that follows merges nothing.
void GridVirWall::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        qDebug() << "GridVirWall::mouseDoubleClickEvent " << event->pos();
}

void GridVirWall::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect selection = m_editor.selection();
    const bool picked = m_editor.hasSelection();
    for (const QRect &cell : m_editor.cells()) {
        const QRect view = m_editor.toView(cell);
        if (picked && GridLayoutEditor::overlaps(view, selection)) {
            painter.fillRect(view, QColor(0, 220, 241));
        } else {
            painter.setPen(QPen(QColor(200, 200, 200), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(view);
        }
    }
    painter.setFont(QApplication::font());
    for (const MarkInfo &mark : m_editor.marks()) {
        const QString text = fieldText(mark.text);
        if (text.isEmpty())
            continue;
        painter.setPen(QColor(fieldText(mark.fcolor)));
        const QRect anchor = m_editor.toView(QRect(mark.left, mark.top, 0, 0));
        // The text rectangle starts at the mark and is as large as the widget, so the edges of a
        // cell do not cut the text.
        painter.drawText(QRect(anchor.topLeft(), size()), text);
    }
}
