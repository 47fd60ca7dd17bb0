/*
 * Builds, lists, renames and runs the polling plans of one wall, with the wall or the matrix
 * tables as the store. loadWallPlans reads m_scenes and m_plans and fills the tables from them;
 * ticked scenes become step rows, and onSubmitClicked gathers those rows into one plan record. Row
 * i of the plan list stands for m_plans[i], so each reread of the plans is followed by a refill of
 * the list. Running a plan involves two places that have to agree: its status in the database and
 * the PollManager engine.
 */
#include "scenes/newplanframe.h"

#include <cstring>
#include <memory>

#include <QDebug>
#include <QHeaderView>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QThread>

#include "app/utf8text.h"
#include "db/matrixplantable.h"
#include "db/matrixscenetable.h"
#include "db/wallplantable.h"
#include "db/wallscenetable.h"
#include "scenes/newplancheckboxuserdata.h"
#include "scenes/pollmanager.h"
#include "scenes/pollopswidget.h"

#include "ui_newplanframe.h"

namespace {

constexpr int kPlanUser = 0;
// A dynamic property of the step view: the id of the plan whose steps it shows, or -1 for none.
const char kPollIdProperty[] = "PollID";

// Columns of the step list ("selScensTable") and of the step view.
constexpr int kStepDwellColumn = 3;
// One less than in the step list, because the view has no tick column.
constexpr int kViewDwellColumn = 2;
constexpr int kPlanNameColumn = 1;
constexpr int kPlanOpsColumn = 2;

// The tables open an editor on a double click, so cells that must not change lose the flag one by
// one.
QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The flags are set outright, without ItemIsEditable, so a double click cannot put text beside the
// tick. The record travels inside the item and is deleted with the row.
QTableWidgetItem *tickItem(const NewPlanCheckBoxUserData &record)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue(record));
    return item;
}

// Holds the dwell twice: the text is what the user edits, the UserRole number is the last accepted
// value. Saving reads the number, and a refused edit is undone from it.
QTableWidgetItem *dwellItem(int time)
{
    auto *item = new QTableWidgetItem(QString::number(time));
    item->setData(Qt::UserRole, time);
    return item;
}

// A row whose first cell is missing counts as not ticked.
bool isTicked(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table->item(row, 0);
    return item && item->checkState() == Qt::Checked;
}

NewPlanCheckBoxUserData recordOf(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table->item(row, 0);
    return item ? item->data(Qt::UserRole).value<NewPlanCheckBoxUserData>() : NewPlanCheckBoxUserData{};
}

// Columns with a width keep it; the name column takes the rest of the
// panel, so that the dwell column stays in view without a scroll bar.
void setupTable(QTableWidget *table, const QStringList &headers, const QVector<int> &widths, int nameColumn)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(false);
    // The plan list passes {50, 0, 130} with name column 1: column 0 gets 50 pixels, column 1
    // stretches and column 2 gets 130. The 0 is a mere placeholder, as the name column is tested
    // first. The step list gives two widths for four columns, so its dwell column fits its
    // contents.
    for (int c = 0; c < headers.size(); ++c) {
        if (c == nameColumn)
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        else if (c < widths.size() && widths.at(c) > 0)
            table->setColumnWidth(c, widths.at(c));
        else
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    table->verticalHeader()->hide();
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::DoubleClicked);
}

} // namespace

