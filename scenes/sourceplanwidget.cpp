/*
 * Edits polling sources through three tables: the polling sources, the entries of one of them, and
 * the ordinary sources to add from. The items in column 0 carry the ids as role data, and the
 * handlers take ids from there, not from the shown text. Adding and removing entries go through
 * m_controller row by row, with the table kept in step, and end in one planChanged call for the
 * batch. m_shownPlanId names the plan whose entries are listed, and m_changed records that
 * something was stored.
 */
#include "scenes/sourceplanwidget.h"

#include <cstring>

#include <QHeaderView>
#include <QList>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "app/appicons.h"
#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/utf8text.h"
#include "db/sourcetable.h"
#include "db/usertable.h"
#include "scenes/popupeditorframe.h"

#include "ui_sourceplanwidget.h"

namespace {

const char kAdminName[] = "admin";
// Every source type below this one is an ordinary source (neither wall,
// polling nor splicing source).
constexpr int kOrdinarySourceLimit = 90;
constexpr int kRowHeight = 30;
constexpr int kPlanSourcesNameColumn = 1;
constexpr int kPlanSourcesTimeColumn = 2;

QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Gives the flags outright, leaving out the editable one. The explicit check state is needed too,
// because Qt draws no box for an item without one.
QTableWidgetItem *tickItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

bool isTicked(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table->item(row, 0);
    // A row without an item in column 0 counts as not ticked.
    return item && item->checkState() == Qt::Checked;
}

QByteArray idOf(const QTableWidget *table, int row, int role)
{
    const QTableWidgetItem *item = table->item(row, 0);
    // The role must be one that the row was filled with; a missing item gives an empty array.
    return item ? item->data(role).toString().toUtf8() : QByteArray();
}

// A source's name, or its address when it has none worth showing.
QString displayName(const QString &name, const QString &ip)
{
    return name.isEmpty() || name == QLatin1String("N/A") ? ip : name;
}

QString displayName(const DataSSV_Source_DevInfo &source)
{
    return displayName(fieldText(source.name), fieldText(source.ip));
}

void setupTable(QTableWidget *table, const QStringList &headers, const QVector<int> &widths)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    // widths may be shorter than headers: columns without a width keep the default, and the last
    // one stretches over the space left.
    for (int c = 0; c < widths.size(); ++c)
        table->setColumnWidth(c, widths.at(c));
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Nothing typed into a cell would be stored: the cells only show.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace

SourcePlanWidget::SourcePlanWidget(QWidget *parent, SourcePollManager *engine)
    : QWidget(parent), ui(new Ui::SourcePlanWidget), m_controller(engine)
{
    initAppIcons();
    ui->setupUi(this);
    int id = -1;
    // Must come before loadData, which lists the sources of this user. A failed lookup leaves
    // m_adminUserId untouched.
    if (SQLiteDB::UserTable().getUserID(kAdminName, &id) == 0)
        m_adminUserId = id;
    // The pattern takes two or three digits without a leading zero, 10 to 999. The field can still
    // hold an unfinished entry such as "5", so typedDwell checks the text again.
    ui->lineEdit_3->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^([1-9]{1}[0-9]{1,2})$")), this));
    ui->lineEdit_3->setText(QStringLiteral("10"));
    // The columns must exist before loadData puts items into them.
    initTables();
    loadData();
    ui->newSFrameExBtn->hide();

    connect(ui->deleteBtn, &QPushButton::clicked, this, &SourcePlanWidget::onDelete);
    connect(ui->addBtn, &QPushButton::clicked, this, &SourcePlanWidget::onAdd);
    connect(ui->removeBtn, &QPushButton::clicked, this, &SourcePlanWidget::onRemove);
    connect(ui->addSourceBtn, &QPushButton::clicked, this, &SourcePlanWidget::onAddSource);
    connect(ui->tableWidget, &QTableWidget::itemClicked, this, &SourcePlanWidget::onPlanItemClicked);
    connect(ui->tableWidget_2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &SourcePlanWidget::onSelectPlanSourceTableWidgetHeadClicked1);
    connect(ui->tableWidget_3->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &SourcePlanWidget::onSelectSourceTableWidgetHeadClicked1);
}

SourcePlanWidget::~SourcePlanWidget()
{
    delete ui;
}

void SourcePlanWidget::initTables()
{
    setupTable(ui->tableWidget, {tr("编号"), tr("名称")}, {50});
    // One plan at a time, as onAdd and onDelete work on the current row.
    ui->tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    setupTable(ui->tableWidget_2, {tr("全选"), tr("名称"), tr("场景时间(s)")}, {50, 140});
    setupTable(ui->tableWidget_3, {tr("全选"), tr("名称")}, {50});
}

void SourcePlanWidget::loadData()
{
    QList<DataSSV_Source_DevInfo> pollingSources;
    SQLiteDB::SourceTable().getAllBySourceType(pollingSources, SourcePlanController::kPollingSourceType,
                                                m_adminUserId);
    // Proposes a name ending in the number of polling sources: with three stored it reads
    // "信号轮询_3".
    ui->lineEdit_2->setText(tr("信号轮询") + QLatin1Char('_') + QString::number(pollingSources.size()));
    ui->tableWidget->setRowCount(0);
    ui->tableWidget_2->setRowCount(0);
    ui->tableWidget_3->setRowCount(0);
    // The entry table was just emptied, so no plan counts as shown and onAdd will load the entries
    // before it appends to them.
    m_shownPlanId.clear();
    for (const DataSSV_Source_DevInfo &source : qAsConst(pollingSources))
        addPlanRow(source);
    QList<DataSSV_Source_DevInfo> sources;
    SQLiteDB::SourceTable().getAllSource(sources, kOrdinarySourceLimit, m_adminUserId);
    for (const DataSSV_Source_DevInfo &source : qAsConst(sources))
        addSourceRow(source);
}

void SourcePlanWidget::addPlanRow(const DataSSV_Source_DevInfo &source)
{
    const int row = ui->tableWidget->rowCount();
    ui->tableWidget->insertRow(row);
    // Numbering starts at 0 and equals the row index, which renumber restores after a removal.
    QTableWidgetItem *number = readOnlyItem(QString::number(row));
    number->setData(kIdRole, fieldText(source.id));
    ui->tableWidget->setItem(row, 0, number);
    ui->tableWidget->setItem(row, 1, readOnlyItem(displayName(source)));
    ui->tableWidget->setRowHeight(row, kRowHeight);
}

void SourcePlanWidget::addSourceRow(const DataSSV_Source_DevInfo &source)
{
    const int row = ui->tableWidget_3->rowCount();
    ui->tableWidget_3->insertRow(row);
    QTableWidgetItem *tick = tickItem(QString());
    tick->setData(kIdRole, fieldText(source.id));
    ui->tableWidget_3->setItem(row, 0, tick);
    ui->tableWidget_3->setItem(row, 1, readOnlyItem(displayName(source)));
    ui->tableWidget_3->setRowHeight(row, kRowHeight);
}

void SourcePlanWidget::addPlanSourceRow(const SQLiteDB::SourcePlanItem &item)
{
    QTableWidget *table = ui->tableWidget_2;
    const int row = table->rowCount();
    table->insertRow(row);
    QTableWidgetItem *tick = tickItem(QString::number(row));
    // The row keeps what later steps need: onRemove takes both ids from it, and onAdd continues
    // from the sort value of the last row.
    tick->setData(kIdRole, fieldText(item.sub_source_id));
    tick->setData(kPlanIdRole, fieldText(item.source_id));
    tick->setData(kTimeRole, item.time);
    tick->setData(kSortRole, item.sort);
    table->setItem(row, 0, tick);
    table->setItem(row, kPlanSourcesNameColumn, readOnlyItem(displayName(fieldText(item.name), fieldText(item.ip))));
    table->setItem(row, kPlanSourcesTimeColumn, readOnlyItem(QString::number(item.time)));
    table->setRowHeight(row, kRowHeight);
}

void SourcePlanWidget::showPlanEntries(const QByteArray &planId)
{
    QList<SQLiteDB::SourcePlanItem> items;
    SQLiteDB::SourcePlanTable().getList(planId.constData(), items);
    ui->tableWidget_2->setRowCount(0);
    // The new rows start unticked; with the flag still set, the next click on the header would
    // untick them instead of ticking them.
    m_allPlanSourcesTicked = false;
    m_shownPlanId = planId;
    for (const SQLiteDB::SourcePlanItem &item : qAsConst(items))
        addPlanSourceRow(item);
}

// Changes the shown text alone. When the middle one of three rows goes, the last changes from 2 to
// 1, while its ids and sort value in the role data stay as stored.
void SourcePlanWidget::renumber(QTableWidget *table)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem *item = table->item(row, 0))
            item->setText(QString::number(row));
    }
}

