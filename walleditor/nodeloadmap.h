#pragma once

#include <vector>

#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include "db/sourceinfo.h"
#include "db/wallnodetable.h"
#include "walleditor/screencellinfo.h"

// The pixel rate each decoder node of a wall decodes, by cell key: the sum
// of the costs of the windows that touch the node. A window costs its
// stream's width x height x frame rate on every node it overlaps, however
// small its piece there (the sub stream counts as 30 frames per second).
// Rates are 64-bit: a few 4K windows already pass the int range. No load
// goes below 0, and a key read or changed that was missing starts at 0.
class NodeLoadMap
{
public:
    // The sub stream always counts this many frames per second.
    static constexpr int kSubStreamFps = 30;

    static qint64 mainCost(const SourceInfo &source);
    static qint64 subCost(const SourceInfo &source);
    // By the source's stream flag: 1 the sub stream, otherwise the main one.
    static qint64 windowCost(const SourceInfo &source);
    // The keys of the cells the rectangle overlaps, in cell order.
    static QStringList cellKeysInRect(const std::vector<ScreenCellInfo> &cells, const QRect &rect);

    void clear() { m_loads.clear(); }
    // Every load back to 0; the keys stay.
    void reset();
    // A load of 0 for every node of the wall.
    void initNodes(const QVector<SQLiteDB::WallNodeInfo> &nodes);

    qint64 load(const QString &key) const { return m_loads.value(key, 0); }
    void add(const QString &key, qint64 delta);
    // The cost added to every cell the rectangle overlaps.
    void addForRect(const std::vector<ScreenCellInfo> &cells, const QRect &rect, qint64 cost);
    // A window of that cost moved from one rectangle to the other: the cells
    // it leaves lose the cost, the cells it reaches gain it.
    void moveForRect(const std::vector<ScreenCellInfo> &cells, const QRect &from, const QRect &to, qint64 cost);
    // A window's cost changed where it lies.
    void changeForRect(const std::vector<ScreenCellInfo> &cells, const QRect &rect, qint64 oldCost, qint64 newCost);

    const QMap<QString, qint64> &map() const { return m_loads; }
    int size() const { return m_loads.size(); }

private:
    QMap<QString, qint64> m_loads;
};
