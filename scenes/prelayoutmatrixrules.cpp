/*
 * Decides whether a window may be opened, given another source or moved on one output, and what
 * that costs of the decoding budget. The functions keep no state: the caller passes in its windows
 * and the budget used, gets back a verdict with the new figures, and applies them itself. A
 * refused plan still carries the old budget figure, so the figure stays correct either way.
 * Rectangles are in output pixels and cost sums are 64-bit.
 */
#include "scenes/prelayoutmatrixrules.h"

namespace {

int floorStep(int value)
{
    // The remainder takes the sign of the value, so rounding goes towards zero: 7 becomes 6, and
    // -1 becomes 0. A window pushed one pixel past the left edge is thus pulled back to the edge.
    return value - value % PreLayoutMatrixRules::kStep;
}

} // namespace

bool PreLayoutMatrixRules::overlaps(const QRect &a, const QRect &b)
{
    const qint64 right = qMax(qint64(a.x()) + a.width(), qint64(b.x()) + b.width());
    const qint64 left = qMin(a.x(), b.x());
    const qint64 bottom = qMax(qint64(a.y()) + a.height(), qint64(b.y()) + b.height());
    const qint64 top = qMin(a.y(), b.y());
    // Two rectangles overlap when their summed sides exceed the span that covers both, in each
    // direction. With widths of 100 at x 0 and x 100 the span is 200 and the sum 200, so they
    // merely touch; at x 98 the span is 198 and they overlap. The 64-bit sums keep large
    // coordinates from overflowing.
    return qint64(a.width()) + b.width() > right - left && qint64(a.height()) + b.height() > bottom - top;
}

qint64 PreLayoutMatrixRules::usage(const QVector<Window> &windows)
{
    qint64 used = 0;
    for (const Window &w : windows)
        used += cost(w.source);
    return used;
}

int PreLayoutMatrixRules::nextId(const QVector<Window> &windows)
{
    // Ends after at most one more try than there are windows. Ids 0, 1 and 3 give 2, so the id of
    // a closed window is used again.
    for (int id = 0;; ++id) {
        bool taken = false;
        for (const Window &w : windows) {
            if (w.id == id) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return id;
    }
}

QRect PreLayoutMatrixRules::floorToStep(const QRect &rect)
{
    return QRect(floorStep(rect.x()), floorStep(rect.y()), floorStep(rect.width()), floorStep(rect.height()));
}

PreLayoutMatrixRules::Open PreLayoutMatrixRules::planOpen(const QVector<Window> &windows, qint64 used,
                                                          const SourceInfo &source, const QRect &rect)
{
    Open plan;
    plan.used = used;
    // The limit is the number of windows the output shows, so the check
    // counts the window about to open.
    if (windows.size() >= kMaxWindows) {
        plan.verdict = TooManyWindows;
        return plan;
    }
    for (const Window &w : windows) {
        if (overlaps(w.rect, rect)) {
            plan.verdict = Overlapping;
            return plan;
        }
    }
    plan.id = nextId(windows);
    // The operator's stream choice counts for the first window alone; each later one opens on
    // stream 1.
    plan.streamType = windows.isEmpty() ? source.stream_type : 1;
    SourceInfo played = source;
    played.stream_type = plan.streamType;
    const qint64 own = cost(played);
    qint64 total = used + own;
    // The first window is counted at its sub-stream cost instead of what it uses now. If it uses
    // 50 now and 10 on the sub stream, a new window costing 12 gives 22, not 62.
    if (windows.size() == 1)
        total = own + MatrixOutputProfile::subStreamCost(windows.first().source);
    if (total > kBudget) {
        plan.verdict = OverBudget;
        return plan;
    }
    // Set after the budget check, so a refused plan asks for no switch.
    if (windows.size() == 1)
        plan.switchedId = windows.first().id;
    plan.used = total;
    return plan;
}

PreLayoutMatrixRules::Replace PreLayoutMatrixRules::planReplace(int windowCount, qint64 used,
                                                                const SourceInfo &current, SourceInfo next)
{
    Replace plan;
    plan.used = used;
    plan.streamType = windowCount < 2 ? 0 : 1;
    next.stream_type = plan.streamType;
    // The old source's share is given back before the new one is added: 100 used, 40 for the old
    // and 30 for the new source makes 90. The caller must pass the source the window had before
    // the change.
    const qint64 total = used - cost(current) + cost(next);
    if (total > kBudget) {
        plan.verdict = OverBudget;
        return plan;
    }
    plan.used = total;
    return plan;
}

PreLayoutMatrixRules::Verdict PreLayoutMatrixRules::checkMove(const QVector<Window> &windows, int id,
                                                              const QRect &rect, int outputWidth, int outputHeight)
{
    // The far edge may equal the output size: x 1820 with width 100 just fits 1920. Empty
    // rectangles are refused here, as overlaps() would find no conflict for them.
    if (rect.width() <= 0 || rect.height() <= 0 || rect.x() < 0 || rect.y() < 0
        || qint64(rect.x()) + rect.width() > outputWidth || qint64(rect.y()) + rect.height() > outputHeight)
        return OutsideOutput;
    for (const Window &w : windows) {
        // The moved window is still listed with its old rectangle and must not block itself.
        if (w.id != id && overlaps(w.rect, rect))
            return Overlapping;
    }
    return Accepted;
}
