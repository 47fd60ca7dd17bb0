/*
 * Runs the camera page: a table of found, typed and imported cameras beside the tree of source
 * groups. Each row's record lives in the user data of its check cell, and most visible cells are
 * made from it; the user name and password used for authentication come from their own cells.
 * Requests are posted to the ONVIF client and answers arrive in slotRespMsg, which adds or updates
 * rows, with timers to end a wait that gets no answer. rewriteScratchList stores the table's
 * records whole, and addSource copies the checked ones into the source table and the tree.
 */
#include "sources/ipcmanagerwidget.h"

#include <cstring>

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTimer>

#include "app/globaldata.h"
#include "app/iptablewidgetitem.h"
#include "app/notifier.h"
#include "app/numbertablewidgetitem.h"
#include "app/progressdialog.h"
#include "db/uidata.h"
#include "app/urlredaction.h"
#include "db/sourcetable.h"
#include "db/tempsourcetable.h"
#include "sources/cameraurl.h"
#include "sources/cameraworkbookimport.h"
#include "sources/newsourcerecords.h"
#include "sources/ipccamerarecords.h"
#include "sources/ipcuserdlg.h"
#include "sources/onvifauthinfo.h"
#include "sources/onvifauthrequest.h"
#include "sources/onvifclient.h"
#include "sources/onvifdevinfo.h"
#include "sources/sourcedialogopeners.h"
#include "sources/sourcegrouptreeview.h"
#include "video/addrtspdlg.h"
#include "ui_ipcmanagerwidget.h"

namespace {

constexpr int kRowHeight = 22;
constexpr int kBusySize = 100;
// Cameras named in one message; more are left at "…".
constexpr int kListedCameras = 10;
constexpr int kMinimumTableWidth = 200;
const char kAdminName[] = "admin";
const char kPasswordMask[] = "******";
// The numbers follow the order of the header labels in setupTable. The address, column 5, has no
// entry and keeps the default width.
const struct
{
    int column;
    int width;
} kColumnWidths[] = {{1, 50}, {2, 120}, {3, 80}, {4, 80}, {6, 130}, {7, 90}, {8, 90}};

template <std::size_t N> QByteArray bytes(const char (&field)[N])
{
    return QByteArray(field, int(qstrnlen(field, N)));
}

template <std::size_t N> QString text(const char (&field)[N])
{
    return QString::fromUtf8(bytes(field));
}

QString sizeText(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

// The translated text with its two "%d" filled in, read as plain text: a
// translation cannot make it read anything else.
QString rowColumnText(const QString &format, int row, int column)
{
    QString text = format;
    // Each pass fills the first "%d" still left, so the row goes in before the column: "row %d
    // column %d" with 3 and 5 gives "row 3 column 5". A format with only one placeholder shows the
    // row alone.
    for (const int value : {row, column}) {
        const int at = text.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(value));
    }
    return text;
}

ReqMsg request(int type, const QByteArray &data)
{
    ReqMsg msg;
    msg.type = type;
    msg.data = data;
    return msg;
}

} // namespace

