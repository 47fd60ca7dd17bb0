#pragma once

#include <QRect>
#include <QString>

// A node a window touches: the node's wall rectangle and its cell key.
struct CellRect
{
    QRect rect;
    QString key;
};
