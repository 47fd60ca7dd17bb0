#pragma once

#include <cstdint>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "db/datassvsourcedevinfo.h"
#include "db/sourcegrouptable.h"

// The stored side of a tree of source groups and sources: every group of
// "dp_sourcegroup" and one user's sources of "dp_source", read in tree order,
// and each change the tree's buttons make, written to the database before the
// caller changes what it shows. It keeps the page's list of stored sources.
// Every page that shows such a tree (inputs, cameras, stream sources) owns one;
// SourceGroupTreeView puts it on a tree widget.
class SourceGroupTreeController
{
public:
    // What uses a source, in the order the tables are asked.
    enum class Use {
        None,
        WallWindow,
        WallAudio,
        WallScene,
        WallSceneAudio,
        MatrixWindow,
        MatrixAudio,
        MatrixScene,
        MatrixSceneAudio,
    };
    enum class NameCheck { Ok, Empty, TooLong };

    // Names are stored in 64-byte fields elsewhere: at most 63 bytes of UTF-8.
    static constexpr int kMaxNameBytes = 63;

    // One entry of the tree in the order it is built: parents before their
    // children, and under each parent its groups (in the order read) before
    // its sources (by sort, then name). `index` is into groups() or sources().
    struct Placement
    {
        bool isGroup = false;
        int index = 0;
        uint32_t parentId = 0; // 0: the top item
    };

    explicit SourceGroupTreeController(int userId = -1);

    // The id of the account with this name; -1 when there is none.
    static int lookUpUserId(const char *name);
    int userId() const { return m_userId; }
    void setUserId(int userId) { m_userId = userId; }

    // Reads every group and the user's sources, replacing both lists. False
    // when the database cannot be read (the lists are then empty).
    bool load();
    const QList<SQLiteDB::SourceGroupInfo> &groups() const { return m_groups; }
    const QList<DataSSV_Source_DevInfo> &sources() const { return m_sources; }
    // Groups whose parent is not shown and sources whose group is not shown
    // are left out; so is a group with id 0 (the top item's id).
    QVector<Placement> placements() const { return buildOrder(m_groups, m_sources); }
    static QVector<Placement> buildOrder(const QList<SQLiteDB::SourceGroupInfo> &groups,
                                         const QList<DataSSV_Source_DevInfo> &sources);

    // The list of stored sources.
    int indexOfSource(const QString &id) const;
    bool eraseSourceById(const QString &id);
    void appendSource(const DataSSV_Source_DevInfo &source) { m_sources.append(source); }

    // base followed by one more than the largest number that a sibling's text
    // carries after the first occurrence of base (nothing after it counts as
    // 0; anything but digits does not count), or by 0 when none does.
    static QString nextGroupName(const QString &base, const QStringList &siblingTexts);
    // A blank name is Empty; one of more than kMaxNameBytes bytes TooLong.
    static NameCheck checkName(const QString &name);

    // Writes: each returns the table's code, 0 on success, and marks the data
    // changed when something was stored. Names are not checked here.
    // A new group under parentId with the next free id (*added receives it).
    int addGroup(uint32_t parentId, const QString &name, SQLiteDB::SourceGroupInfo *added);
    int renameSource(const QString &id, const QString &name);
    int renameGroup(uint32_t id, const QString &name, uint32_t parentId);
    // a takes sortB and b takes sortA. When the second write fails the first
    // is written back, so the stored order never ends up half exchanged.
    int swapSort(const QString &idA, qint64 sortA, const QString &idB, qint64 sortB);
    int setSort(const QString &id, qint64 sort);
    // Moves the source into the group, in the database and in the list.
    int moveSource(const QString &id, uint32_t groupId);
    // Whether the stream-forwarding server relays the source: 1 yes, 0
    // direct (also for an unknown source), -1 without database.
    static int streamMode(const QString &id);
    int setStreamMode(const QString &id, int mode);

    // The first use found of any of the sources; None for an empty list.
    Use sourceUse(const QStringList &ids) const;

    // Deletions; a source deleted from the database leaves the list too.
    // The sources with everything that refers to them.
    int deleteSources(const QStringList &ids);
    // Exactly these groups (their sources are deleted separately).
    int deleteGroups(const QList<int> &ids);
    int deleteSource(const QString &id);
    // The group, its descendants and all their sources; the list is read again.
    int deleteGroupTree(uint32_t id);
    // Every group and every source; the list is read again.
    int deleteAll();

private:
    void reloadSources();

    int m_userId = -1;
    QList<SQLiteDB::SourceGroupInfo> m_groups;
    QList<DataSSV_Source_DevInfo> m_sources;
};