// The order matters: setupUi creates the widgets, setupTable sets m_header for the connect after
// it, and the tree controller knows its user before initTree fills the tree. The stored cameras
// are loaded once the table is ready.
IPCManagerWidget::IPCManagerWidget(QWidget *parent, OnvifClient *client)
    : QWidget(parent), ui(new Ui::IPCManagerWidget)
{
    ui->setupUi(this);
    setupTable();
    connect(m_header, &QHeaderView::sectionClicked, this, &IPCManagerWidget::onTableWidgetHeadClicked);
    connect(ui->tableWidget, &QTableWidget::itemClicked, this, &IPCManagerWidget::onTableItemClicked);

    SourceGroupTreeView::applyTreeSettings(ui->treeWidget);
    m_adminUserId = SourceGroupTreeController::lookUpUserId(kAdminName);
    m_treeController.setUserId(m_adminUserId);
    m_treeView = new SourceGroupTreeView(ui->treeWidget, &m_treeController, this, this);
    connect(m_treeView, &SourceGroupTreeView::signalSourceChange, this, &IPCManagerWidget::signalSourceChange);
    initTree();

    // A client passed in takes the place of the shared one. The page does not own either: the
    // destructor disconnects from it and does not delete it.
    m_client = client ? client : OnvifClient::getInstance();
    connect(m_client, &OnvifClient::signalRespMsg, this, &IPCManagerWidget::slotRespMsg);
    connect(m_client, &OnvifClient::signalFinishProbIPs, this, &IPCManagerWidget::slotFinishProbIPs);
    connect(m_client, &OnvifClient::signalShowTextProgress, this, &IPCManagerWidget::signalShowTextProgress);
    connect(this, &IPCManagerWidget::signalReqMsg, m_client, &OnvifClient::slotReqMsg);

    connect(ui->searchButton, &QPushButton::clicked, this, &IPCManagerWidget::onSearchBtnClicked);
    connect(ui->clearButton, &QPushButton::clicked, this, &IPCManagerWidget::onClear);
    connect(ui->deleteButton, &QPushButton::clicked, this, &IPCManagerWidget::onDelete);
    connect(ui->passwordButton, &QPushButton::clicked, this, &IPCManagerWidget::onPassword);
    connect(ui->authButton, &QPushButton::clicked, this, &IPCManagerWidget::onAuth);
    connect(ui->addRtspButton, &QPushButton::clicked, this, &IPCManagerWidget::onAddRtspClick);
    connect(ui->addGroupButton, &QPushButton::clicked, this, &IPCManagerWidget::addSrcGroup);
    connect(ui->treeDeleteButton, &QPushButton::clicked, this, &IPCManagerWidget::deleteItem);
    connect(ui->upButton, &QPushButton::clicked, this, &IPCManagerWidget::prevToItem);
    connect(ui->downButton, &QPushButton::clicked, this, &IPCManagerWidget::nextToItem);
    connect(ui->renameButton, &QPushButton::clicked, this, &IPCManagerWidget::renameItem);
    connect(ui->propertyButton, &QPushButton::clicked, this, &IPCManagerWidget::showPropertyItem);
    connect(ui->modeButton, &QPushButton::clicked, this, &IPCManagerWidget::changeSourceMode);
    connect(ui->addButton, &QPushButton::clicked, this, &IPCManagerWidget::addSource);
    connect(ui->importButton, &QPushButton::clicked, this, &IPCManagerWidget::onImportSource);
    connect(ui->templateButton, &QPushButton::clicked, this, &IPCManagerWidget::onViewTemplate);
    connect(ui->planButton, &QPushButton::clicked, this, &IPCManagerWidget::onAddPlanSource);
    m_openers.reset(new SourceDialogOpeners);
    ui->templateButton->hide();

    // The dialog has no parent widget, so this pointer alone decides when it goes.
    m_progressDialog.reset(new ProgressDialog(nullptr));

    // Stored records that addCameraRow turns down get no row, and so they drop out of the stored
    // list at the next rewriteScratchList.
    QList<DataSSV_Source_DevInfo> stored;
    SQLiteDB::TempSourceTable().getAll(stored);
    for (const DataSSV_Source_DevInfo &record : stored)
        addCameraRow(record);

    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchMs);
    connect(m_searchTimer, &QTimer::timeout, this, &IPCManagerWidget::onTimeOut);
    m_batchTimer = new QTimer(this);
    // No interval is set here, because onAuth works one out from the number of cameras in the
    // batch.
    m_batchTimer->setSingleShot(true);
    connect(m_batchTimer, &QTimer::timeout, this, &IPCManagerWidget::onBatchTimeOut);
}

// Connections are cut first, since the client can outlive the page and the table can still emit
// signals while it is torn down. The table and its header are reached through ui, so ui is deleted
// last; their widgets are children and go with the base class.
IPCManagerWidget::~IPCManagerWidget()
{
    disconnect(m_client, nullptr, this, nullptr);
    disconnect(this, nullptr, m_client, nullptr);
    disconnect(ui->tableWidget, nullptr, this, nullptr);
    disconnect(m_header, nullptr, this, nullptr);
    m_searchTimer->stop();
    m_batchTimer->stop();
    m_progressDialog.reset();
    delete ui;
}