NewPlanFrame::NewPlanFrame(QWidget *parent) : PopupEditorFrame(parent), ui(new Ui::NewPlanFrame)
{
    qRegisterMetaType<NewPlanCheckBoxUserData>();
    ui->setupUi(this);
    setPanel(ui->PopWidget);
    setupTables();
    ui->pollScensTable->setProperty(kPollIdProperty, -1);
    // Accepts 0 to 99 without a leading zero: "7" and "42" pass, "07" does not. An empty edit is
    // still possible, which is why checkInput looks at the text again.
    ui->lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^(0|[1-9]{1}[0-9]{0,1})$")), this));
    ui->lineEdit_3->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^([1-9]{1}[0-9]{1,2})$")), this));
    ui->lineEdit_3->setText(QStringLiteral("10"));

    connect(ui->pollTable, &QTableWidget::itemClicked, this, &NewPlanFrame::onPlanItemClicked);
    connect(ui->scenesTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &NewPlanFrame::onTableWidgetHeadClicked1);
    // itemChanged also fires for ticks and for cells the program fills, so the slot has to sort
    // out real dwell edits.
    connect(ui->selScensTable, &QTableWidget::itemChanged, this, &NewPlanFrame::onItemCellChange);
    connect(ui->selScensTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &NewPlanFrame::onSelectSceneTableWidgetHeadClicked1);
    connect(ui->newSFrameSaveBtn, &QPushButton::clicked, this, &NewPlanFrame::onSubmitClicked);
    // Queued: a rename may ask a question, which must not run inside the
    // table's own commit of the edited cell.
    connect(ui->pollTable, &QTableWidget::cellChanged, this, &NewPlanFrame::onCellChanged, Qt::QueuedConnection);
    connect(ui->pushButton, &QPushButton::clicked, this, &NewPlanFrame::addScene);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &NewPlanFrame::deleteScene);
    connect(ui->newSFrameExBtn, &QToolButton::clicked, this, &NewPlanFrame::signalExit);
    connect(ui->newSFrameDelBtn, &QPushButton::clicked, this, &NewPlanFrame::onDeleteBtnClicked);
    connect(ui->newSFrameApplyBtn, &QPushButton::clicked, this, &NewPlanFrame::onApplyBtnClicked);
    ui->newSFrameApplyBtn->hide();
}

NewPlanFrame::~NewPlanFrame()
{
    delete ui;
}

void NewPlanFrame::setupTables()
{
    setupTable(ui->scenesTable, {tr("全选"), tr("编号"), tr("名称")}, {50, 50}, 2);
    // Overrides the double-click editing that setupTable switched on.
    ui->scenesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setupTable(ui->selScensTable, {tr("全选"), tr("编号"), tr("名称"), tr("场景时间(s)")}, {50, 50}, 2);
    setupTable(ui->pollTable, {tr("编号"), tr("名称"), tr("操作")}, {50, 0, 130}, kPlanNameColumn);
    ui->pollTable->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->pollTable->verticalHeader()->setDefaultSectionSize(30);
    setupTable(ui->pollScensTable, {tr("编号"), tr("名称"), tr("场景时间(s)")}, {50}, 1);
    ui->pollScensTable->setDragEnabled(false);
    ui->pollScensTable->setDropIndicatorShown(false);
    ui->pollScensTable->setDragDropMode(QAbstractItemView::NoDragDrop);
}

void NewPlanFrame::loadWallPlans(int wallType, int wallID)
{
    // Both members must be set before the first isWallTable() call below, which picks the tables
    // to read from.
    m_wallID = wallID;
    m_wallType = wallType;
    // The new rows start unticked, so the header toggles start over with them.
    m_allScenesTicked = false;
    m_allStepsTicked = false;
    if (isWallTable())
        SQLiteDB::WallSceneTable().Get_SceneInfo(wallID, m_scenes);
    else
        SQLiteDB::MatrixSceneTable().Get_SceneInfo(wallID, m_scenes);
    {
        const QSignalBlocker blocker(ui->pollTable);
        ui->pollTable->setRowCount(0);
    }
    // Steps gathered but not saved are dropped, since their scene ids belong to the wall shown
    // before.
    ui->selScensTable->setRowCount(0);
    ui->pollScensTable->setRowCount(0);
    ui->pollScensTable->setProperty(kPollIdProperty, -1);
    ui->scenesTable->setRowCount(0);
    // Reading comes first: fillPlanList takes its rows and the proposed number from m_plans.
    readPlans();
    fillPlanList();
    fillSceneTable();
}

