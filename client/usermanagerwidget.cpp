/*
 * Lists the accounts in a table and shows the clicked account's rights as check boxes in a source
 * tree and a place tree. A click on a row fills the form, sets `m_curUserId` and has the rights
 * model work out a state for each node, which is then copied to the items. A box the operator
 * changes goes the other way: through the model to the database, and the nodes it affected come
 * back to be redrawn. While code sets the boxes, itemChanged is disconnected, so its own updates
 * are not taken for clicks. Adding, renaming and deleting accounts go through UserAccounts or the
 * add dialog, with `m_users` as the shared list.
 */
#include "client/usermanagerwidget.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "client/adduserdlg.h"
#include "client/inputlengthguard.h"
#include "client/useraccounts.h"
#include "client/userrightstreeitem.h"
#include "db/userrightstable.h"

#include "ui_usermanagerwidget.h"

namespace {

// Of fixed length, so it gives away nothing about the real password's length.
const char kPasswordMask[] = "******";

const UserRightsTreeItem::Icons &icons()
{
    return UserRightsTreeItem::icons();
}

} // namespace

UserManagerWidget::UserManagerWidget(QWidget *parent) : QWidget(parent), ui(new Ui::UserManagerWidget)
{
    ui->setupUi(this);
    initTable();
    ui->permission->addItem(tr("管理员"));
    ui->permission->addItem(tr("普通用户"));
    // Until an account is clicked the form is that of a new, ordinary one.
    ui->permission->setCurrentIndex(1);
    // Shutting out mouse and focus keeps the operator from changing the entry while code still
    // can, and the box is not greyed as a disabled one would be.
    ui->permission->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->permission->setFocusPolicy(Qt::NoFocus);
    // It only shows the clicked account's rights: drawn like a read-only
    // field, without the arrow that would promise a choice.
    ui->permission->setStyleSheet(QStringLiteral("QComboBox { background: palette(window); border: 1px solid "
                                                 "palette(mid); padding-left: 4px; }"
                                                 "QComboBox::drop-down { width: 0px; border: none; }"
                                                 "QComboBox::down-arrow { image: none; }"));
    new InputLengthGuard(ui->username, false, this);
    new InputLengthGuard(ui->passwd, true, this);
    ui->passwd->setEchoMode(QLineEdit::Password);
    ui->passwd->setPlaceholderText(tr("不修改密码请留空"));
    connect(ui->addBtn, &QPushButton::clicked, this, &UserManagerWidget::onAddBtnClicked);
    connect(ui->deleteBtn, &QPushButton::clicked, this, &UserManagerWidget::onDeleteBtnClicked);
    connect(ui->modifyBtn, &QPushButton::clicked, this, &UserManagerWidget::onModifyUser);
    connect(ui->userTable, &QTableWidget::itemClicked, this, &UserManagerWidget::onItemClicked);

    SQLiteDB::UserTable users;
    users.getList(m_users);
    // buildTrees() reads the trees with this id, so it has to be known before the trees are built.
    users.getUserID(UserAccounts::kAdminName, &m_adminId);
    m_curUserId = -1;
    fillUserTable();

    initTree(ui->sourceTree);
    ui->sourceTree->setDragEnabled(true);
    ui->sourceTree->setDropIndicatorShown(true);
    ui->sourceTree->setDragDropMode(QAbstractItemView::DragOnly);
    ui->sourceTree->setAcceptDrops(true);
    ui->sourceTree->setContextMenuPolicy(Qt::CustomContextMenu);
    initTree(ui->placeTree);
    m_sourceRoot = new QTreeWidgetItem(ui->sourceTree, QStringList(tr("信号列表")));
    m_sourceRoot->setData(0, Qt::UserRole, 0);
    // The heading is no source itself and must not be dragged out as one.
    m_sourceRoot->setFlags(m_sourceRoot->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    m_placeRoot = new QTreeWidgetItem(ui->placeTree, QStringList(tr("场所")));
    m_placeRoot->setData(0, Qt::UserRole, -1);
    m_placeRoot->setData(0, kKindRole, 0);
    m_placeRoot->setIcon(0, icons().building);
    buildTrees();
    m_sourceRoot->setExpanded(true);
    m_placeRoot->setExpanded(true);
    // Takes back, for this tree, the NoEditTriggers set by initTree(). An item still needs its
    // editable flag before a double click opens an editor.
    ui->sourceTree->setEditTriggers(QAbstractItemView::DoubleClicked);
    connect(ui->sourceTree, &QTreeWidget::itemCollapsed, this, &UserManagerWidget::onItemCollapsed);
    connect(ui->sourceTree, &QTreeWidget::itemExpanded, this, &UserManagerWidget::onItemExpanded);
    // Connected last, so that filling the trees above does not reach the change handlers.
    connectTrees(true);
}

UserManagerWidget::~UserManagerWidget()
{
    delete ui;
}

void UserManagerWidget::initTable()
{
    QTableWidget *t = ui->userTable;
    t->setColumnCount(4);
    t->setHorizontalHeaderLabels({tr("ID"), tr("账户"), tr("密码"), tr("权限")});
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setMinimumSectionSize(kRowHeight);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Column 3 gets no width of its own: as the last section it is stretched over what remains.
    t->setColumnWidth(0, 50);
    t->setColumnWidth(1, 180);
    t->setColumnWidth(2, 180);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setShowGrid(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    t->setMinimumWidth(200);
}

void UserManagerWidget::initTree(QTreeWidget *tree)
{
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setAlternatingRowColors(false);
    tree->setFocusPolicy(Qt::NoFocus);
    tree->setHeaderHidden(true);
    tree->header()->setHighlightSections(false);
    tree->header()->setDefaultAlignment(Qt::AlignCenter);
    tree->header()->setDefaultSectionSize(100);
    tree->header()->setStretchLastSection(true);
    tree->header()->setSortIndicator(0, Qt::AscendingOrder);
    // A double click does not open or close a branch; that is left to the branch arrow.
    tree->setExpandsOnDoubleClick(false);
}

// Fills one row, which must already exist; setItem() takes ownership of the new items and deletes
// those they replace. The id is also kept as a number under Qt::UserRole, where rowOfUser() and
// onItemClicked() read it. Column 1 must hold the bare name, because deletion and the
// administrator test take it from there.
void UserManagerWidget::setUserRow(int row, const SQLiteDB::UserInfo &user)
{
    QTableWidget *t = ui->userTable;
    const QString name = QString::fromUtf8(user.name);
    auto *id = new QTableWidgetItem(QString::number(user.id));
    id->setData(Qt::UserRole, user.id);
    t->setItem(row, 0, id);
    t->setItem(row, 1, new QTableWidgetItem(name));
    // The stored form stays with the row for the record; what is shown says
    // only whether a password is set.
    auto *pwd = new QTableWidgetItem(user.pwd[0] ? QString::fromLatin1(kPasswordMask) : QString());
    pwd->setData(Qt::UserRole, QString::fromLatin1(user.pwd));
    t->setItem(row, 2, pwd);
    t->setItem(row, 3, new QTableWidgetItem(UserAccounts::isAdmin(name) ? tr("管理员") : tr("普通用户")));
}

void UserManagerWidget::fillUserTable()
{
    QTableWidget *t = ui->userTable;
    t->clearContents();
    t->setRowCount(m_users.size());
    for (int row = 0; row < m_users.size(); ++row) {
        setUserRow(row, m_users.at(row));
        t->setRowHeight(row, kRowHeight);
    }
}

// Searches by id because an account's row number shifts when a row above it is removed. Gives -1
// when the id is not in the table.
int UserManagerWidget::rowOfUser(int id) const
{
    for (int row = 0; row < ui->userTable->rowCount(); ++row) {
        const QTableWidgetItem *item = ui->userTable->item(row, 0);
        if (item && item->data(Qt::UserRole).toInt() == id)
            return row;
    }
    return -1;
}

// The calls are not counted: one call with true reconnects, however many with false came before.
// The unique connection keeps a repeated true from making a handler run twice for one change.
void UserManagerWidget::connectTrees(bool on)
{
    if (on) {
        connect(ui->sourceTree, &QTreeWidget::itemChanged, this, &UserManagerWidget::onSourceTreeItemChanged,
                Qt::UniqueConnection);
        connect(ui->placeTree, &QTreeWidget::itemChanged, this, &UserManagerWidget::onPlaceTreeItemChanged,
                Qt::UniqueConnection);
    } else {
        disconnect(ui->sourceTree, &QTreeWidget::itemChanged, this, &UserManagerWidget::onSourceTreeItemChanged);
        disconnect(ui->placeTree, &QTreeWidget::itemChanged, this, &UserManagerWidget::onPlaceTreeItemChanged);
    }
}

// Loads what the administrator's id can read into the model and hangs matching items under the two
// roots. Index i of `m_items` is the item of model node i, which showStates() relies on. The roots
// must have no children and `m_items` must be empty beforehand, as refreshTrees() sees to.
void UserManagerWidget::buildTrees()
{
    SQLiteDB::UserRightsTree tree;
    SQLiteDB::UserRightsTable().readTree(m_adminId, tree);
    m_rights.load(tree.groups, tree.sources, tree.places, tree.matrices, tree.walls);
    UserRightsTreeItem::buildItems(&m_rights, m_sourceRoot, m_placeRoot, &m_items);
}

void UserManagerWidget::refreshTrees()
{
    // Handlers and repaints stay off until the items and the model match again; in between, an
    // item could carry the index of a node that is gone.
    connectTrees(false);
    ui->sourceTree->setUpdatesEnabled(false);
    ui->placeTree->setUpdatesEnabled(false);
    ui->userTable->setCurrentItem(nullptr);
    ui->placeTree->setCurrentItem(nullptr);
    // takeChildren() detaches the items first, which leaves them to be deleted here. The roots
    // stay, as `m_sourceRoot` and `m_placeRoot` go on pointing to them.
    qDeleteAll(m_sourceRoot->takeChildren());
    qDeleteAll(m_placeRoot->takeChildren());
    // The pointers in it refer to the items just deleted.
    m_items.clear();
    buildTrees();
    ui->sourceTree->setUpdatesEnabled(true);
    ui->placeTree->setUpdatesEnabled(true);
    connectTrees(true);
}

// Copies the model's states of the given nodes to their items. Nodes 0 and 1 are left out, as is
// an index without an item. Setting a state raises itemChanged, so callers disconnect the trees
// first.
void UserManagerWidget::showStates(const QVector<int> &nodes)
{
    for (int i : nodes) {
        QTreeWidgetItem *item = m_items.value(i);
        if (!item || i < 2)
            continue;
        const int state = m_rights.node(i).state;
        // An empty value removes the box altogether, while Unchecked would draw an empty one.
        // treeItemChanged() then ignores the item, as it has no check state.
        if (state == UserRightsModel::kNoCheck)
            item->setData(0, Qt::CheckStateRole, QVariant());
        else
            item->setCheckState(0, static_cast<Qt::CheckState>(state));
    }
}

void UserManagerWidget::showAllStates()
{
    QVector<int> all;
    all.reserve(m_rights.nodeCount());
    for (int i = 2; i < m_rights.nodeCount(); ++i)
        all.append(i);
    connectTrees(false);
    // Every item changes: one repaint of each view instead of a signal per
    // item (the check states change no layout).
    const bool sourceBlocked = ui->sourceTree->model()->blockSignals(true);
    const bool placeBlocked = ui->placeTree->model()->blockSignals(true);
    showStates(all);
    // Puts back the earlier setting instead of plain false, so a block set by a caller would last.
    ui->sourceTree->model()->blockSignals(sourceBlocked);
    ui->placeTree->model()->blockSignals(placeBlocked);
    // With their models silent the views have not heard of the new states and would go on showing
    // the old boxes.
    ui->sourceTree->viewport()->update();
    ui->placeTree->viewport()->update();
    connectTrees(true);
}

// Reads the rights of `m_curUserId` afresh from the database, so that member has to be set before
// the call.
void UserManagerWidget::showRights(bool administrator)
{
    m_rights.showRights(m_curUserId, administrator, UserRightsModel::readRights(m_curUserId));
    showAllStates();
}

void UserManagerWidget::onItemClicked(QTableWidgetItem *item)
{
    if (!item || item->tableWidget() != ui->userTable)
        return;
    const int row = item->row();
    const QTableWidgetItem *idItem = ui->userTable->item(row, 0);
    const QTableWidgetItem *nameItem = ui->userTable->item(row, 1);
    const QTableWidgetItem *rightsItem = ui->userTable->item(row, 3);
    if (!idItem || !nameItem)
        return;
    const QString name = nameItem->text();
    // modify() refuses to rename the administrator anyway; this keeps the operator from typing a
    // name in vain.
    ui->username->setReadOnly(UserAccounts::isAdmin(name));
    // The id travels with the name field: onModifyUser() reads it from there and takes a missing
    // property to mean that no account was clicked.
    ui->username->setProperty("user_id", idItem->data(Qt::UserRole));
    ui->username->setProperty("row", row);
    ui->username->setText(name);
    // A password typed for the account clicked before must not be saved to this one; left empty,
    // the field means "keep".
    ui->passwd->clear();
    // The entry is found by its text. This works because the column and the box use the same
    // translated words and changeEvent() renews both.
    if (rightsItem)
        ui->permission->setCurrentText(rightsItem->text());
    m_curUserId = idItem->data(Qt::UserRole).toInt();
    showRights(UserAccounts::isAdmin(name));
}

void UserManagerWidget::onItemExpanded(QTreeWidgetItem *item)
{
    UserRightsTreeItem::showGroupOpen(item, true);
}

void UserManagerWidget::onItemCollapsed(QTreeWidgetItem *item)
{
    UserRightsTreeItem::showGroupOpen(item, false);
}

// Handles a changed item of either tree. The model decides: it accepts the change and names the
// nodes to redraw, fails to write it, or refuses it, and in each case the boxes end up showing the
// model's state.
void UserManagerWidget::treeItemChanged(QTreeWidgetItem *item)
{
    if (!item || !item->data(0, Qt::CheckStateRole).isValid())
        return;
    // An item without a node index reads as 0 as well, so the flag is needed to tell it from node
    // 0.
    bool isNode = false;
    const int node = item->data(0, kNodeRole).toInt(&isNode);
    if (!isNode)
        return;
    // itemChanged also comes for a new icon (expanding) or text.
    if (node < 0 || node >= m_rights.nodeCount() || m_rights.node(node).state == item->checkState(0))
        return;
    // One click can change several boxes; disconnected, those updates do not come back here as
    // further clicks.
    connectTrees(false);
    const UserRightsModel::Outcome outcome = m_rights.setCheck(node, item->checkState(0));
    if (outcome.ok) {
        showStates(outcome.changed);
        UIData::getInstance()->setDataChanged();
    } else if (outcome.writeResult != 0) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("操作失败"), Notifier::Ok);
        // What the database holds, after the transaction rolled back.
        m_rights.showRights(m_curUserId, false, UserRightsModel::readRights(m_curUserId));
        connectTrees(true);
        showAllStates();
        return;
    } else {
        // Refused: the box goes back to what it showed.
        showStates({node});
    }
    connectTrees(true);
}

