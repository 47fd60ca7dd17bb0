#pragma once

#include <QRect>
#include <QString>
#include <QVector>

#include "db/windowinfo.h"

// What bringing a canvas's windows up to the wall's stored windows (after a
// scene call) changes, apart from any widget: a window that stays is moved,
// given another source or restacked only where its row differs, so it is
// never made again and its preview keeps running; rows without a window
// are created, windows without a row removed.
class SceneRefreshPlan
{
public:
    // A window on the canvas, in the canvas's list order.
    struct Shown
    {
        int id = 0;
        QRect wallRect;
        QString sourceId;
        int stream = 0;
        int level = 0;
    };
    // One row that names a shown window (the first with its id).
    struct Change
    {
        int shown = -1; // index among the shown windows
        int row = -1;   // index among the rows
        bool moved = false;
        bool sourceChanged = false;
        bool levelChanged = false;
    };

    static SceneRefreshPlan compute(const QVector<Shown> &shown, const QVector<SQLiteDB::WindowInfo> &rows);

    static QRect rectOf(const SQLiteDB::WindowInfo &row)
    {
        return QRect(row.left, row.top, row.width, row.height);
    }

    // Rows naming shown windows, in row order, only those that change.
    QVector<Change> changes;
    // Rows without a window, in row order.
    QVector<int> toCreate;
    // Shown windows that no row names, in list order.
    QVector<int> toRemove;
    // The level from which windows are raised again, when some level changed
    // (the new level of the first changed row).
    bool restack = false;
    int restackLevel = 0;
};
