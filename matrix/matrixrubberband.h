#pragma once

#include <QPoint>
#include <QRect>

class QLabel;
class QWidget;

// The rectangle the operator draws over a matrix output's canvas to open a
// window: a translucent label above the windows that follows the pointer
// from a press away from every window, kept inside the canvas.
class MatrixRubberBand
{
public:
    // The label is a child of the canvas, hidden until drawn.
    explicit MatrixRubberBand(QWidget *canvas);

    QLabel *label() const { return m_label; }
    // A left press; one on a window draws nothing.
    void press(const QPoint &pos, bool onWindow);
    // False unless a press started a band.
    bool drag(const QPoint &pos);
    // Pressed away from the windows and dragged since.
    bool isDrawn() const { return m_drawing && m_moved; }
    const QRect &rect() const { return m_rect; }
    const QPoint &pressPoint() const { return m_pressPoint; }
    // Hidden, and the next band waits for a press.
    void finish();

private:
    QWidget *m_canvas;
    QLabel *m_label;
    bool m_drawing = false;
    bool m_moved = false;
    QPoint m_pressPoint;
    QRect m_rect{-1, -1, 0, 0};
};
