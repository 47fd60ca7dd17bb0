#pragma once

#include <cstdint>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "db/datassvsourcedevinfo.h"
#include "db/sourcegrouptable.h"
#include "sources/sourcegrouptreecontroller.h"
#include "sources/sourcetreeitem.h"

class MyTreeWidget;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// A tree of source groups and sources on a MyTreeWidget, kept in step with
// the database through a SourceGroupTreeController: building it (groups
// before sources under each parent), new groups, renames, moves among
// sources, drags, the ticked groups and sources, and deleting what is ticked
// after one question. The input page, the camera page and the stream source
// pages each put one on their tree and wire their buttons to its slots.
// Questions and refusals go through the notifier, titled "提示".
class SourceGroupTreeView : public QObject
{
    Q_OBJECT
public:
    // Neither is owned; the tree's dialogs and questions belong to
    // dialogParent.
    SourceGroupTreeView(MyTreeWidget *tree, SourceGroupTreeController *controller, QWidget *dialogParent,
                        QObject *parent = nullptr);
    ~SourceGroupTreeView() override;

    // The look every source tree page gives its tree: no editing, one whole
    // row selected, hidden header, two columns (500 px for the first), no
    // dragging or dropping.
    static void applyTreeSettings(QTreeWidget *tree);

    // The top item "信号列表" (group 0), the first load and the connections.
    void initTree();
    // Reads the database again and rebuilds below the top item. The ticks
    // go: what a later delete removes is only what shows ticked.
    void reloadTree();
    // Rebuilds below the top item from what the controller holds, reading
    // nothing.
    void showLoaded();

    QTreeWidgetItem *topItem() const { return m_top; }
    MyTreeWidget *tree() const { return m_tree; }
    SourceGroupTreeController *controller() const { return m_controller; }

    // Ticked items, in the order they were ticked.
    QStringList checkedSourceIds() const;
    QList<int> checkedGroupIds() const;
    QTreeWidgetItem *checkedSourceItem(const QString &id) const;

    static bool isGroup(const QTreeWidgetItem *item);
    static QString sourceId(const QTreeWidgetItem *item);
    static uint32_t groupId(const QTreeWidgetItem *item);
    // Items as the tree builds them (their roles are those of
    // SourceTreeItem), unticked, not yet in a tree.
    static QTreeWidgetItem *makeGroupItem(const SQLiteDB::SourceGroupInfo &group);
    static QTreeWidgetItem *makeSourceItem(const DataSSV_Source_DevInfo &source);
    static void setFolderIcon(QTreeWidgetItem *item);
    static void setSourceIcon(QTreeWidgetItem *item);
    // Column 1 of a source: the IP, or "SS(IP)" when the stream server
    // forwards it.
    static QString streamText(const QString &ip, bool forwarded);

    // The group that new sources go to: the current item when it is a
    // group, a source's group, the top item without a current item.
    QTreeWidgetItem *targetGroupItem() const;
    // Lists the stored source in the controller and appends its item as the
    // group's last child, without taking the insertion for a tick.
    QTreeWidgetItem *appendSourceItem(QTreeWidgetItem *group, const DataSSV_Source_DevInfo &source);

    // The menu for the item under pos ("重命名" for sources and groups, none
    // for the top item or empty space); the caller owns it.
    QMenu *createContextMenu(const QPoint &pos);

    // The message for a use that forbids deleting.
    static QString useMessage(SourceGroupTreeController::Use use);

signals:
    void signalSourceChange();
    void signalSourceNodeChange();

public slots:
    void addSrcGroup();
    void deleteItem();
    void prevToItem();
    void nextToItem();
    void renameItem();
    void onSrcItemRenameAction();
    // Direct or forwarded streaming of the ticked sources, asked once with
    // the first one's mode.
    void changeSourceMode();
    // The property dialog of the current source; a group has none.
    void showPropertyItem();
    void onShowMenu(const QPoint &pos);
    void onItemChanged(QTreeWidgetItem *item, int column);
    void onItemClicked(QTreeWidgetItem *item, int column);
    void onItemExpanded(QTreeWidgetItem *item);
    void onItemCollapsed(QTreeWidgetItem *item);
    void onMoveItem(QTreeWidgetItem *srcItem, QTreeWidgetItem *oldParentItem, QTreeWidgetItem *newParentItem);
    // Not wired by the pages: one source; the current group with everything
    // below it, or everything for the top item.
    void onSrcItemDelAction();
    void onTopItemDelAction1();

private:
    struct Ticked
    {
        quint64 order = 0;
        QTreeWidgetItem *item = nullptr;
    };
    class SelfEdit;

    void connectTree();
    void disconnectTree();
    void buildTree();
    void clearTicks();
    void moveSource(int step);
    // True (and the message shown) when one of the sources is used.
    bool refuseUsed(const QStringList &ids);
    bool confirmDelete();
    void inform(const QString &text);
    static void collectSources(const QTreeWidgetItem *item, QStringList *ids);

    MyTreeWidget *m_tree;
    SourceGroupTreeController *m_controller;
    QPointer<QWidget> m_dialogParent;
    QTreeWidgetItem *m_top = nullptr;
    QHash<QString, Ticked> m_checkedSources;
    QHash<uint32_t, Ticked> m_checkedGroups;
    quint64 m_tickCount = 0;
    int m_selfEdit = 0;
    bool m_connected = false;
};
