#pragma once

#include <QStringList>

// The stream-delay level of one wall (0 to 9): stored as the wall's level,
// from which every later wall push derives the delay, and told to each of
// the wall's nodes at once ("setstreamdelay", 80000 for level 0 up to
// 170000 for level 9). The nodes are those the wall had when this was made.
class WallStreamDelayController
{
public:
    static constexpr int kMinLevel = 0;
    static constexpr int kMaxLevel = 9;

    explicit WallStreamDelayController(int wallId);

    int wallId() const { return m_wallId; }
    // The wall's node addresses by row and column, as read at construction.
    const QStringList &nodes() const { return m_nodes; }

    // A level brought into the range a node takes.
    static int clampLevel(int level);
    // Stores the level, then sends the delay to every node with a valid
    // address, in order. False, sending nothing, when it could not be stored.
    bool apply(int level) const;

private:
    int m_wallId;
    QStringList m_nodes;
};
