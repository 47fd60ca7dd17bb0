#pragma once

#include <QLine>
#include <QRect>
#include <QVector>

#include "db/sourceinfo.h"

class WallCanvasGeometry;

// Whether a source is large enough for a window rectangle on a wall of
// several nodes: the window may be at most kMaxEnlargement times its source,
// and the piece of the window on each node must show at least the least
// number of source pixels (64) across and down. A rectangle that leaves a
// thinner piece on some node is adjusted by the mode (opening cuts the
// sliver off, moving shifts the window off the seam, resizing cuts within
// the wall) or refused (replacing the source). The result rectangle is
// aligned down to the step.
class SourceSizeCheck
{
public:
    enum Mode { Opening = 0, Moving = 1, Resizing = 2, Replacing = 3 };
    enum Result {
        Fits = 0,
        // The source (the stream the window plays) has no size.
        NoSourceSize = 1,
        SourceTooSmall = 2,
        // Replacing the source would leave a piece that shows too little.
        PieceTooSmall = 3,
    };
    static constexpr int kMaxEnlargement = 15;
    static constexpr int kLeastSourcePixels = 64;

    SourceSizeCheck(const QVector<QLine> &colLines, const QVector<QLine> &rowLines, int wallWidth, int wallHeight,
                    int stepX, int stepY, int minWidth = kLeastSourcePixels, int minHeight = kLeastSourcePixels);
    explicit SourceSizeCheck(const WallCanvasGeometry &geometry, int minWidth = kLeastSourcePixels,
                             int minHeight = kLeastSourcePixels);

    // The stream the source plays by its stream flag decides its size. The
    // adjusted rectangle goes to `out` (when given) whatever the result. An
    // empty rectangle is left to the caller's own emptiness check.
    int check(const QRect &in, QRect *out, const SourceInfo &source, int mode) const;

private:
    // One axis: the window's near and far edges against the seams; false
    // when replacing would leave a thin piece.
    static bool fitAxis(const QVector<int> &seams, int &nearEdge, int &farEdge, int extent, int least, int mode);
    // The least piece in wall pixels that shows `least` source pixels.
    static int leastPiece(int windowSize, int sourceSize, int least, int step);

    QVector<int> m_colSeams;
    QVector<int> m_rowSeams;
    int m_wallWidth;
    int m_wallHeight;
    int m_stepX;
    int m_stepY;
    int m_minWidth;
    int m_minHeight;
};
