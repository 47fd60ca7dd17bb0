#pragma once

#include <QRect>
#include <QString>

// One decoder node of a wall as the canvas lays it out: where it sits in the
// wall's pixel space and on the canvas. Rebuilt on every resize.
struct ScreenCellInfo
{
    int reserved0 = 0;
    char ip[20] = {};
    int reserved1 = 0;
    int row = 0;
    int col = 0;
    // In wall coordinates.
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    // In canvas pixels.
    int canvasLeft = 0;
    int canvasTop = 0;
    int canvasWidth = 0;
    int canvasHeight = 0;

    QRect wallRect() const { return QRect(left, top, width, height); }
    QRect canvasRect() const { return QRect(canvasLeft, canvasTop, canvasWidth, canvasHeight); }
    // The node's row and column in decimal joined by "_": the key of its load.
    static QString cellKey(int row, int col) { return QString::number(row) + QLatin1Char('_') + QString::number(col); }
    QString cellKey() const { return cellKey(row, col); }
};
