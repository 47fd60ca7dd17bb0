#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

// What a pop-up page and its frame decide without a widget: which element
// types a pop-up page builds, its size on the page that opens it, where it
// sits in its frame, which presses keep it open, and which page files a
// page button may open as a pop-up.
class PopPageRules
{
public:
    // The element-type codes a pop-up page builds, in code order. A pop-up
    // has no wall view, source list, video window, clock or outside control.
    static const QVector<int> &builtTypes();
    static bool builds(int code);

    // A pop-up page of w x h design units on a page of targetWidth x
    // targetHeight, against the 1920 x 1080 reference screen (multiplying
    // first, truncating).
    static QSize displaySize(int w, int h, int targetWidth, int targetHeight);

    // The pop-up page's geometry in a frame of the given size: centred, each
    // half truncated toward zero; a page larger than the frame starts at
    // negative coordinates and overflows on both sides.
    static QRect placeInFrame(const QSize &frame, const QSize &page);

    // A press at `pos` (frame coordinates) keeps the pop-up open when it
    // lies on the page, its last pixel column and row included.
    static bool keepsOpen(const QRect &page, const QPoint &pos);

    // The pop-up page file a page button names: a plain file name inside
    // `folder` (an absolute folder). Empty for a name with a folder part, an
    // absolute path, ".." or anything that leaves the folder.
    static QString pageFilePath(const QString &folder, const QString &target);

    // What an audio label shows for a handed-over audio state: the source's
    // name unless it is empty or "N/A", else its address.
    static QString audioStatusText(const QString &sourceName, const QString &sourceUrl);
};