void IPCManagerWidget::setupTable()
{
    QTableWidget *t = ui->tableWidget;
    t->setColumnCount(ColumnCount);
    // Labels are assigned by position, so their order has to match the Col values used when cells
    // are set.
    t->setHorizontalHeaderLabels({tr("全选"), tr("序号"), tr("IP"), tr("用户名"), tr("密码"), tr("地址"), tr("名称"),
                                  tr("主码流分辨率"), tr("子码流分辨率")});
    m_header = t->horizontalHeader();
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->setColumnWidth(ColCheck, 50);
    for (const auto &w : kColumnWidths)
        t->setColumnWidth(w.column, w.width);
    m_header->setSectionResizeMode(ColCheck, QHeaderView::ResizeToContents);
    m_header->setStretchLastSection(true);
    m_header->setSectionsClickable(true);
    t->verticalHeader()->hide();
    t->verticalHeader()->setMinimumSectionSize(kRowHeight);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->setShowGrid(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    t->setMinimumWidth(kMinimumTableWidth);
}

// --- Rows -----------------------------------------------------------------

bool IPCManagerWidget::addCameraRow(const DataSSV_Source_DevInfo &source)
{
    if (!IpcCameraRecords::takesRow(source))
        return false;
    DataSSV_Source_DevInfo record = source;
    // Defaults go into the copy that is kept with the row, so they are also what gets stored and
    // added as a source.
    IpcCameraRecords::fillRowDefaults(&record);

    // The whole record travels with the check item. Sorting moves items between rows, and this way
    // a record stays with its camera; a row number is no lasting key.
    IPCSourceCheckBoxUserData data;
    data.ip = text(record.ip);
    data.type = record.type;
    data.id = text(record.id);
    data.record = record;

    const QString main = text(record.media_url);
    QString user;
    QString password;
    CameraUrl::credentials(main, &user, &password);

    QTableWidget *t = ui->tableWidget;
    const int row = t->rowCount();
    t->setRowCount(row + 1);
    auto *check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    check->setCheckState(Qt::Unchecked);
    check->setData(Qt::UserRole, QVariant::fromValue(data));
    t->setItem(row, ColCheck, check);
    t->setItem(row, ColNumber, new NumberTableWidgetItem(QString::number(row + 1)));
    t->setItem(row, ColIp, new IPTableWidgetItem(data.ip));
    t->setItem(row, ColUser, new QTableWidgetItem(user));
    // The empty item has to be there first: setPasswordCell writes to the existing cell without
    // testing for one.
    t->setItem(row, ColPassword, new QTableWidgetItem);
    setPasswordCell(row, password);
    // The address carries the camera's password: shown without it.
    auto *address = new QTableWidgetItem(redactUrlCredentials(main));
    address->setToolTip(address->text());
    t->setItem(row, ColAddress, address);
    t->setItem(row, ColName, new QTableWidgetItem(text(record.name)));
    t->setItem(row, ColMainSize, new QTableWidgetItem(sizeText(record.width, record.height)));
    t->setItem(row, ColSubSize, new QTableWidgetItem(sizeText(record.sub_width, record.sub_height)));
    return true;
}

int IPCManagerWidget::rowCount() const
{
    return ui->tableWidget->rowCount();
}

// Returns a copy, so a change to it reaches the row only through setData, as in applyAuthResult. A
// row without a check item gives an empty value.
IPCSourceCheckBoxUserData IPCManagerWidget::rowData(int row) const
{
    const QTableWidgetItem *check = ui->tableWidget->item(row, ColCheck);
    return check ? check->data(Qt::UserRole).value<IPCSourceCheckBoxUserData>() : IPCSourceCheckBoxUserData();
}

// The real password is in the cell's user data; its text is only the mask.
QString IPCManagerWidget::rowPassword(int row) const
{
    const QTableWidgetItem *cell = ui->tableWidget->item(row, ColPassword);
    return cell ? cell->data(Qt::UserRole).toString() : QString();
}

// The mask has a fixed length, so it does not show how long the password is. An empty password
// shows as an empty cell, which tells the user none is set.
void IPCManagerWidget::setPasswordCell(int row, const QString &password)
{
    QTableWidgetItem *cell = ui->tableWidget->item(row, ColPassword);
    cell->setText(password.isEmpty() ? QString() : QString::fromLatin1(kPasswordMask));
    cell->setData(Qt::UserRole, password);
}

void IPCManagerWidget::clearRows()
{
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(0);
}

// Rows come in ascending order, which onDelete depends on. The numbers hold only until rows are
// removed or sorted.
QList<int> IPCManagerWidget::checkedRows() const
{
    QList<int> rows;
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        const QTableWidgetItem *check = ui->tableWidget->item(row, ColCheck);
        if (check && check->checkState() == Qt::Checked)
            rows << row;
    }
    return rows;
}