void UserManagerWidget::onSourceTreeItemChanged(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    treeItemChanged(item);
}

void UserManagerWidget::onPlaceTreeItemChanged(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    treeItemChanged(item);
}

void UserManagerWidget::onAddBtnClicked()
{
    // The dialog is handed the address of `m_users`. onAddUser() refills that same list in place,
    // so the address stays good while the dialog is open.
    AddUserDlg dlg(&m_users, this);
    connect(&dlg, &AddUserDlg::signalAddUser, this, &UserManagerWidget::onAddUser);
    dlg.exec();
}

void UserManagerWidget::onAddUser()
{
    // Read anew from the database, so the table shows the accounts and ids as they are stored.
    m_users.clear();
    SQLiteDB::UserTable().getList(m_users);
    m_curUserId = -1;
    // The trees still show the last account's boxes; they take no change
    // until an account is clicked again.
    m_rights.lock();
    // Going through zero rows also drops the current row, so onDeleteBtnClicked() does nothing
    // until a row is chosen again.
    ui->userTable->clearContents();
    ui->userTable->setRowCount(0);
    fillUserTable();
    UIData::getInstance()->setDataChanged();
}

void UserManagerWidget::onDeleteBtnClicked()
{
    const int row = ui->userTable->currentRow();
    if (row < 0 || !ui->userTable->item(row, 1))
        return;
    const QString name = ui->userTable->item(row, 1)->text();
    GlobalData *g = GlobalData::getInstance();
    // remove() refuses this too; asking here first spares the operator a confirmation for
    // something that cannot be done.
    if (UserAccounts::isAdmin(name)) {
        g->showInformation(tr("提示"), tr("admin用户无法被删除!"), Notifier::Ok);
        return;
    }
    if (g->showMessageBox(tr("提示"), tr("确定删除吗?"), Notifier::Yes | Notifier::No, Notifier::No) != Notifier::Yes)
        return;
    const UserAccounts::Outcome outcome = UserAccounts::remove(name, &m_users);
    if (!outcome.ok) {
        g->showInformation(tr("提示"), outcome.message, Notifier::Ok);
        return;
    }
    // remove() has taken the account out of `m_users`, so dropping the same row keeps table and
    // list in step without a refill.
    ui->userTable->removeRow(row);
    // The boxes on show may belong to the deleted account; locked, the model takes no change for
    // it.
    m_rights.lock();
    UIData::getInstance()->setDataChanged();
}

