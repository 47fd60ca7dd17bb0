#pragma once

#include <QApplication>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMap>
#include <QMimeData>
#include <QVariant>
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

// What a Qt item view puts in a drag of its items: one record (row, column,
// role data) per item in the item-model stream, under the item views'
// format "application/x-qabstractitemmodeldatalist".
inline QByteArray itemModelStream(const QList<QMap<int, QVariant>> &items)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    int row = 0;
    for (const QMap<int, QVariant> &roles : items)
        out << row++ << 0 << roles;
    return data;
}

inline QMimeData *itemModelMimeData(const QList<QMap<int, QVariant>> &items)
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), itemModelStream(items));
    return mime;
}