// Compares the id inside the record as bytes. When several rows share an id, the topmost is
// returned; null means no row has it.
QTableWidgetItem *IPCManagerWidget::rowOfId(const QByteArray &id) const
{
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        QTableWidgetItem *check = ui->tableWidget->item(row, ColCheck);
        if (check && bytes(check->data(Qt::UserRole).value<IPCSourceCheckBoxUserData>().record.id) == id)
            return check;
    }
    return nullptr;
}

void IPCManagerWidget::setRowColor(int row, const QColor &color)
{
    for (int c = 0; c < ColumnCount; ++c) {
        if (QTableWidgetItem *cell = ui->tableWidget->item(row, c))
            cell->setBackground(color);
    }
}

// Records are written in the order shown, so a sorted table is stored sorted. Only records are
// written: a user name or password typed through onPassword is not stored until authentication has
// put it into the address. A failure is logged and the page carries on.
void IPCManagerWidget::rewriteScratchList()
{
    QList<DataSSV_Source_DevInfo> records;
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row)
        records << rowData(row).record;
    // One transaction: a failed rewrite keeps the list that was there.
    const int rc = SQLiteDB::TempSourceTable().rewrite(records);
    if (rc != 0)
        qWarning() << "the camera list was not stored:" << rc;
}

// --- Busy wheel -----------------------------------------------------------

void IPCManagerWidget::showBusy()
{
    m_progressDialog->showOver(ui->tableWidget, kBusySize, this);
}

void IPCManagerWidget::closeBusy()
{
    m_progressDialog->finish();
}

// --- Search ---------------------------------------------------------------

void IPCManagerWidget::onSearchBtnClicked()
{
    // The rows that the header's check state spoke of are about to go, so the next click on it
    // checks all again.
    m_allChecked = false;
    // Only the table is emptied here. The stored list keeps the earlier cameras until the probe's
    // answer rewrites it.
    clearRows();
    // Only the LAN probe is ever asked for (the search mode stays 0).
    const OnvifClient::Post posted = m_client->postReqMsg(request(OnvifClient::LanProbe, QByteArray(4, '\0')));
    if (posted == OnvifClient::Post::QueueFull) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("请求过多,请稍后再试"), Notifier::Ok);
        return;
    }
    // A probe that is still running answers this search too.
    m_searchTimer->start(kSearchMs);
    showBusy();
}

// Ends only the wait. Cameras that answer later still get their rows through slotRespMsg.
void IPCManagerWidget::onTimeOut()
{
    m_searchTimer->stop();
    closeBusy();
}

// Only logs; the rows, the timer and the wheel are handled when the LanProbe message arrives.
void IPCManagerWidget::slotFinishProbIPs()
{
    qInfo("IPCManagerWidget::slotFinishProbIPs");
}

// The message type decides how the bytes are read: FoundOne and LanProbe carry OnvifDevInfo
// entries, AuthResult and Authenticate carry OnvifAuthInfo entries. Each entry is copied out with
// memcpy, because data in a byte array need not be aligned for the struct.
void IPCManagerWidget::slotRespMsg(int errCode, const RespMsg &msg)
{
    constexpr int kInfoSize = int(sizeof(OnvifDevInfo));
    constexpr int kResultSize = int(sizeof(OnvifAuthInfo));
    switch (msg.type) {
    case OnvifClient::FoundOne:
        if (errCode == 0 && msg.data.size() >= kInfoSize) {
            OnvifDevInfo info;
            std::memcpy(&info, msg.data.constData(), sizeof info);
            addCameraRow(IpcCameraRecords::fromDevInfo(info));
        }
        // The wheel goes with the first camera found, so the user can start working; the search
        // timer runs on until LanProbe arrives or it times out.
        closeBusy();
        break;
    case OnvifClient::LanProbe:
        if (errCode == 0) {
            // Takes whole entries only: the bound leaves a shorter remainder at the end unread.
            for (int at = 0; at + kInfoSize <= msg.data.size(); at += kInfoSize) {
                OnvifDevInfo info;
                std::memcpy(&info, msg.data.constData() + at, sizeof info);
                addCameraRow(IpcCameraRecords::fromDevInfo(info));
            }
        }
        // Done for a failed probe too, so the stored list then matches whatever the table holds
        // after the search emptied it.
        rewriteScratchList();
        m_searchTimer->stop();
        closeBusy();
        break;
    case OnvifClient::AuthResult:
        // One camera of a running batch: its row changes now, while the wheel and the batch timer
        // wait for AuthFinished.
        applyAuthResult(errCode, msg.data, false);
        break;
    case OnvifClient::AuthFinished:
        // What the batch found is kept as well.
        rewriteScratchList();
        m_batchTimer->stop();
        closeBusy();
        // Comes after closeBusy, so the message does not appear under the wheel.
        reportStreamsNotOpened();
        break;
    case OnvifClient::Authenticate:
        // The last argument asks for the block defaults from completeBlockRecord as well: sizes,
        // name and multicast addresses.
        for (int at = 0; at + kResultSize <= msg.data.size(); at += kResultSize)
            applyAuthResult(0, msg.data.mid(at, kResultSize), true);
        closeBusy();
        break;
    default:
        break;
    }
}