void UserManagerWidget::onModifyUser()
{
    // Before the first click on a row the property does not exist and the conversion fails. The -1
    // passed on then makes modify() answer that a user has to be selected.
    bool clicked = false;
    const int id = ui->username->property("user_id").toInt(&clicked);
    const UserAccounts::Outcome outcome =
        UserAccounts::modify(clicked ? id : -1, ui->username->text(), ui->passwd->text(), &m_users);
    if (!outcome.ok) {
        GlobalData::getInstance()->showInformation(tr("提示"), outcome.message, Notifier::Ok);
        return;
    }
    // Looked up by id, since deleting row 1, for example, moves the account of row 3 to row 2. The
    // rights column needs no update: a rename can neither take "admin" from its account nor give
    // it to another.
    const int row = rowOfUser(id);
    if (row >= 0) {
        ui->userTable->item(row, 1)->setText(QString::fromUtf8(outcome.info.name));
        QTableWidgetItem *pwd = ui->userTable->item(row, 2);
        // `outcome.info` carries the old stored password when the field was left empty, so the row
        // is right in both cases.
        pwd->setText(outcome.info.pwd[0] ? QString::fromLatin1(kPasswordMask) : QString());
        pwd->setData(Qt::UserRole, QString::fromLatin1(outcome.info.pwd));
    }
    // Otherwise a second click on the button would set the same password again.
    ui->passwd->clear();
    UIData::getInstance()->setDataChanged();
}

void UserManagerWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Renews only the texts that come from the form; those set in code follow one by one.
        // Changing the entries' texts keeps the chosen index, and the rights column is worked out
        // again from the names, which are not translated.
        ui->retranslateUi(this);
        ui->userTable->setHorizontalHeaderLabels({tr("ID"), tr("账户"), tr("密码"), tr("权限")});
        ui->permission->setItemText(0, tr("管理员"));
        ui->permission->setItemText(1, tr("普通用户"));
        ui->passwd->setPlaceholderText(tr("不修改密码请留空"));
        m_sourceRoot->setText(0, tr("信号列表"));
        m_placeRoot->setText(0, tr("场所"));
        for (int row = 0; row < ui->userTable->rowCount(); ++row) {
            QTableWidgetItem *name = ui->userTable->item(row, 1);
            QTableWidgetItem *rights = ui->userTable->item(row, 3);
            if (name && rights)
                rights->setText(UserAccounts::isAdmin(name->text()) ? tr("管理员") : tr("普通用户"));
        }
    }
    QWidget::changeEvent(event);
}
