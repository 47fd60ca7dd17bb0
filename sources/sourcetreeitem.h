#pragma once

#include <cstdint>

#include <QString>
#include <QTreeWidgetItem>

#include "db/datassvsourcedevinfo.h"
#include "db/sourcegrouptable.h"

// One group or source of a source tree. The data roles of column 0 that the
// source pages read (id, level, sort, and a source's name, IP, stream
// addresses, sizes and frame rate) are kept as fields rather than as one
// stored value each, so a tree of thousands of sources builds quickly; they
// read and write through data() and setData() like any other role.
class SourceTreeItem : public QTreeWidgetItem
{
public:
    enum Role {
        IdRole = Qt::UserRole,          // group id (int) or source id (text)
        LevelRole = Qt::UserRole + 1,   // 0 group, 1 source
        SortRole = Qt::UserRole + 2,    // the source's sort (64-bit); 0 for groups
        NameRole = Qt::UserRole + 10,
        IpRole = Qt::UserRole + 11,
        MainUrlRole = Qt::UserRole + 12,
        SubUrlRole = Qt::UserRole + 13,
        WidthRole = Qt::UserRole + 14,
        HeightRole = Qt::UserRole + 15,
        SubWidthRole = Qt::UserRole + 16,
        SubHeightRole = Qt::UserRole + 17,
        FpsRole = Qt::UserRole + 18,
    };
    enum Level { GroupLevel = 0, SourceLevel = 1 };

    // A group item (id 0: the top item) and a source item; the texts are
    // set, nothing else.
    explicit SourceTreeItem(const SQLiteDB::SourceGroupInfo &group);
    explicit SourceTreeItem(const DataSSV_Source_DevInfo &source);
    ~SourceTreeItem() override;

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;
    QTreeWidgetItem *clone() const override;

private:
    SourceTreeItem(const SourceTreeItem &other) = default;

    bool m_group = false;
    int m_groupId = 0;
    QString m_sourceId;
    qint64 m_sort = 0;
    QString m_name;
    QString m_ip;
    QString m_mainUrl;
    QString m_subUrl;
    int m_width = 0;
    int m_height = 0;
    int m_subWidth = 0;
    int m_subHeight = 0;
    int m_fps = 0;
};