// --- Authentication -------------------------------------------------------

void IPCManagerWidget::applyAuthResult(int errCode, const QByteArray &data, bool block)
{
    // Shorter data cannot hold a result, and the memcpy below would read past its end.
    if (data.size() < int(sizeof(OnvifAuthInfo)))
        return;
    OnvifAuthInfo info;
    std::memcpy(&info, data.constData(), sizeof info);
    // Looked up by id and not by row number, since the user may have sorted, deleted or cleared
    // rows after the request went out. A result whose row is gone is dropped.
    QTableWidgetItem *check = rowOfId(bytes(info.id));
    if (!check)
        return;
    const int row = check->row();
    QTableWidgetItem *ipCell = ui->tableWidget->item(row, ColIp);
    // Removes the note an earlier attempt may have left, so a tooltip seen later belongs to this
    // result.
    ipCell->setToolTip(QString());
    if (errCode != OnvifClient::AuthOk) {
        setRowColor(row, Qt::red);
        // Not the user or password: the camera took them, its stream failed.
        if (errCode == OnvifClient::AuthStreamNotOpened) {
            ipCell->setToolTip(tr("码流无法打开"));
            m_streamsNotOpened << ipCell->text();
        }
        return;
    }
    DataSSV_Source_DevInfo record;
    // On false the record was never filled, so the function has to leave here; the row keeps the
    // record and address it had.
    if (!IpcCameraRecords::fromAuthInfo(info, &record)) {
        qWarning().noquote() << "camera" << text(info.ip) << "gave a stream address too long to keep";
        setRowColor(row, Qt::red);
        return;
    }
    if (block)
        IpcCameraRecords::completeBlockRecord(&record);
    // Only the record is replaced. The ip, type and id beside it stay as they were when the row
    // was added, and the changed copy has to be set back on the item to take effect.
    IPCSourceCheckBoxUserData rowValue = check->data(Qt::UserRole).value<IPCSourceCheckBoxUserData>();
    rowValue.record = record;
    check->setData(Qt::UserRole, QVariant::fromValue(rowValue));
    QTableWidget *t = ui->tableWidget;
    // The cells are not bound to the record, so the ones that show address and sizes are written
    // again by hand, the address again without its credentials.
    t->item(row, ColAddress)->setText(redactUrlCredentials(text(record.media_url)));
    t->item(row, ColAddress)->setToolTip(t->item(row, ColAddress)->text());
    t->item(row, ColMainSize)->setText(sizeText(record.width, record.height));
    t->item(row, ColSubSize)->setText(sizeText(record.sub_width, record.sub_height));
    setRowColor(row, Qt::green);
}

// Sends the checked cameras as one batch. The user name comes from the visible cell and the
// password from the hidden data, so what onPassword set is used even though the records do not
// hold it yet. The results come back one by one through slotRespMsg.
void IPCManagerWidget::onAuth()
{
    QList<IpcCameraRecords::Camera> cameras;
    for (const int row : checkedRows())
        cameras.append({rowData(row).record, ui->tableWidget->item(row, ColUser)->text(), rowPassword(row)});
    const QByteArray batch = IpcCameraRecords::authBatch(cameras);
    if (batch.isEmpty()) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("请选中需要认证的IPC"), Notifier::Ok);
        return;
    }
    // Anything but Accepted stops here, unlike in the search, where a probe already running will
    // do: another batch would not contain these cameras.
    if (m_client->postReqMsg(request(OnvifClient::Authenticate, batch)) != OnvifClient::Post::Accepted) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("请求过多,请稍后再试"), Notifier::Ok);
        return;
    }
    // Should the batch's end never come, the wait ends once every camera
    // has had its time.
    m_streamsNotOpened.clear();
    // Counted from the batch and not from the checked rows, because authBatch leaves out repeated
    // ids. With requests of 340 bytes, 1020 bytes are 3 cameras, and the timer gets three times
    // the bound for one.
    const int cameraCount = batch.size() / int(sizeof(OnvifAuthRequest));
    m_batchTimer->start(cameraCount * m_client->perCameraBoundMs());
    showBusy();
}