void SourcePlanWidget::setAllTicks(QTableWidget *table, bool ticked)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QTableWidgetItem *item = table->item(row, 0))
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void SourcePlanWidget::showTip(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

// Returns the typed seconds, or -1 after telling the user why the text was refused.
int SourcePlanWidget::typedDwell()
{
    const QString text = ui->lineEdit_3->text();
    const QString field = tr("信号轮询时间(s)");
    // Needed beside toLongLong, which would also accept a sign or surrounding blanks, as in "+15".
    bool digits = true;
    for (const QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool fits = false;
    const qlonglong value = text.toLongLong(&fits);
    // Empty text passes the digit loop and is refused as too small. A digit string too long for 64
    // bits leaves fits false and is refused as too large, although value is 0 then.
    QString refusal;
    if (!digits)
        refusal = tr("输入内容不合法！");
    else if (text.isEmpty() || (fits && value < kMinDwell))
        refusal = tr("时间不能小于") + QString::number(kMinDwell) + QStringLiteral("s !");
    else if (!fits || value > kMaxDwell)
        refusal = tr("时间不能大于") + QString::number(kMaxDwell) + QStringLiteral("s !");
    if (!refusal.isEmpty()) {
        showTip(tr("%1：%2").arg(field, refusal));
        return -1;
    }
    // Within kMinDwell and kMaxDwell by now, so narrowing to int loses nothing.
    return int(value);
}

void SourcePlanWidget::onAddSource()
{
    const QString name = ui->lineEdit_2->text();
    if (name.isEmpty()) {
        showTip(tr("%1：%2").arg(tr("名称"), tr("输入不能为空！")));
        return;
    }
    // The limit counts UTF-8 bytes, not characters: the four characters of "信号轮询" take 12.
    if (name.toUtf8().size() > kNameBytes) {
        showTip(tr("%1：%2").arg(tr("名称"), tr("不能超过%1个字节！").arg(kNameBytes)));
        return;
    }
    // Left uninitialised here because createPollingSource zeroes it before filling it in.
    DataSSV_Source_DevInfo created;
    if (m_controller.createPollingSource(name.toUtf8(), m_adminUserId, &created) != 0) {
        showTip(tr("保存失败"));
        return;
    }
    // The row is built from the record just stored, so its id is the one later calls will use and
    // the tables needn't be read again.
    addPlanRow(created);
    m_changed = true;
}

void SourcePlanWidget::onAdd()
{
    const int planRow = ui->tableWidget->currentRow();
    if (planRow < 0 || planRow >= ui->tableWidget->rowCount() || !ui->tableWidget->item(planRow, 0)) {
        showTip(tr("请选择轮询信号"));
        return;
    }
    // One time for the whole batch, checked before anything is stored, so a refused time changes
    // nothing.
    const int dwell = typedDwell();
    if (dwell < 0)
        return;
    const QByteArray planId = idOf(ui->tableWidget, planRow, kIdRole);
    // New entries follow the plan's last one; the table must show that plan.
    if (m_shownPlanId != planId)
        showPlanEntries(planId);
    QTableWidget *entries = ui->tableWidget_2;
    // Set once an entry is stored, so a failure on a later row still leads to planChanged for the
    // entries before it.
    bool added = false;
    for (int row = 0; row < ui->tableWidget_3->rowCount(); ++row) {
        if (!isTicked(ui->tableWidget_3, row))
            continue;
        const int last = entries->rowCount() - 1;
        // Taken anew for each ticked source, as the table grows within the loop. An empty plan
        // starts at 1; after a last entry with sort 5 comes 6. Gaps left by removals are not
        // closed.
        const int sort = last < 0 ? 1 : entries->item(last, 0)->data(kSortRole).toInt() + 1;
        SQLiteDB::SourcePlanItem item;
        // Fields not set below, ip among them, stay zero. The name column already holds the
        // address where a source had no name, so the entry still has something to show.
        std::memset(&item, 0, sizeof item);
        copyUtf8Field(item.source_id, planId);
        const QByteArray subId = idOf(ui->tableWidget_3, row, kIdRole);
        copyUtf8Field(item.sub_source_id, subId);
        const QTableWidgetItem *nameItem = ui->tableWidget_3->item(row, 1);
        copyUtf8Field(item.name, nameItem ? nameItem->text() : QString());
        item.time = dwell;
        item.sort = sort;
        if (m_controller.storeEntry(item) != 0) {
            showTip(tr("保存失败"));
            break;
        }
        // The entry moved to the end of the plan: its earlier row goes.
        for (int earlier = 0; earlier < entries->rowCount(); ++earlier) {
            // Must run before the new row is appended, or that row could match too. Adding the
            // second of the sorts 1, 2 and 3 again leaves 1, 3 and 4.
            if (idOf(entries, earlier, kIdRole) == subId) {
                entries->removeRow(earlier);
                break;
            }
        }
        addPlanSourceRow(item);
        added = true;
        m_changed = true;
    }
    if (!added)
        return;
    renumber(entries);
    // Asks for the format update as well, since a new entry may have a larger pixel rate than the
    // format stored so far.
    if (m_controller.planChanged(planId, true) != 0)
        showTip(tr("保存失败"));
}

void SourcePlanWidget::onRemove()
{
    QTableWidget *entries = ui->tableWidget_2;
    QByteArray planId;
    bool removed = false;
    // The loop header has no increment: with rows 0 and 1 ticked, row stays 0 through both
    // removals and moves on only at the third.
    for (int row = 0; row < entries->rowCount();) {
        if (!isTicked(entries, row)) {
            ++row;
            continue;
        }
        const QByteArray subId = idOf(entries, row, kIdRole);
        // showPlanEntries fills the table from one plan at a time, so the rows agree on this id
        // and the last one read serves for the whole batch.
        planId = idOf(entries, row, kPlanIdRole);
        // The database goes first; if it fails, the row stays and the table still shows what is
        // stored. Rows removed earlier in the batch are still announced below.
        if (m_controller.removeEntry(planId, subId) != 0) {
            showTip(tr("删除失败"));
            break;
        }
        // The next row moves up into this one and is looked at next.
        entries->removeRow(row);
        removed = true;
        m_changed = true;
    }
    if (!removed)
        return;
    renumber(entries);
    // Hands the engine the shortened list and leaves the polling source's stored format as it was.
    if (!planId.isEmpty())
        m_controller.planChanged(planId, false);
}

void SourcePlanWidget::onDelete()
{
    const int row = ui->tableWidget->currentRow();
    if (row < 0 || row >= ui->tableWidget->rowCount() || !ui->tableWidget->item(row, 0)) {
        showTip(tr("请选择轮询信号"));
        return;
    }
    // Read before the row is removed, as the id lives in the row's item.
    const QByteArray id = idOf(ui->tableWidget, row, kIdRole);
    if (m_controller.deletePollingSource(id) != 0) {
        showTip(tr("删除失败"));
        return;
    }
    ui->tableWidget->removeRow(row);
    renumber(ui->tableWidget);
    // Emptied whichever plan it showed. With m_shownPlanId cleared, the next onAdd reads the
    // entries of its own plan first and continues their sort values.
    ui->tableWidget_2->setRowCount(0);
    m_shownPlanId.clear();
    m_changed = true;
}

void SourcePlanWidget::onSaveSource() {}

void SourcePlanWidget::onCellChanged(int row, int col)
{
    Q_UNUSED(row)
    Q_UNUSED(col)
}

void SourcePlanWidget::onPlanItemClicked(QTableWidgetItem *item)
{
    // Reacts only to a signal from the plan table; in a direct call sender() is normally null and
    // nothing happens.
    if (sender() != ui->tableWidget || !item)
        return;
    showPlanEntries(idOf(ui->tableWidget, item->row(), kIdRole));
}

void SourcePlanWidget::onSelectPlanSourceTableWidgetHeadClicked1(int col)
{
    if (col != 0)
        return;
    // Flips the remembered state without looking at single ticks: after ticking all and unticking
    // one by hand, the next header click unticks the rest.
    m_allPlanSourcesTicked = !m_allPlanSourcesTicked;
    setAllTicks(ui->tableWidget_2, m_allPlanSourcesTicked);
}

void SourcePlanWidget::onSelectSourceTableWidgetHeadClicked1(int col)
{
    if (col != 0)
        return;
    // onAdd leaves the ticks in this table as they are, so the flag needs no reset there.
    m_allSourcesTicked = !m_allSourcesTicked;
    setAllTicks(ui->tableWidget_3, m_allSourcesTicked);
}
