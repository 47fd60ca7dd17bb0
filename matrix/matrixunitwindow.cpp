/*
 * Handles dragging a window by mouse or by touch. A press records where the window and the pointer
 * were, moves shift the window by the distance from that press, and the end of the drag goes
 * through moveWindow, which puts the window back or asks for it to be closed. Both inputs share
 * the press fields, m_touchState (1 while dragging) and m_bGeometryChanged, which tells a real
 * move from a mere click or tap.
 */
#include "matrix/matrixunitwindow.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTouchEvent>

MatrixUnitWindow::MatrixUnitWindow(int winId, QString srcName, QString outputName, QWidget *parent)
    : UnitWindowBase(winId, srcName, parent, true, outputName)
{
    setObjectName(QStringLiteral("MatrixUnitWindow"));
}

MatrixUnitWindow::~MatrixUnitWindow()
{
    qDebug() << "MatrixUnitWindow::~MatrixUnitWindow() end";
}

void MatrixUnitWindow::setSelected(bool on)
{
    m_bSelected = on;
    m_selectLabel->setVisible(on);
}

void MatrixUnitWindow::normalMouseMove(QMouseEvent *event)
{
    if (!m_bPressed)
        return;
    // Measured from the press and not from the previous event, so rounding or skipped events add
    // no drift.
    move(m_pressFramePos + (event->globalPos() - m_pressGlobalPos));
    updateWinAttr();
    m_bGeometryChanged = true;
    m_touchState = 1;
}

void MatrixUnitWindow::normalMouseRelease(QMouseEvent *event)
{
    m_bPressed = false;
    QFrame::mouseReleaseEvent(event);
    if (!m_bGeometryChanged)
        return;
    // After false the object may already be destroyed, so no member may be touched.
    if (m_touchState == 1 && !moveWindow(event->globalPos().x(), event->globalPos().y()))
        return;
    m_bGeometryChanged = false;
    emit windowRectChange();
    m_touchState = 0;
}

bool MatrixUnitWindow::moveWindow(int globalX, int globalY)
{
    const int dx = globalX - m_pressGlobalPos.x();
    const int dy = globalY - m_pressGlobalPos.y();
    qDebug() << "m_toParentPos: " << m_toParentPos << " moveWindow " << m_pressFramePos + QPoint(dx, dy)
             << " geometry: " << geometry() << " m_parent->geometry: " << (m_parent ? m_parent->geometry() : QRect());
    // The pointer in the parent's coordinates. It decides, not the window's edge: in a parent 600
    // wide, a press at 550 released at 590 returns the window, released at 610 it asks to close.
    // Exactly 0 or 600 still counts as inside.
    const QPoint p = m_toParentPos + QPoint(dx, dy);
    const int parentWidth = m_parent ? m_parent->width() : 0;
    const int parentHeight = m_parent ? m_parent->height() : 0;
    if ((dx < 0 && p.x() < 0) || (dy < 0 && p.y() < 0) || (dx > 0 && p.x() > parentWidth)
        || (dy > 0 && p.y() > parentHeight)) {
        // The cell may destroy the window from its slot.
        QPointer<MatrixUnitWindow> self(this);
        emit signalClose();
        return !self.isNull();
    }
    move(m_rect.topLeft());
    updateWinAttr();
    return true;
}

bool MatrixUnitWindow::processNormalTouchBegin(QTouchEvent *event)
{
    const QPoint p = event->touchPoints().first().pos().toPoint();
    clearLastTwoPoints();
    m_touchState = 0;
    m_pressStartPoint = p;
    m_toParentPos = mapToParent(p);
    m_pressFramePos = pos();
    m_pressGlobalPos = mapToGlobal(p);
    qDebug() << "touch begin" << event->touchPoints().first().pos() << m_pressStartPoint << m_pressFramePos
             << m_pressGlobalPos;
    // Qt sends the updates and the end of a touch only to a widget that accepted its beginning.
    event->accept();
    emit signalWindowSelect();
    raise();
    countTap();
    return true;
}

void MatrixUnitWindow::processNormalTouchUpdate(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (points.size() == 1) {
        // In state 2 a single remaining finger must not start a drag.
        if (m_touchState == 2)
            clearLastTwoPoints();
        else
            processOnePointUpdate(points.first().pos().toPoint());
    } else if (points.size() != 2) {
        clearLastTwoPoints();
    }
}

void MatrixUnitWindow::processOnePointUpdate(const QPoint &point)
{
    if (m_touchState == 0) {
        qDebug() << "curPos: " << point << "m_pressStartPoint: " << m_pressStartPoint;
        // Crossing the threshold only changes the state; the window follows from the next update
        // on. With a distance of 10, an offset of (6, 4) is enough.
        if ((point - m_pressStartPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_touchState = 1;
            m_bGeometryChanged = false;
        }
    } else if (m_touchState == 1) {
        // The point is relative to the window, which itself moves, so distances are taken in
        // global coordinates.
        const QPoint global = mapToGlobal(point);
        qDebug() << "start point" << m_pressGlobalPos << ",update point" << global;
        move(m_pressFramePos + (global - m_pressGlobalPos));
        updateWinAttr();
        m_bGeometryChanged = true;
    }
    clearLastTwoPoints();
    qDebug() << "processOnePointUpdate end----->";
}

void MatrixUnitWindow::processNormalTouchEnd(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    qDebug() << "TouchEnd touch begin points:" << points.size();
    // A tap, or a drag that never moved the window, ends without a signal.
    if (m_touchState == 1 && m_bGeometryChanged && !points.isEmpty()) {
        const QPoint global = mapToGlobal(points.first().pos().toPoint());
        if (!moveWindow(global.x(), global.y()))
            return;
        m_bGeometryChanged = false;
        emit windowRectChange();
    }
    m_touchState = 0;
}