void IPCManagerWidget::reportStreamsNotOpened()
{
    if (m_streamsNotOpened.isEmpty())
        return;
    // mid makes a copy, so the member can be cleared before the message is shown. Twelve cameras
    // give ten names and then "…".
    QStringList shown = m_streamsNotOpened.mid(0, kListedCameras);
    if (m_streamsNotOpened.size() > kListedCameras)
        shown << QStringLiteral("…");
    m_streamsNotOpened.clear();
    GlobalData::getInstance()->showInformation(
        tr("提示"), tr("以下摄像机接受了用户名和密码,但码流无法打开:\n%1").arg(shown.join(QStringLiteral(", "))),
        Notifier::Ok);
}

// Only the wait ends. The batch is not cancelled here, and results that still arrive colour their
// rows as usual.
void IPCManagerWidget::onBatchTimeOut()
{
    closeBusy();
    GlobalData::getInstance()->showInformation(tr("提示"), tr("认证超时,部分摄像机没有应答"), Notifier::Ok);
}

// Writes the cells only. The records and shown addresses change when onAuth has sent the new
// values and a camera accepted them.
void IPCManagerWidget::onPassword()
{
    IpcUserDlg dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The checked rows are read after the dialog has closed, so rows that came or went while it
    // was open are taken into account.
    for (const int row : checkedRows()) {
        ui->tableWidget->item(row, ColUser)->setText(dialog.user());
        setPasswordCell(row, dialog.password());
    }
}

// --- Manual entry, deleting, clearing ---------------------------------------