// Changes the cache only. Until fillPlanList has run, the rows on screen may no longer match
// m_plans by index.
void NewPlanFrame::readPlans()
{
    m_plans.clear();
    if (isWallTable())
        SQLiteDB::WallPlanTable().Get_PlanInfo(m_wallID, m_plans);
    else
        SQLiteDB::MatrixPlanTable().Get_PlanInfo(m_wallID, m_plans);
}

void NewPlanFrame::fillPlanList()
{
    // The program's own writes into the name cells are no renames.
    const QSignalBlocker blocker(ui->pollTable);
    ui->pollTable->setRowCount(0);
    for (const SQLiteDB::PlanInfo &plan : qAsConst(m_plans)) {
        const int row = ui->pollTable->rowCount();
        ui->pollTable->insertRow(row);
        ui->pollTable->setItem(row, 0, readOnlyItem(QString::number(plan.id)));
        ui->pollTable->setItem(row, kPlanNameColumn, new QTableWidgetItem(fieldText(plan.name)));
        auto *ops = new PollOpsWidget(ui->pollTable);
        // Status and id are set before the connection is made, so filling the list cannot reach
        // onSetupPlan.
        ops->setStatus(plan.status);
        ops->setPlanID(plan.id);
        connect(ops, &PollOpsWidget::signalSetupPlan, this, &NewPlanFrame::onSetupPlan);
        ui->pollTable->setCellWidget(row, kPlanOpsColumn, ops);
        ui->pollTable->setRowHeight(row, 30);
    }
    // A negative result means there is no number to propose, and both edits are left empty. A
    // proposal of 3 fills in "3" and a name ending in "_3".
    const int next = proposedNumber(m_plans);
    ui->lineEdit->setText(next < 0 ? QString() : QString::number(next));
    ui->lineEdit_2->setText(next < 0 ? QString() : tr("轮询_") + QString::number(next));
}

void NewPlanFrame::fillSceneTable()
{
    ui->scenesTable->setRowCount(0);
    for (const SQLiteDB::SceneInfo &scene : qAsConst(m_scenes)) {
        const int row = ui->scenesTable->rowCount();
        ui->scenesTable->insertRow(row);
        const QString name = fieldText(scene.name);
        // The record carries id and name, so addScene can build a step from the row alone without
        // searching m_scenes.
        ui->scenesTable->setItem(row, 0, tickItem(NewPlanCheckBoxUserData{name, 0, scene.id}));
        ui->scenesTable->setItem(row, 1, readOnlyItem(QString::number(scene.id)));
        ui->scenesTable->setItem(row, 2, readOnlyItem(name));
    }
}

// On the step list each tick changed here fires itemChanged; onItemCellChange ignores it because
// the column is not the dwell column.
void NewPlanFrame::setAllTicks(QTableWidget *table, bool ticked)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem *item = table->item(row, 0))
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void NewPlanFrame::onTableWidgetHeadClicked1(int col)
{
    if (col != 0)
        return;
    // The header keeps its own toggle and does not look at the rows: the first click ticks all of
    // them, even if the user has already ticked some by hand.
    m_allScenesTicked = !m_allScenesTicked;
    setAllTicks(ui->scenesTable, m_allScenesTicked);
}

void NewPlanFrame::onSelectSceneTableWidgetHeadClicked1(int col)
{
    if (col != 0)
        return;
    m_allStepsTicked = !m_allStepsTicked;
    setAllTicks(ui->selScensTable, m_allStepsTicked);
}

void NewPlanFrame::addScene()
{
    // The edit accepts 10 to 999; what it holds while typing ("5") counts as
    // the shortest dwell.
    int dwell = kMinDwell;
    const QString text = ui->lineEdit_3->text();
    if (!text.isEmpty()) {
        const int typed = text.toInt();
        // "120" stays 120 here, as kMaxEditedDwell binds only edits made in the step list.
        dwell = typed > kMinDwell ? typed : kMinDwell;
    }
    // The ticks stay set and duplicates are not looked for, so a second press appends the same
    // scenes again; a plan may show a scene more than once.
    for (int row = 0; row < ui->scenesTable->rowCount(); ++row) {
        if (!isTicked(ui->scenesTable, row))
            continue;
        const NewPlanCheckBoxUserData record = recordOf(ui->scenesTable, row);
        addPlanScene(record.sceneID, dwell, record.name);
    }
}

