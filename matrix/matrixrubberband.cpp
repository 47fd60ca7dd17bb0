/*
 * Keeps the band's label and rectangle in step with the pointer. The calls run press, drag,
 * finish: the press fixes one corner, each drag computes the rectangle anew from it, and finish
 * clears both flags while the last rectangle stays readable.
 */
#include "matrix/matrixrubberband.h"

#include <QBrush>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace {
const QColor kRubberBandColour(0, 110, 255, 80);
} // namespace

MatrixRubberBand::MatrixRubberBand(QWidget *canvas) : m_canvas(canvas), m_label(new QLabel(canvas))
{
    QPalette palette = m_label->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(kRubberBandColour));
    m_label->setPalette(palette);
    // A label paints its Window brush only with this on; without it the band would be invisible.
    m_label->setAutoFillBackground(true);
    m_label->hide();
}

void MatrixRubberBand::press(const QPoint &pos, bool onWindow)
{
    m_pressPoint = pos;
    m_drawing = !onWindow;
    // Only the corner moves; the size is still the former band's until the first drag.
    m_rect.moveTopLeft(pos);
}

bool MatrixRubberBand::drag(const QPoint &pos)
{
    if (!m_drawing)
        return false;
    m_moved = true;
    const int left = qMin(pos.x(), m_pressPoint.x());
    const int top = qMin(pos.y(), m_pressPoint.y());
    int w = qAbs(pos.x() - m_pressPoint.x());
    int h = qAbs(pos.y() - m_pressPoint.y());
    if (left + w > m_canvas->width())
        w = m_canvas->width() - left;
    if (top + h > m_canvas->height())
        h = m_canvas->height() - top;
    m_rect = QRect(left, top, w, h);
    m_label->show();
    m_label->raise();
    m_label->setGeometry(m_rect);
    return true;
}

void MatrixRubberBand::finish()
{
    m_label->hide();
    m_drawing = false;
    m_moved = false;
}
