#pragma once

#include <QRect>
#include <QVector>

#include "db/sourceinfo.h"
#include "matrix/matrixoutputprofile.h"

// The opening rules of one matrix output in the preset-layout editor, apart
// from any widget: at most kMaxWindows windows, none overlapping another
// (shared edges are fine), and the decoding budget of the output's decoder
// (MatrixOutputProfile's pixel rate). A second window puts the first on its
// sub stream, so the pair is judged by both sub-stream costs; every later
// window adds its own cost to what is used. A plan that refuses changes
// nothing; the caller applies an accepted one.
class PreLayoutMatrixRules
{
public:
    static constexpr int kMaxWindows = 64;
    static constexpr qint64 kBudget = MatrixOutputProfile::kDefaultBudget;
    static constexpr int kStep = 2;

    enum Verdict { Accepted, TooManyWindows, Overlapping, OverBudget, OutsideOutput };

    // A window as the rules see it: its output rectangle and what it plays
    // (the source's stream_type says which stream).
    struct Window
    {
        int id = -1;
        QRect rect;
        SourceInfo source{};
    };

    struct Open
    {
        Verdict verdict = Accepted;
        int id = -1;         // the new window's id
        int streamType = 0;  // the stream the new window plays
        int switchedId = -1; // the window that goes to its sub stream, or -1
        qint64 used = 0;     // the budget used once the window is open
    };

    struct Replace
    {
        Verdict verdict = Accepted;
        int streamType = 0;
        qint64 used = 0;
    };

    // `source.stream_type` is the operator's stream choice; `used` what the
    // open windows use now.
    static Open planOpen(const QVector<Window> &windows, qint64 used, const SourceInfo &source, const QRect &rect);
    // The window's source changes to `next`: the main stream while the
    // output shows one window, the sub stream with two or more.
    static Replace planReplace(int windowCount, qint64 used, const SourceInfo &current, SourceInfo next);
    // A window moved or resized to `rect` (output pixels), already on the
    // step: it must lie inside the output and overlap no other window.
    static Verdict checkMove(const QVector<Window> &windows, int id, const QRect &rect, int outputWidth,
                             int outputHeight);

    // Touching rectangles do not overlap.
    static bool overlaps(const QRect &a, const QRect &b);
    static qint64 cost(const SourceInfo &source) { return MatrixOutputProfile::windowCost(source); }
    static qint64 usage(const QVector<Window> &windows);
    // The smallest id from 0 up that no window has.
    static int nextId(const QVector<Window> &windows);
    // Each side lowered to a multiple of kStep.
    static QRect floorToStep(const QRect &rect);
};