void NewPlanFrame::addPlanScene(int scene_id, int time, const QString &name)
{
    // Placing the dwell cell fires itemChanged. Without the flag a step added with 120 seconds
    // would be checked like a user's edit and refused for exceeding kMaxEditedDwell.
    m_fillingSteps = true;
    const int row = ui->selScensTable->rowCount();
    ui->selScensTable->insertRow(row);
    // The time in this record is only the dwell at the moment of adding. Later edits change the
    // dwell cell alone, and that cell is what gets saved.
    ui->selScensTable->setItem(row, 0, tickItem(NewPlanCheckBoxUserData{QString(), time, scene_id}));
    ui->selScensTable->setItem(row, 1, readOnlyItem(QString::number(scene_id)));
    ui->selScensTable->setItem(row, 2, readOnlyItem(name));
    ui->selScensTable->setItem(row, kStepDwellColumn, dwellItem(time));
    m_fillingSteps = false;
}

void NewPlanFrame::deleteScene()
{
    // The row index moves on only when nothing was removed, because removeRow shifts the next row
    // into the same place. With rows 0 and 1 ticked, both are removed at index 0.
    for (int row = 0; row < ui->selScensTable->rowCount();) {
        if (isTicked(ui->selScensTable, row))
            ui->selScensTable->removeRow(row);
        else
            ++row;
    }
}

void NewPlanFrame::onItemCellChange(QTableWidgetItem *item)
{
    if (m_fillingSteps || !item)
        return;
    // Only the step list's dwell times are checked: what is typed into the
    // plan-step view is stored nowhere.
    if (item->tableWidget() == ui->selScensTable && item->column() == kStepDwellColumn)
        checkDwellCell(item);
}

