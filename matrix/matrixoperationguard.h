#pragma once

#include <functional>

#include <QtGlobal>

// Keeps a matrix's scene calls and hide/show apart: one at a time, and not
// within a short interval of the last one accepted (300 ms after either for a
// scene call, 800 ms for hide/show). A clock set back never refuses. The
// clock can be replaced, so tests step it by hand.
class MatrixOperationGuard
{
public:
    using Clock = std::function<qint64()>;
    static constexpr int kSceneCallMs = 300;
    static constexpr int kHideShowMs = 800;

    MatrixOperationGuard();
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // True, marking the operation busy from now, when it may run.
    bool tryBegin(int intervalMs);
    void end() { operationBusy = false; }

    bool operationBusy = false;
    qint64 lastOperationMs = 0;

private:
    Clock m_clock;
};
