#pragma once

#include <QList>
#include <QVector>
#include <QWidget>

#include "client/userrightsmodel.h"
#include "client/userrightstreeitem.h"
#include "db/usertable.h"

class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class UserManagerWidget;
}

// The users page of the configuration dialog: the operator accounts
// (add, delete, rename, new password) and, for the account clicked, what it
// may control, as two trees of check boxes (sources and their groups;
// places with their walls and matrices) whose every change is written at
// once. "admin" is the administrator: never deleted or renamed, and without
// check boxes, since it may use everything. Passwords are never shown: the
// table masks them and the password field is left empty (an empty field
// keeps the stored password).
class UserManagerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserManagerWidget(QWidget *parent = nullptr);
    ~UserManagerWidget() override;

    // Rebuilds both trees from the database; their items carry no check
    // boxes until an account is clicked again.
    void refreshTrees();

    int currentUserId() const { return m_curUserId; }
    const QList<SQLiteDB::UserInfo> &users() const { return m_users; }
    const UserRightsModel &rightsModel() const { return m_rights; }
    // The tree item of a node of the rights model.
    QTreeWidgetItem *treeItem(int node) const { return m_items.value(node); }

    static constexpr int kRowHeight = 22;
    // Item data of the tree items (column 0), besides Qt::UserRole (the id).
    static constexpr int kKindRole = UserRightsTreeItem::kLevelRole;
    static constexpr int kWallRole = UserRightsTreeItem::kWallRole;
    static constexpr int kNodeRole = UserRightsTreeItem::kNodeRole;

private slots:
    void onAddBtnClicked();
    void onAddUser();
    void onDeleteBtnClicked();
    void onModifyUser();
    void onItemClicked(QTableWidgetItem *item);
    void onItemExpanded(QTreeWidgetItem *item);
    void onItemCollapsed(QTreeWidgetItem *item);
    void onSourceTreeItemChanged(QTreeWidgetItem *item, int column);
    void onPlaceTreeItemChanged(QTreeWidgetItem *item, int column);

protected:
    void changeEvent(QEvent *event) override;

private:
    void initTable();
    void initTree(QTreeWidget *tree);
    void fillUserTable();
    void setUserRow(int row, const SQLiteDB::UserInfo &user);
    int rowOfUser(int id) const;
    void buildTrees();
    void connectTrees(bool on);
    // The check boxes as the rights model has them (all items, or these).
    void showStates(const QVector<int> &nodes);
    void showAllStates();
    void showRights(bool administrator);
    void treeItemChanged(QTreeWidgetItem *item);

    Ui::UserManagerWidget *ui;
    QTreeWidgetItem *m_sourceRoot = nullptr;
    QTreeWidgetItem *m_placeRoot = nullptr;
    QList<SQLiteDB::UserInfo> m_users;
    UserRightsModel m_rights;
    // The tree item of every model node (the roots included).
    QVector<QTreeWidgetItem *> m_items;
    int m_adminId = -1;
    int m_curUserId = -1;
};
