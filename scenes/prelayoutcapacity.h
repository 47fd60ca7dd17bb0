#pragma once

#include <QRect>
#include <QString>
#include <QVector>

#include "db/sourceinfo.h"
#include "walleditor/nodecapacitycheck.h"
#include "walleditor/nodeloadmap.h"

class PreLayoutGeometry;

// The decoding budget of each node of a preset layout. Every node decodes
// the whole stream of each window that overlaps it, so each covering window
// counts its full cost (NodeLoadMap's pixel rate, 64-bit) on every node it
// covers. The plain checks are the live canvas's (NodeCapacityCheck); the
// fallbacks are the editor's own: the new or replacing source is already on
// its sub stream, and no window gets its main stream back. A check that passes has updated the usage; one that refuses has
// changed nothing. The fallbacks make room by counting windows near the
// rectangle at their sub-stream cost; the ids of the windows to switch are
// handed back for the caller to switch (each once).
class PreLayoutCapacity
{
public:
    // A window as the budget sees it: where it lies and what it plays.
    struct Window
    {
        int id = -1;
        QRect rect;
        SourceInfo source{};
    };

    explicit PreLayoutCapacity(const PreLayoutGeometry &geometry) : m_geometry(geometry) {}

    void setCapacity(qint64 capacity) { m_capacity = capacity; }
    qint64 capacity() const { return m_capacity; }
    qint64 usage(const QString &key) const { return m_usage.load(key); }
    const NodeLoadMap &usageMap() const { return m_usage; }

    bool checkOpen(const SourceInfo &source, const QRect &rect);
    bool checkMove(const QRect &newRect, const Window &window);
    bool checkReplace(const SourceInfo &newSource, const Window &window);
    void release(const Window &window);
    void reset() { m_usage.reset(); }
    // Counts a window that is already there (a loaded layout), unchecked.
    void add(const SourceInfo &source, const QRect &rect);

    // `windows` are all windows of the layout (the moved or replaced one is
    // left out by its id). `switched` receives the ids to put on the sub
    // stream; for a move, `selfSwitched` says the moved window goes too.
    bool openWithSubStream(const SourceInfo &source, const QRect &rect, const QVector<Window> &windows,
                           QVector<int> *switched);
    bool moveWithSubStream(const QRect &newRect, const Window &window, const QVector<Window> &windows,
                           QVector<int> *switched, bool *selfSwitched);
    bool replaceWithSubStream(const SourceInfo &newSource, const Window &window, const QVector<Window> &windows,
                              QVector<int> *switched);

    // sub-stream cost minus main-stream cost of a source (usually negative).
    static qint64 credit(const SourceInfo &source);

private:
    // The live canvas's rules on this budget: the plain checks, the area
    // around a rectangle and the windows in it.
    NodeCapacityCheck liveRules();
    // Main-stream windows near the rectangle, one left out by id.
    QVector<Window> candidatesNear(const QRect &rect, const QVector<Window> &windows, int excludeId);
    qint64 creditOn(const QString &key, const QVector<Window> &candidates) const;
    // Every candidate covering one of the keys, once: its nodes get its
    // credit and its id goes to `switched`.
    void switchCandidates(const QStringList &keys, const QVector<Window> &candidates, QVector<int> *switched);

    const PreLayoutGeometry &m_geometry;
    qint64 m_capacity = 0;
    NodeLoadMap m_usage;
};