// Accepts whole numbers from kMinDwell to kMaxEditedDwell and otherwise restores the old value.
// "9" is too short, "61" too long, and "015" is accepted and rewritten as "15".
void NewPlanFrame::checkDwellCell(QTableWidgetItem *item)
{
    const QString text = item->text();
    QString refusal;
    // Tested apart from the conversion, since toLongLong also takes signs and surrounding blanks:
    // "+15" and "-5" are refused as malformed, not judged by size.
    bool digits = !text.isEmpty();
    for (const QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // Once the text is known to be all digits, a failed conversion can only mean a number too
    // large for 64 bits, so it gets the "too long" message.
    bool fits = false;
    const qlonglong value = text.toLongLong(&fits);
    if (text.isEmpty())
        refusal = tr("%1：%2").arg(tr("场景时间(s)"), tr("输入不能为空！"));
    else if (!digits)
        refusal = tr("%1：%2").arg(tr("场景时间(s)"), tr("输入内容不合法！"));
    else if (fits && value < kMinDwell)
        refusal = tr("时间不能小于") + QString::number(kMinDwell) + QStringLiteral("s !");
    else if (!fits || value > kMaxEditedDwell)
        refusal = tr("时间不能大于") + QString::number(kMaxEditedDwell) + QStringLiteral("s !");

    // Both setData and setText fire itemChanged for this same cell; the flag keeps the check from
    // calling itself.
    m_fillingSteps = true;
    if (refusal.isEmpty()) {
        // The narrowing to int loses nothing, as the value lies between 10 and 60 here.
        item->setData(Qt::UserRole, int(value));
        item->setText(QString::number(value));
    } else {
        // UserRole still holds the last accepted dwell, because a refused text never gets that
        // far.
        item->setText(QString::number(item->data(Qt::UserRole).toInt()));
    }
    m_fillingSteps = false;
    if (!refusal.isEmpty())
        showTip(refusal);
}

// The count is tested first, so a full list is reported whatever the edits hold. The other codes
// come from comparing number and name with the cached plans.
int NewPlanFrame::checkInput() const
{
    if (ui->pollTable->rowCount() >= kMaxPlans)
        return TooManyPlans;
    return checkNumberAndName(ui->lineEdit->text(), ui->lineEdit_2->text(), m_plans);
}

void NewPlanFrame::showCheckMessage(int code)
{
    switch (code) {
    case NumberTaken:
        showTip(tr("轮询编号不能重复!"));
        break;
    case NameTaken:
        showTip(tr("轮询名称不能重复!"));
        break;
    case NumberEmpty:
        showTip(tr("轮询编号不能为空!"));
        break;
    case NameEmpty:
        showTip(tr("轮询名称不能为空!"));
        break;
    case NameTooLong:
        showTip(tr("轮询名称不能超过63个字节!"));
        break;
    case NumberOutOfRange:
        showTip(tr("轮询编号必须是0到99之间的整数!"));
        break;
    case TooManyPlans:
        showTip(tr("轮询超出数量!"));
        break;
    // NumberAndNameFree ends up here and shows nothing.
    default:
        break;
    }
}

// Nothing is written until number, name and step count have all passed. The step rows stay in
// place after a save, so they can serve as the start of the next plan.
void NewPlanFrame::onSubmitClicked()
{
    const int code = checkInput();
    if (code != NumberAndNameFree) {
        showCheckMessage(code);
        return;
    }
    const int steps = ui->selScensTable->rowCount();
    if (steps == 0) {
        showTip(tr("未添加任何场景，无效添加。"));
        return;
    }
    // A plan record holds this many steps; more would be lost on the way.
    if (steps > SQLiteDB::kMaxPlanSteps) {
        showTip(tr("轮询场景不能超过100个!"));
        return;
    }
    // The record holds its whole step array inline, so it is kept on the heap. Zeroing it leaves
    // the entries past count empty, and requires PlanInfo to stay a plain struct.
    auto plan = std::make_unique<SQLiteDB::PlanInfo>();
    std::memset(plan.get(), 0, sizeof(SQLiteDB::PlanInfo));
    plan->id = ui->lineEdit->text().toInt();
    copyUtf8Field(plan->name, nameBytes(ui->lineEdit_2->text()));
    plan->wall_id = m_wallID;
    plan->count = steps;
    // Steps are stored in the order of the rows.
    for (int row = 0; row < steps; ++row) {
        plan->steps[row].scene_id = recordOf(ui->selScensTable, row).sceneID;
        const QTableWidgetItem *dwell = ui->selScensTable->item(row, kStepDwellColumn);
        // Takes the accepted number, not the cell's text.
        plan->steps[row].time = dwell ? dwell->data(Qt::UserRole).toInt() : kMinDwell;
    }
    const int saved = savePlan(*plan);
    // Refilled after a failure as well, since savePlan has reread m_plans either way; this also
    // proposes the next free number.
    fillPlanList();
    if (saved != 0) {
        showTip(tr("保存失败"));
        return;
    }
    emit updateWallPlan();
}

// Returns 0 on success. It rereads the plans but leaves the list on screen alone, so the caller
// has to call fillPlanList.
int NewPlanFrame::savePlan(const SQLiteDB::PlanInfo &plan)
{
    const int result =
        isWallTable() ? SQLiteDB::WallPlanTable().insertOne(plan) : SQLiteDB::MatrixPlanTable().insertOne(plan);
    if (result != 0)
        qWarning("plan %d of wall %d (type %d) not saved: %d", plan.id, m_wallID, m_wallType, result);
    readPlans();
    return result;
}

int NewPlanFrame::renamePlan(const SQLiteDB::PlanInfo &plan)
{
    return isWallTable() ? SQLiteDB::WallPlanTable().Modify_Plan_Name(plan)
                         : SQLiteDB::MatrixPlanTable().Modify_Plan_Name(plan);
}

int NewPlanFrame::planScenes(int planID, QVector<SQLiteDB::PlanSceneInfo> &steps)
{
    return isWallTable() ? SQLiteDB::WallPlanTable().Get_PlanScenes(m_wallID, planID, steps)
                         : SQLiteDB::MatrixPlanTable().Get_PlanScenes(m_wallID, planID, steps);
}

// Writes the database only; starting or stopping the engine is left to the caller. Any status
// other than 0 means start.
int NewPlanFrame::setPlanStatus(int planID, int status)
{
    if (isWallTable()) {
        SQLiteDB::WallPlanTable table;
        return status ? table.startPlan(m_wallID, planID, kPlanUser) : table.endPlan(m_wallID, planID, kPlanUser);
    }
    SQLiteDB::MatrixPlanTable table;
    return status ? table.startPlan(m_wallID, planID, kPlanUser) : table.endPlan(m_wallID, planID, kPlanUser);
}

// Gives null for a row without a switch, so callers test the result before using it.
PollOpsWidget *NewPlanFrame::switchAt(int row) const
{
    return qobject_cast<PollOpsWidget *>(ui->pollTable->cellWidget(row, kPlanOpsColumn));
}

void NewPlanFrame::onDeleteBtnClicked()
{
    const int row = ui->pollTable->currentRow();
    if (row < 0 || row >= ui->pollTable->rowCount())
        return;
    const QTableWidgetItem *idItem = ui->pollTable->item(row, 0);
    if (!idItem)
        return;
    const int planID = idItem->text().toInt();
    // The step view may be showing the plan about to go; it is emptied and marked as showing none.
    if (ui->pollScensTable->property(kPollIdProperty).toInt() == planID) {
        ui->pollScensTable->setRowCount(0);
        ui->pollScensTable->setProperty(kPollIdProperty, -1);
    }
    // endWallPlan stops whatever runs on the wall, not a given plan. Without the status test,
    // deleting an idle plan would stop another one that is running.
    if (PollOpsWidget *ops = switchAt(row); ops && ops->status() == 1) {
        PollManager::getInstance()->endWallPlan(m_wallType, m_wallID);
        // Stopped in the table too, so that a delete that fails leaves a
        // plan that says what the engine does.
        setPlanStatus(planID, 0);
    }
    const int deleted = isWallTable() ? SQLiteDB::WallPlanTable().Delete_Plan(m_wallID, planID, kPlanUser)
                                      : SQLiteDB::MatrixPlanTable().Delete_Plan(m_wallID, planID, kPlanUser);
    // The list is refilled before the result is looked at, so it shows what the database holds
    // even when the delete failed.
    readPlans();
    fillPlanList();
    if (deleted != 0) {
        showTip(tr("删除失败"));
        return;
    }
    emit updateWallPlan();
}

void NewPlanFrame::onApplyBtnClicked()
{
    emit signalApplyWallPlan(m_wallType, m_wallID, 0);
}

void NewPlanFrame::onPlanItemClicked(QTableWidgetItem *item)
{
    if (!item)
        return;
    // The id is taken from column 0 of the clicked row, whichever of its cells was hit.
    const QTableWidgetItem *idItem = ui->pollTable->item(item->row(), 0);
    if (!idItem)
        return;
    const int planID = idItem->text().toInt();
    QVector<SQLiteDB::PlanSceneInfo> steps;
    planScenes(planID, steps);
    ui->pollScensTable->setRowCount(0);
    // Remembered so that onDeleteBtnClicked can tell whether the steps shown belong to the plan it
    // deletes.
    ui->pollScensTable->setProperty(kPollIdProperty, planID);
    for (const SQLiteDB::PlanSceneInfo &step : qAsConst(steps))
        addPollScene(step);
}

void NewPlanFrame::addPollScene(const SQLiteDB::PlanSceneInfo &step)
{
    m_fillingSteps = true;
    const int row = ui->pollScensTable->rowCount();
    ui->pollScensTable->insertRow(row);
    ui->pollScensTable->setItem(row, 0, readOnlyItem(QString::number(step.scene_id)));
    ui->pollScensTable->setItem(row, 1, readOnlyItem(fieldText(step.name)));
    ui->pollScensTable->setItem(row, kViewDwellColumn, dwellItem(step.time));
    m_fillingSteps = false;
}

// Keeps at most one plan of the wall running. All other switches are turned off first, on screen
// and in the database, even when the pressed switch is itself being turned off; then the pressed
// plan is started or stopped.
void NewPlanFrame::onSetupPlan(int plan_id, int status)
{
    // The pressed switch is recognised as the sender, so this slot depends on being reached
    // through signalSetupPlan. In a direct call sender() is null and no row would be spared.
    const QObject *pressed = sender();
    PollManager *engine = PollManager::getInstance();
    for (int row = 0; row < ui->pollTable->rowCount(); ++row) {
        PollOpsWidget *ops = switchAt(row);
        if (!ops || ops == pressed)
            continue;
        ops->setStatus(0);
        engine->endWallPlan(m_wallType, m_wallID);
        setPlanStatus(ops->planID(), 0);
    }
    if (status != 0) {
        QVector<SQLiteDB::PlanSceneInfo> steps;
        planScenes(plan_id, steps);
        // The database goes first: if it refuses the start, the engine is not started, and the
        // refilled list sets the switch back to the stored status.
        if (setPlanStatus(plan_id, 1) != 0) {
            readPlans();
            fillPlanList();
            showTip(tr("保存失败"));
            return;
        }
        qDebug() << "onSetupPlan() threadid:" << QThread::currentThreadId();
        // A plan started elsewhere on this wall (the wall view) gives way.
        if (engine->isWallPlanRunning(m_wallType, m_wallID))
            engine->endWallPlan(m_wallType, m_wallID);
        engine->startWallPlan(WallPlanInfo{m_wallType, m_wallID, plan_id, steps});
        return;
    }
    // The engine is stopped whether or not the database accepts the change; after a failure the
    // refilled list shows the status still stored.
    const int stopped = setPlanStatus(plan_id, 0);
    engine->endWallPlan(m_wallType, m_wallID);
    if (stopped != 0) {
        readPlans();
        fillPlanList();
        showTip(tr("保存失败"));
    }
}

// Handles renames only. It runs later than the edit, so the row index is first checked against
// m_plans as it is now.
void NewPlanFrame::onCellChanged(int row, int column)
{
    if (column != kPlanNameColumn || row < 0 || row >= m_plans.size())
        return;
    QTableWidgetItem *item = ui->pollTable->item(row, column);
    const QTableWidgetItem *idItem = ui->pollTable->item(row, 0);
    // Queued: the list may have been refilled since the edit.
    if (!item || !idItem || idItem->text().toInt() != m_plans.at(row).id)
        return;
    const QString stored = fieldText(m_plans.at(row).name);
    // Writing the stored name back into the cell fires cellChanged once more; that round ends
    // here.
    if (item->text() == stored)
        return;
    const QString name = acceptRename(
        item, stored,
        {tr("轮询名称不能为空!"), tr("修改不成功：轮询名称重复！"), tr("轮询名称不能超过63个字节!")});
    // A null string means the new name was not accepted, so neither the database nor m_plans is
    // touched.
    if (name.isNull())
        return;
    SQLiteDB::PlanInfo &plan = m_plans[row];
    // Only id, wall and name are filled in; the step count and the steps stay zero, so this record
    // is fit for a rename but not for insertOne.
    auto renamed = std::make_unique<SQLiteDB::PlanInfo>();
    std::memset(renamed.get(), 0, sizeof(SQLiteDB::PlanInfo));
    renamed->id = plan.id;
    renamed->wall_id = m_wallID;
    copyUtf8Field(renamed->name, nameBytes(name));
    if (renamePlan(*renamed) != 0) {
        // Rereading and refilling puts the stored name back into the cell in place of the one
        // typed.
        readPlans();
        fillPlanList();
        showTip(tr("保存失败"));
        return;
    }
    // The cached name is updated in place, without a reread, so rows and m_plans keep matching and
    // the next edit is compared with the new name.
    copyUtf8Field(plan.name, nameBytes(name));
}
