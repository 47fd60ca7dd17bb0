/*
 * Lists the scenes of one wall in a table widget and writes saves, renames, moves and deletions
 * straight to the wall or matrix scene table, as isWallTable decides. m_scenes mirrors the widget
 * row for row, so a change to one has to be followed in the other; loadScenes and then fillTable
 * does this from the database. The save, delete and move handlers announce a change only once the
 * database has taken it. Name edits come back through a queued cellChanged connection, which is
 * cut or blocked while the code itself fills cells.
 */
#include "scenes/newsceneframe.h"

#include <utility>

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "db/matrixplantable.h"
#include "db/matrixscenetable.h"
#include "db/wallplantable.h"
#include "db/wallscenetable.h"
#include "scenes/sceneuserdata.h"

#include "ui_newsceneframe.h"

namespace {

constexpr int kSceneUser = 0;
// Both numbers must agree with the header labels set in the constructor and with the cells setRow
// makes.
constexpr int kNameColumn = 2;
constexpr int kCallColumn = 3;
// setRow stores the scene's data in the call button under this key and onCallButtonClicked reads
// it back.
const char kSceneDataProperty[] = "sceneUserData";
// What checkPlanSceneExist answers when no plan uses the scene.
constexpr int kSceneUnused = 11;

// Clears only the editable flag, so the cell can still be selected. The caller has to hand the
// item to a table, which then owns it.
QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

NewSceneFrame::NewSceneFrame(QWidget *parent) : PopupEditorFrame(parent), ui(new Ui::NewSceneFrame)
{
    qRegisterMetaType<SceneUserData>();
    ui->setupUi(this);
    setPanel(ui->PopWidget);

    QTableWidget *table = ui->tableWidget;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({tr("全选"), tr("编号"), tr("名称"), tr("操作")});
    QHeaderView *header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Applies to all columns at once, so column 0 has to be made fixed after it, not before.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    table->setColumnWidth(0, 50);
    table->setColumnWidth(1, 50);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    table->verticalHeader()->hide();
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setFrameShape(QFrame::Box);
    table->setEditTriggers(QAbstractItemView::DoubleClicked);

    // Until setWall names a wall this reads with the defaults, type 1 and id -1.
    loadScenes();
    fillTable();
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    // Takes 0 to 99 without leading zeros: 7 and 42 pass, 07 and 100 do not. The field can still
    // be left empty, hence the NumberEmpty message.
    ui->lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^(0|[1-9]{1}[0-9]{0,1})$")), this));
    ui->checkBox->hide();

    connect(header, &QHeaderView::sectionClicked, this, &NewSceneFrame::onTableWidgetHeadClicked);
    connectCellChanged(true);
    // Queued, so that a handler which shows a message or refills the table runs after the button
    // has finished its click.
    connect(ui->newSFrameSaveBtn, &QPushButton::clicked, this, &NewSceneFrame::onSubmitClicked, Qt::QueuedConnection);
    connect(ui->newSFrameDelBtn, &QPushButton::clicked, this, &NewSceneFrame::onDeleteBtnClicked,
            Qt::QueuedConnection);
    connect(ui->moveUpButton, &QPushButton::clicked, this, &NewSceneFrame::onMoveUp, Qt::QueuedConnection);
    connect(ui->moveDownButton, &QPushButton::clicked, this, &NewSceneFrame::onMoveDown, Qt::QueuedConnection);
    connect(ui->newSFrameApplyBtn, &QPushButton::clicked, this, &NewSceneFrame::onApplyBtnClicked,
            Qt::QueuedConnection);
    connect(ui->newSFrameExBtn, &QToolButton::clicked, this, &NewSceneFrame::signalExit);
}

NewSceneFrame::~NewSceneFrame()
{
    delete ui;
}

// UniqueConnection keeps a second call with true from doubling the connection. Cutting it does not
// recall calls already queued, so onCellChanged has to check its row again.
void NewSceneFrame::connectCellChanged(bool on)
{
    if (on)
        connect(ui->tableWidget, &QTableWidget::cellChanged, this, &NewSceneFrame::onCellChanged,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    else
        disconnect(ui->tableWidget, &QTableWidget::cellChanged, this, &NewSceneFrame::onCellChanged);
}

// Type and id are set first because loadScenes picks the database table and the wall by them; the
// select-all state is reset because fillTable ticks the new rows by it.
void NewSceneFrame::setWall(int wallType, int wallId)
{
    m_wallType = wallType;
    m_wallId = wallId;
    m_selectAll = false;
    loadScenes();
    fillTable();
}

// Touches m_scenes alone: the rows show the earlier list until fillTable runs.
void NewSceneFrame::loadScenes()
{
    if (isWallTable())
        SQLiteDB::WallSceneTable().Get_SceneInfo(m_wallId, m_scenes);
    else
        SQLiteDB::MatrixSceneTable().Get_SceneInfo(m_wallId, m_scenes);
}

void NewSceneFrame::fillTable()
{
    // Each setItem in setRow would emit cellChanged, which onCellChanged would have to tell from a
    // rename by the user.
    const QSignalBlocker blocker(ui->tableWidget);
    ui->tableWidget->setRowCount(0);
    for (const SQLiteDB::SceneInfo &scene : qAsConst(m_scenes)) {
        const int row = ui->tableWidget->rowCount();
        ui->tableWidget->insertRow(row);
        // Ticks set by hand do not survive a refill: each row takes the state of m_selectAll, and
        // its name becomes read-only.
        setRow(row, scene, m_selectAll, false);
    }
    // Only what the number field can hold is proposed; with every number
    // taken the fields stay empty and saving says why.
    const int next = proposedNumber(m_scenes);
    ui->lineEdit->setText(next < 0 ? QString() : QString::number(next));
    ui->lineEdit_2->setText(next < 0 ? QString() : tr("场景_") + QString::number(next));
}

// Builds the cells of an existing row anew. The table deletes the items it replaces, so a caller
// that needs the old ticks or flags must read them first, and should block the table's signals.
void NewSceneFrame::setRow(int row, const SQLiteDB::SceneInfo &scene, bool ticked, bool nameEditable)
{
    QTableWidget *table = ui->tableWidget;
    auto *tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    tick->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // The id identifies the row: the delete handler collects it, and onCellChanged compares it
    // with m_scenes.
    tick->setData(Qt::UserRole, scene.id);
    table->setItem(row, 0, tick);
    table->setItem(row, 1, readOnlyItem(QString::number(scene.id)));
    table->setItem(row, kNameColumn,
                   nameEditable ? new QTableWidgetItem(fieldText(scene.name)) : readOnlyItem(fieldText(scene.name)));

    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *call = new QPushButton(tr("启用"), cell);
    call->setObjectName(QStringLiteral("callButton"));
    call->setMinimumSize(120, 18);
    call->setProperty(kSceneDataProperty, QVariant::fromValue(SceneUserData{scene.id, m_wallId, scene.sort}));
    layout->addStretch();
    layout->addWidget(call);
    layout->addStretch();
    // A refill deletes this button, so the handler may start only when the press is over.
    connect(call, &QPushButton::clicked, this, &NewSceneFrame::onCallButtonClicked, Qt::QueuedConnection);
    table->setCellWidget(row, kCallColumn, cell);
}

int NewSceneFrame::checkInput() const
{
    return checkNumberAndName(ui->lineEdit->text(), ui->lineEdit_2->text(), m_scenes);
}

// Codes without a case, such as NumberAndNameFree, show nothing. The delete handler passes
// SceneInPlan, onSubmitClicked what checkInput returned.
void NewSceneFrame::showCheckMessage(int code)
{
    switch (code) {
    case NumberTaken:
        showTip(tr("场景编号不能重复!"));
        break;
    case NameTaken:
        showTip(tr("场景名称不能重复!"));
        break;
    case NumberEmpty:
        showTip(tr("场景编号不能为空!"));
        break;
    case NameEmpty:
        showTip(tr("场景名称不能为空!"));
        break;
    case NameTooLong:
        showTip(tr("场景名称不能超过63个字节!"));
        break;
    case NumberOutOfRange:
        showTip(tr("场景编号必须是0到99之间的整数!"));
        break;
    case SceneInPlan:
        showTip(tr("场景存在轮询中,先删除轮询再删除场景!"));
        break;
    default:
        break;
    }
}

void NewSceneFrame::onSubmitClicked()
{
    const int code = checkInput();
    if (code != NumberAndNameFree) {
        showCheckMessage(code);
        return;
    }
    connectCellChanged(false);
    const int number = ui->lineEdit->text().toInt();
    // Held in a variable because constData points into it and must stay valid through the call.
    const QByteArray name = nameBytes(ui->lineEdit_2->text());
    // With audio: the scene keeps what the wall plays as well as its windows.
    const int saved = isWallTable() ? SQLiteDB::WallSceneTable().Create_Scene(m_wallId, number, name.constData(), 1)
                                    : SQLiteDB::MatrixSceneTable().Create_Scene(m_wallId, number, name.constData(), 1);
    // Done after a failure too, so that list and rows show what the database holds. The typed
    // number and name give way to the next proposal.
    loadScenes();
    fillTable();
    connectCellChanged(true);
    if (saved != 0) {
        qWarning("scene %d of wall %d (type %d) not saved: %d", number, m_wallId, m_wallType, saved);
        showTip(tr("保存失败"));
        return;
    }
    emit updateWallScene();
    emit signalSaveWallScene(m_wallType, m_wallId, number);
}

void NewSceneFrame::onCellChanged(int row, int column)
{
    if (column != kNameColumn || row < 0 || row >= m_scenes.size())
        return;
    QTableWidgetItem *item = ui->tableWidget->item(row, column);
    const QTableWidgetItem *tick = ui->tableWidget->item(row, 0);
    // Queued: the table may have been refilled since the edit.
    if (!item || !tick || tick->data(Qt::UserRole).toInt() != m_scenes.at(row).id)
        return;
    SQLiteDB::SceneInfo &scene = m_scenes[row];
    const QString stored = fieldText(scene.name);
    if (item->text() == stored)
        return;
    const QString name = acceptRename(
        item, stored,
        {tr("场景名称不能为空!"), tr("修改不成功：场景名称重复！"), tr("场景名称不能超过63个字节!")});
    // A null string means refused: acceptRename has then already put the stored name back and
    // shown any message.
    if (name.isNull())
        return;
    const QByteArray bytes = nameBytes(name);
    const int renamed = isWallTable()
                            ? SQLiteDB::WallSceneTable().Modify_Scene_Name(m_wallId, scene.id, bytes.constData())
                            : SQLiteDB::MatrixSceneTable().Modify_Scene_Name(m_wallId, scene.id, bytes.constData());
    if (renamed != 0) {
        // Reloading replaces the list that the reference scene points into, so scene must not be
        // used after this.
        loadScenes();
        fillTable();
        showTip(tr("保存失败"));
        return;
    }
    // Keeps the list in step with the cell, so the next edit is compared with the new name and
    // checkInput sees it as taken.
    copyUtf8Field(scene.name, bytes);
}

void NewSceneFrame::onDeleteBtnClicked()
{
    // Collected up front, since the refill destroys the tick cells. With nothing ticked, both
    // loops below are empty and no signal goes out.
    QVector<int> ticked;
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        const QTableWidgetItem *tick = ui->tableWidget->item(row, 0);
        if (tick && tick->checkState() == Qt::Checked)
            ticked.append(tick->data(Qt::UserRole).toInt());
    }
    // Every scene is checked before any goes: all of them or none.
    for (const int sceneId : qAsConst(ticked)) {
        const int used = isWallTable() ? SQLiteDB::WallPlanTable().checkPlanSceneExist(m_wallId, sceneId)
                                       : SQLiteDB::MatrixPlanTable().checkPlanSceneExist(m_wallId, sceneId);
        // 0 says that a plan uses the scene.
        if (used == 0) {
            showCheckMessage(SceneInPlan);
            return;
        }
        if (used != kSceneUnused) {
            // Unknown whether a plan needs the scene: it stays.
            qWarning("scene %d of wall %d (type %d) not deleted, the plans could not be read: %d", sceneId, m_wallId,
                     m_wallType, used);
            showTip(tr("删除失败"));
            return;
        }
    }
    connectCellChanged(false);
    int deleted = 0;
    bool failed = false;
    // Stops at the first failure. With 3, 5 and 7 ticked and 5 failing, 3 is gone and 7 untouched:
    // deleted is 1 and failed is true, so the table is refilled, updateWallScene goes out once and
    // the failure is shown.
    for (const int sceneId : qAsConst(ticked)) {
        const int result = isWallTable() ? SQLiteDB::WallSceneTable().Delete_Scene(m_wallId, sceneId, kSceneUser)
                                         : SQLiteDB::MatrixSceneTable().Delete_Scene(m_wallId, sceneId, kSceneUser);
        if (result != 0) {
            failed = true;
            break;
        }
        ++deleted;
        // The list is current before listeners hear of the deletion; the rows follow once, after
        // the loop.
        loadScenes();
        emit signalDeleteWallScene(m_wallType, m_wallId, sceneId);
    }
    if (deleted > 0 || failed) {
        loadScenes();
        fillTable();
    }
    if (deleted > 0)
        emit updateWallScene();
    connectCellChanged(true);
    if (failed)
        showTip(tr("删除失败"));
}

void NewSceneFrame::onApplyBtnClicked()
{
    const int answer = GlobalData::getInstance()->showMessageBox(
        tr("提示"), tr("确定要将所有场景应用下发到节点吗？"), Notifier::Yes | Notifier::No, Notifier::No);
    if (answer == Notifier::Yes)
        emit signalApplyWallScene(m_wallType, m_wallId, 0);
}

void NewSceneFrame::onMoveUp()
{
    const int row = ui->tableWidget->currentRow();
    // Row 0 has nothing above it and -1 means no current row, so move only gets two valid
    // neighbouring rows.
    if (row <= 0 || row >= m_scenes.size())
        return;
    move(row, row - 1);
}

void NewSceneFrame::onMoveDown()
{
    const int row = ui->tableWidget->currentRow();
    // With 4 scenes, row 2 is the last that can move down.
    if (row < 0 || row >= m_scenes.size() - 1)
        return;
    move(row, row + 1);
}

// Example: scene 4 with sort 10 in row 0, scene 7 with sort 20 in row 1. Moving row 1 up leaves
// scene 7 with sort 10 in row 0 and scene 4 with sort 20 in row 1.
void NewSceneFrame::move(int from, int to)
{
    // The two scenes trade places and sorts, so each place keeps its sort.
    std::swap(m_scenes[from].sort, m_scenes[to].sort);
    std::swap(m_scenes[from], m_scenes[to]);
    auto writeSort = [this](const SQLiteDB::SceneInfo &scene) {
        return isWallTable() ? SQLiteDB::WallSceneTable().Modify_Scene_Sort(m_wallId, scene.id, scene.sort)
                             : SQLiteDB::MatrixSceneTable().Modify_Scene_Sort(m_wallId, scene.id, scene.sort);
    };
    // The second sort is written only if the first was. On a failure the swap made in m_scenes is
    // dropped by reading the list back.
    const bool written = writeSort(m_scenes.at(to)) == 0 && writeSort(m_scenes.at(from)) == 0;
    if (!written) {
        loadScenes();
        fillTable();
        showTip(tr("保存失败"));
        return;
    }
    QTableWidget *table = ui->tableWidget;
    auto tickedAt = [table](int row) {
        const QTableWidgetItem *tick = table->item(row, 0);
        return tick && tick->checkState() == Qt::Checked;
    };
    // Read before setRow replaces the cells. The ticks travel with their scenes, so fromTicked
    // ends up in row to.
    const bool fromTicked = tickedAt(from);
    const bool toTicked = tickedAt(to);
    // The row of the scene that moved up is made anew, its name editable;
    // the scene that moved down keeps the name cell it had.
    const int upper = qMin(from, to);
    const QTableWidgetItem *downName = table->item(upper, kNameColumn);
    const bool downEditable = downName && (downName->flags() & Qt::ItemIsEditable);
    {
        const QSignalBlocker blocker(table);
        // Moving row 2 up to row 1 gives upper = 1: row 1 gets an editable name, row 2 only if row
        // 1 had one before.
        setRow(to, m_scenes.at(to), fromTicked, to == upper || downEditable);
        setRow(from, m_scenes.at(from), toTicked, from == upper || downEditable);
    }
    // Keeps the moved scene current, so pressing up or down again moves the same scene further.
    table->setCurrentCell(to, table->currentColumn() < 0 ? 0 : table->currentColumn());
    table->selectRow(to);
    emit updateWallScene();
}

void NewSceneFrame::onCallButtonClicked()
{
    const QObject *button = sender();
    if (!button)
        return;
    // The id comes from the button itself and not from a row number, which a move may have changed
    // since the press.
    const SceneUserData data = button->property(kSceneDataProperty).value<SceneUserData>();
    emit signalCallWallScene(m_wallType, m_wallId, data.id);
}

void NewSceneFrame::onTableWidgetHeadClicked(int col)
{
    if (col != 0)
        return;
    const bool wasOn = m_selectAll;
    // Remembers header presses, not single ticks: the first press ticks every row, even those
    // ticked by hand, and the next clears them all.
    m_selectAll = !m_selectAll;
    const QSignalBlocker blocker(ui->tableWidget);
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        if (QTableWidgetItem *tick = ui->tableWidget->item(row, 0))
            tick->setCheckState(wasOn ? Qt::Unchecked : Qt::Checked);
    }
}