void IPCManagerWidget::onAddRtspClick()
{
    DataSSV_Source_DevInfo record;
    // The dialog writes into this record through the pointer. Zeroing it first lets
    // fillManualDefaults tell values that were not given.
    std::memset(&record, 0, sizeof record);
    AddRtspDlg dialog(&record, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Has to come before addCameraRow, whose own defaults fill only what is still 0: a missing
    // frame rate becomes 30 here, where the row defaults would make it 25.
    IpcCameraRecords::fillManualDefaults(&record);
    addCameraRow(record);
    rewriteScratchList();
}

void IPCManagerWidget::onDelete()
{
    const QList<int> rows = checkedRows();
    // From the bottom up, because removing a row moves those below it. With rows 1 and 3 checked,
    // removing 1 first would turn 3 into 2, and the wrong camera would go next.
    for (int i = rows.size() - 1; i >= 0; --i)
        ui->tableWidget->removeRow(rows.at(i));
    rewriteScratchList();
}

// Rewriting from the emptied table empties the stored list too.
void IPCManagerWidget::onClear()
{
    clearRows();
    rewriteScratchList();
}

// --- Cameras as sources ----------------------------------------------------

void IPCManagerWidget::addSource()
{
    // Collects first and writes later: two checked rows with the same id refuse the whole
    // selection before anything is stored, while a camera already in the tree is merely passed
    // over further down.
    QList<DataSSV_Source_DevInfo> collected;
    QSet<QByteArray> ids;
    bool duplicate = false;
    for (const int row : checkedRows()) {
        const DataSSV_Source_DevInfo record = rowData(row).record;
        // The stored id is the digest of the main address; a row without
        // one is compared by its own id.
        const QByteArray id = record.media_url[0] ? NewSourceRecords::sourceId(record.media_url) : bytes(record.id);
        if (ids.contains(id))
            duplicate = true;
        ids.insert(id);
        collected << record;
    }
    if (collected.isEmpty())
        return;
    if (duplicate) {
        GlobalData::getInstance()->showInformation(tr("提示"), tr("选中信号有重复的,请取消重复的选中,然后再添加!"),
                                                   Notifier::Ok);
        return;
    }
    QTreeWidgetItem *target = m_treeView->targetGroupItem();
    // The group's tree item carries its id in the user data; each record gets it as group_id.
    const int groupId = target->data(0, Qt::UserRole).toInt();
    SQLiteDB::SourceTable table;
    // New cameras go after the present ones: with a highest sort of 7 they get 8, 9 and so on. The
    // lower bound of 0 makes the first number at least 1.
    qint64 sort = std::max<qint64>(0, table.getMaxSort());
    bool invalid = false;
    QList<DataSSV_Source_DevInfo> records;
    // The loop variable is a copy on purpose, as prepareCameraSource and the lines below change it
    // while collected stays as read.
    for (DataSSV_Source_DevInfo record : qAsConst(collected)) {
        if (record.media_url[0] && m_treeController.indexOfSource(QString::fromLatin1(NewSourceRecords::sourceId(
                                       record.media_url)))
                                       >= 0)
            continue;
        // A camera that is refused takes no sort number and does not hold up the others; the user
        // is told once, after the rest are stored.
        if (!NewSourceRecords::prepareCameraSource(&record)) {
            invalid = true;
            continue;
        }
        record.group_id = groupId;
        record.sort = ++sort;
        records << record;
    }
    bool stored = false;
    bool failed = false;
    if (!records.isEmpty()) {
        // One transaction for the lot; each camera is kept or refused alone.
        QVector<SQLiteDB::SourceTable::AddOutcome> outcomes;
        table.addAll(&records, m_adminUserId, &outcomes);
        for (int i = 0; i < records.size(); ++i) {
            // A missing outcome counts as Failed, so a list shorter than the records cannot pass a
            // camera off as stored.
            switch (outcomes.value(i, SQLiteDB::SourceTable::AddOutcome::Failed)) {
            case SQLiteDB::SourceTable::AddOutcome::Added:
                m_treeView->appendSourceItem(target, records.at(i));
                stored = true;
                break;
            case SQLiteDB::SourceTable::AddOutcome::Exists:
                break; // stored before, for whoever: not listed twice
            default:
                failed = true;
                break;
            }
        }
    }
    // Announced once for the whole lot, and only when at least one camera was really added.
    if (stored)
        UIData::getInstance()->setDataChanged();
    if (invalid)
        GlobalData::getInstance()->showInformation(tr("提示"), tr("IPC信号源URL不合法"), Notifier::Ok);
    if (failed)
        GlobalData::getInstance()->showInformation(tr("提示"), tr("保存失败"), Notifier::Ok);
}

// --- Camera list workbooks --------------------------------------------------

QString IPCManagerWidget::templateFolder()
{
    // The paths are relative, so they depend on the directory the program runs in.
    return UIData::getInstance()->m_languageIndex == 1 ? QStringLiteral("./xlsx/zh_tw")
                                                        : QStringLiteral("./xlsx/zh_cn");
}

// The template folder is where the file dialog starts; when it is absent the button does nothing.
// A cancelled dialog gives an empty path and ends here too.
void IPCManagerWidget::onImportSource()
{
    const QDir folder(templateFolder());
    if (!folder.exists())
        return;
    const QString path = GlobalData::getInstance()->notifier()->getOpenFileName(
        nullptr, tr("打开信号源文件"), folder.absolutePath(), QStringLiteral("xlsx Files(*.xlsx)"));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    importWorkbook(path);
}

bool IPCManagerWidget::importWorkbook(const QString &path)
{
    // Read away from the page: the wheel turns while a long list is read.
    CameraWorkbookImport::Result result;
    // The thread writes into the local result by reference. That holds because this function does
    // not go on before the thread has ended, and result is not read until then.
    QThread *reader = QThread::create([&result, path] { result = CameraWorkbookImport::importFile(path); });
    QEventLoop wait;
    // Connected before the start. The signal comes from the other thread, so quit is queued to
    // this one, and a reader that finishes before exec still ends the loop.
    connect(reader, &QThread::finished, &wait, &QEventLoop::quit);
    showBusy();
    reader->start();
    // Clicks and keys are held back so that no second import can begin, but timers and client
    // answers are still handled, so rows may be added meanwhile.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // finished is emitted just before the thread really ends, and deleting a QThread that is still
    // running aborts the program.
    reader->wait();
    delete reader;
    closeBusy();

    qInfo().noquote() << "xlsx.dimension(): " << result.firstRow << result.firstColumn << result.lastRow
                      << result.lastColumn;
    if (result.status == CameraWorkbookImport::Status::BadFormat) {
        qWarning().noquote() << "camera list refused:" << result.detail;
        GlobalData::getInstance()->showInformation(tr("提示"), tr("文件格式不正确!"), Notifier::Ok);
        return false;
    }
    // Done before the cell status is looked at, so the cameras ahead of a bad cell are shown as
    // well.
    for (const DataSSV_Source_DevInfo &record : qAsConst(result.records))
        addCameraRow(record);
    if (result.status == CameraWorkbookImport::Status::BadCell) {
        const QString format = result.notRtsp ? tr("data error exists in row %d column %d, it is not rstp")
                                              : tr("data error exists in row %d column %d");
        GlobalData::getInstance()->showInformation(tr("提示"), rowColumnText(format, result.row, result.column),
                                                   Notifier::Ok);
        return false;
    }
    rewriteScratchList();
    if (result.leftOut > 0) {
        qWarning().noquote() << "camera list:" << result.leftOut << "rows after the first"
                             << CameraWorkbookImport::kMaxCameras << "cameras not taken";
        GlobalData::getInstance()->showInformation(
            tr("提示"),
            tr("文件中的摄像机多于%1个,只导入了前%2个").arg(CameraWorkbookImport::kMaxCameras).arg(result.records.size()),
            Notifier::Ok);
    }
    return true;
}

void IPCManagerWidget::onViewTemplate()
{
    const QDir folder(QStringLiteral("./xlsx"));
    if (folder.exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absolutePath()));
}

