#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// Delivers a drag that enters `target` at `pos` and drops there, through the
// application as a window system would (a real drag needs one). Returns the
// action the target accepted, or Qt::IgnoreAction when it refused the drop.
// For item views pass the viewport.
inline Qt::DropAction simulateDrop(QWidget *target, const QPoint &pos, const QMimeData *data,
                                   Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction,
                                   Qt::DropAction proposed = Qt::MoveAction)
{
    QDragEnterEvent enter(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(proposed);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(proposed);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(proposed);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}
