/*
 * Tests a window rectangle against the node seams one axis at a time: check picks the size of the
 * played stream, leastPiece turns the minimum of source pixels into wall pixels, and fitAxis
 * shifts, cuts or refuses the edges. Rows are not looked at once the columns refuse. Far edges are
 * exclusive (x plus width), so a seam equal to an edge cuts nothing off.
 */
#include "walleditor/sourcesizecheck.h"

#include <algorithm>

#include "walleditor/wallcanvasgeometry.h"

namespace {

// Keeps the order of the lines, which matters because fitAxis acts on the first seam that matches.
QVector<int> seams(const QVector<QLine> &lines, bool horizontal)
{
    QVector<int> out;
    out.reserve(lines.size());
    for (const QLine &line : lines)
        out.append(horizontal ? line.y1() : line.x1());
    return out;
}

// Zero or less is not thin: the seam then lies on the window's edge or outside it and makes no
// piece.
bool thin(int piece, int least)
{
    return piece > 0 && piece < least;
}

// The step must not be zero; the constructor raises both steps to at least 1.
int alignDown(int v, int step)
{
    return v - v % step;
}

} // namespace

SourceSizeCheck::SourceSizeCheck(const QVector<QLine> &colLines, const QVector<QLine> &rowLines, int wallWidth,
                                 int wallHeight, int stepX, int stepY, int minWidth, int minHeight)
    : m_colSeams(seams(colLines, false)),
      m_rowSeams(seams(rowLines, true)),
      m_wallWidth(wallWidth),
      m_wallHeight(wallHeight),
      m_stepX(std::max(1, stepX)),
      m_stepY(std::max(1, stepY)),
      m_minWidth(minWidth),
      m_minHeight(minHeight)
{
}

SourceSizeCheck::SourceSizeCheck(const WallCanvasGeometry &geometry, int minWidth, int minHeight)
    : SourceSizeCheck(geometry.nodeColLines(), geometry.nodeRowLines(), geometry.wallWidth(), geometry.wallHeight(),
                      geometry.stepX(), geometry.stepY(), minWidth, minHeight)
{
}

// Multiplies in 64 bits so the product cannot overflow; sourceSize must be above zero. A result
// above the minimum goes up to the next step, even from an exact multiple: window 3840, source
// 1920, least 64 and step 8 give 128, then 136. A source that is not enlarged keeps 64.
int SourceSizeCheck::leastPiece(int windowSize, int sourceSize, int least, int step)
{
    const qint64 t = qint64(least) * windowSize / sourceSize;
    return t > least ? int(t - t % step + step) : least;
}

bool SourceSizeCheck::fitAxis(const QVector<int> &seams, int &nearEdge, int &farEdge, int extent, int least,
                              int mode)
{
    int &L = nearEdge;
    int &R = farEdge;
    const int size = R - L;
    switch (mode) {
    case Moving:
        // Only the first seam that leaves a sliver on either side counts.
        for (int X : seams) {
            // Sliver before the seam: the window slides forward at full size. With a seam at 1920
            // and a least piece of 64, 1900 to 2900 becomes 1920 to 2920. The inner loop then cuts
            // a sliver the shift left behind another seam.
            if (thin(X - L, least)) {
                L = X;
                R = X + size;
                for (int X2 : seams) {
                    if (thin(R - X2, least)) {
                        R = std::min(X2, extent);
                        break;
                    }
                }
                break;
            }
            // Sliver behind the seam: the window slides back, so 940 to 1940 becomes 920 to 1920.
            // It loses size only when the near edge would pass 0 or lands just before another
            // seam.
            if (thin(R - X, least)) {
                R = std::min(X, extent);
                L = std::max(R - size, 0);
                for (int X2 : seams) {
                    if (thin(X2 - L, least)) {
                        L = X2;
                        break;
                    }
                }
                break;
            }
        }
        return true;
    case Replacing:
        for (int X : seams) {
            if (thin(X - L, least) || thin(R - X, least))
                return false;
        }
        return true;
    // Opening and resizing shrink the window, each edge being cut at most once. With seams at 1920
    // and 3840 and a least piece of 64, 1900 to 3900 becomes 1920 to 3840.
    default: {
        bool nearDone = false;
        bool farDone = false;
        for (int X : seams) {
            if (!nearDone && thin(X - L, least)) {
                L = std::max(X, 0);
                nearDone = true;
            }
            if (!farDone && thin(R - X, least)) {
                R = std::min(X, extent);
                farDone = true;
            }
            if (mode == Resizing) {
                L = std::max(L, 0);
                R = std::min(R, extent);
            }
        }
        return true;
    }
    }
}

int SourceSizeCheck::check(const QRect &in, QRect *out, const SourceInfo &source, int mode) const
{
    const bool sub = source.stream_type == 1;
    const int sw = sub ? source.sub_width : source.width;
    const int sh = sub ? source.sub_height : source.height;
    int L = in.x();
    int T = in.y();
    int R = in.x() + in.width();
    int B = in.y() + in.height();

    int result = Fits;
    // A source without a size is refused before anything divides by it.
    if (sw <= 0 || sh <= 0) {
        result = NoSourceSize;
    } else if (in.width() > 0 && in.height() > 0) {
        // A source 352 pixels wide may fill at most 5280 wall pixels.
        if (qint64(sw) * kMaxEnlargement < in.width() || qint64(sh) * kMaxEnlargement < in.height()) {
            result = SourceTooSmall;
        } else {
            const int minW = leastPiece(in.width(), sw, m_minWidth, m_stepX);
            const int minH = leastPiece(in.height(), sh, m_minHeight, m_stepY);
            const bool across = fitAxis(m_colSeams, L, R, m_wallWidth, minW, mode);
            const bool down = across && fitAxis(m_rowSeams, T, B, m_wallHeight, minH, mode);
            if (!across || !down)
                result = PieceTooSmall;
        }
    }
    // The size is taken between aligned edges rather than aligned by itself: with a step of 8,
    // edges 13 and 107 become 8 and 104, a width of 96.
    if (out) {
        const int left = alignDown(L, m_stepX);
        const int top = alignDown(T, m_stepY);
        *out = QRect(left, top, alignDown(R, m_stepX) - left, alignDown(B, m_stepY) - top);
    }
    return result;
}