// --- Header and cells -----------------------------------------------------

void IPCManagerWidget::onTableWidgetHeadClicked(int col)
{
    QTableWidget *t = ui->tableWidget;
    if (col == ColCheck) {
        // The header has no check box of its own, so this flag remembers what the next click does.
        // It does not follow single boxes: after all were checked, the next click clears them even
        // if some were changed by hand.
        m_allChecked = !m_allChecked;
        const Qt::CheckState state = m_allChecked ? Qt::Checked : Qt::Unchecked;
        for (int row = 0; row < t->rowCount(); ++row) {
            if (QTableWidgetItem *check = t->item(row, ColCheck))
                check->setCheckState(state);
        }
        return;
    }
    // One direction is shared by all columns: after an ascending sort by IP, a click on the name
    // sorts by name descending.
    const Qt::SortOrder order = m_sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    t->sortItems(col, order);
    m_sortOrder = m_sortOrder == 0 ? 1 : 0;
}

// A click elsewhere in a row checks it and never clears it. The check column is left out because
// the box handles its own clicks, and setting it here would undo a clearing click.
void IPCManagerWidget::onTableItemClicked(QTableWidgetItem *item)
{
    if (!item || item->column() == ColCheck)
        return;
    if (QTableWidgetItem *check = ui->tableWidget->item(item->row(), ColCheck))
        check->setCheckState(Qt::Checked);
}

// --- Tree -----------------------------------------------------------------

void IPCManagerWidget::initTree()
{
    m_treeView->initTree();
}

void IPCManagerWidget::reloadTree()
{
    m_treeView->reloadTree();
}

// Takes ownership and destroys the openers set before, including the default ones from the
// constructor.
void IPCManagerWidget::setDialogOpeners(std::unique_ptr<SourceDialogOpeners> openers)
{
    m_openers = std::move(openers);
}

void IPCManagerWidget::onAddPlanSource()
{
    // The tree is read again only when the dialog reports true, so a cancelled one costs no
    // reload.
    if (m_openers->runPlanSourceDialog(this))
        reloadTree();
}

void IPCManagerWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a restored window. Only a show made
    // by the program reloads the tree, which picks up changes made while the page was hidden.
    if (!event->spontaneous())
        reloadTree();
}

// This and the handlers after it only pass the button clicks on to m_treeView, which does the work
// on the selected items; a change in behaviour belongs there.
void IPCManagerWidget::addSrcGroup()
{
    m_treeView->addSrcGroup();
}

void IPCManagerWidget::deleteItem()
{
    m_treeView->deleteItem();
}

void IPCManagerWidget::prevToItem()
{
    m_treeView->prevToItem();
}

void IPCManagerWidget::nextToItem()
{
    m_treeView->nextToItem();
}

void IPCManagerWidget::renameItem()
{
    m_treeView->renameItem();
}

void IPCManagerWidget::showPropertyItem()
{
    m_treeView->showPropertyItem();
}

void IPCManagerWidget::changeSourceMode()
{
    m_treeView->changeSourceMode();
}
