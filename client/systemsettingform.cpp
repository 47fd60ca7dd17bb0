/*
 * Edits the system settings and starts the operations that move or erase the installation's data.
 * Values reach the widgets from the sys_setting table and from UIData, and onSaveClicked checks
 * the addresses before it writes everything back through UIData's setters. An exchange with a
 * management node or a push of the wall data is started here and ends in a finish slot, with a
 * busy dialog over the form in between. Sending, fetching, pushing and resetting each need the
 * administrator check first, as does saving a changed manager address.
 */
#include "client/systemsettingform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

#include "db/administratorcheck.h"
#include "app/globaldata.h"
#include "app/iphelpers.h"
#include "app/notifier.h"
#include "app/progressdialog.h"
#include "db/uidata.h"
#include "client/factorydatareset.h"
#include "client/logincontroller.h"
#include "db/dbresult.h"
#include "db/sysconfigtable.h"
#include "sync/syncfilework.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "walleditor/setnodewalldatathread.h"

#include "ui_systemsettingform.h"

namespace {

constexpr int kBusySide = 100;
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 999999;
constexpr int kMaxPreviewWindows = 1024;
constexpr int kMaxIntervalWindows = 256;
constexpr int kMaxRealtimeWindows = 1024;

// Defaults of the values a missing row leaves as they are.
struct Loaded
{
    int maxWindow0 = 16;
    int maxWindow1 = 24;
    int maxWindow2 = 32;
    int sourcePreview = 1;
    int windowPreview = 1;
    int scenePreview = 1;
    int vlanMode = 0;
    int sourceMode = 0;
    int searchMode = 0;
    int sceneCallMode = 0;
    int mainWindowHideMode = 0;
    int mcastVersion = 0;
    int lang[4] = {1, 1, 1, 1};
};

// Zero selects the first button and any other number the second, so an unexpected stored value
// still leaves one of the two checked.
void pick(QRadioButton *first, QRadioButton *second, int value)
{
    (value == 0 ? first : second)->setChecked(true);
}

} // namespace

SystemSettingForm::SystemSettingForm(QWidget *parent) : QWidget(parent), ui(new Ui::SystemSettingForm)
{
    ui->setupUi(this);
    ui->versionLabel->setText(GlobalData::getInstance()->m_softVersion);
    // The ranges must be in place before loadSettings runs, since a spin box clamps a value to the
    // range it has at that moment.
    ui->fontSizeSpin->setRange(kMinFontSize, kMaxFontSize);
    ui->previewNumSpin->setRange(0, kMaxPreviewWindows);
    ui->intervalNumSpin->setRange(0, kMaxIntervalWindows);
    ui->realtimeNumSpin->setRange(0, kMaxRealtimeWindows);
    fillCombos();

    // The hidden spin boxes and the stream address are still loaded and saved with the rest, so
    // they carry their current values through a save.
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{ui->previewNumLabel, ui->previewNumSpin, ui->intervalNumLabel,
                                          ui->intervalNumSpin, ui->realtimeNumLabel, ui->realtimeNumSpin,
                                          ui->streamIpLabel, ui->streamIpEdit, ui->syncModeLabel, ui->syncOffRadio,
                                          ui->syncOnRadio, ui->syncMethodLabel, ui->syncFullRadio,
                                          ui->syncIncRadio, ui->clearThirdBtn})
        hidden->hide();
    // Radio buttons under one parent exclude each other by default; a group for each set lets
    // every question keep its own answer.
    const QList<QList<QRadioButton *>> sets{
        {ui->searchBothRadio, ui->searchMcastRadio, ui->searchBcastRadio},
        {ui->mainStreamRadio, ui->subStreamRadio},
        {ui->sceneFastRadio, ui->scenePreviewRadio},
        {ui->gridHideRadio, ui->gridShowRadio},
        {ui->mainDefaultRadio, ui->mainFastRadio},
        {ui->pushCurrentRadio, ui->pushStartRadio},
        {ui->syncOffRadio, ui->syncOnRadio},
        {ui->syncFullRadio, ui->syncIncRadio},
    };
    for (const QList<QRadioButton *> &set : sets) {
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        for (QRadioButton *button : set)
            group->addButton(button);
    }

    // Comes after the groups, because checking a button relies on its group to clear the others of
    // the set.
    loadSettings();

    const UIData *data = UIData::getInstance();
    pick(ui->syncOffRadio, ui->syncOnRadio, data->m_syncMode);
    pick(ui->syncFullRadio, ui->syncIncRadio, data->m_syncMethod);
    // The manager address is filled here and after a download, not in loadSettings, so showing the
    // form again keeps what was typed.
    ui->managerIpEdit->setPlainText(data->m_managerIp);

    m_pusher = new SetNodeWallDataThread(this);
    m_busy = new ProgressDialog(this);
    m_busy->setCancelBtnVisible(false);
    m_busy->installEventFilter(this);

    connect(ui->saveBtn, &QPushButton::clicked, this, &SystemSettingForm::onSaveClicked);
    connect(ui->restoreBtn, &QPushButton::clicked, this, &SystemSettingForm::onRestoreData);
    connect(ui->sendDataBtn, &QPushButton::clicked, this, &SystemSettingForm::onSaveData);
    connect(ui->fetchDataBtn, &QPushButton::clicked, this, &SystemSettingForm::onUploadData);
    connect(ui->oneKeyBtn, &QPushButton::clicked, this, &SystemSettingForm::onSetData);
    connect(ui->clearThirdBtn, &QPushButton::clicked, this, &SystemSettingForm::onResetThirdPartyData);
    connect(m_pusher, &SetNodeWallDataThread::finish, this, &SystemSettingForm::onSetDataFinish);
    // The manager is shared, so its finish signals are not tied to this form; the exchange number
    // lets onSendFileFinish recognise its own send.
    SyncTcpJsonDataProcManager *sync = SyncTcpJsonDataProcManager::getInstance();
    connect(sync, &SyncTcpJsonDataProcManager::sendDBFileFinish, this, &SystemSettingForm::onSendFileFinish);
    connect(sync, &SyncTcpJsonDataProcManager::recvDBFileFinish, this, &SystemSettingForm::onRecvFileFinish);
}

SystemSettingForm::~SystemSettingForm()
{
    delete ui;
}

void SystemSettingForm::fillCombos()
{
    // Cleared first because changeEvent calls this again for a new language. The order of the
    // entries must stay, as onSaveClicked stores the index and not the item data.
    ui->vlanCombo->clear();
    ui->vlanCombo->addItem(tr("否"), 0);
    ui->vlanCombo->addItem(tr("是"), 1);
    ui->mcastCombo->clear();
    ui->mcastCombo->addItem(QStringLiteral("v1"), 0);
    ui->mcastCombo->addItem(QStringLiteral("v2"), 1);
}

bool SystemSettingForm::isValidManagerIpList(const QString &text)
{
    // Accepts one address or several joined by single commas. The first number of each runs from 1
    // to 255 and the other three from 0 to 255; a leading 0, a padded number such as 01, a blank
    // after a comma or a comma at the end fails.
    static const QRegularExpression pattern(QStringLiteral(
        "^((25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]\\d|[1-9])\\.)((25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]?\\d)\\.){2}"
        "(25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]?\\d)"
        "(,((25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]\\d|[1-9])\\.)((25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]?\\d)\\.){2}"
        "(25[0-5]|2[0-4]\\d|1\\d{2}|[1-9]?\\d))*$"));
    // \d of a QRegularExpression also takes other scripts' digits.
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() > 0x7f)
            return false;
    }
    return pattern.match(text).hasMatch();
}

void SystemSettingForm::loadSettings()
{
    Loaded v;
    QList<SQLiteDB::SysConfigInfo> rows;
    SQLiteDB::SysConfigTable().getList("sys_setting", rows);
    QHash<QByteArray, int *> keys{
        {"max_window_video_num_0", &v.maxWindow0},
        {"max_window_video_num_1", &v.maxWindow1},
        {"max_window_video_num_2", &v.maxWindow2},
        {"source_preview_val", &v.sourcePreview},
        {"window_preview_val", &v.windowPreview},
        {"scene_preview_val", &v.scenePreview},
        {"vlan_mode", &v.vlanMode},
        {"source_mode", &v.sourceMode},
        {"search_mode", &v.searchMode},
        {"scene_call_mode", &v.sceneCallMode},
        {"mainwindow_hide_mode", &v.mainWindowHideMode},
        {"mcast_version", &v.mcastVersion},
        // The switches are read back from the table: setting them there
        // leaves UIData's copy as it was until the next reload.
        {"support_lang_zh", &v.lang[0]},
        {"support_lang_tw", &v.lang[1]},
        {"support_lang_en", &v.lang[2]},
        {"support_lang_ru", &v.lang[3]},
    };
    for (const SQLiteDB::SysConfigInfo &row : qAsConst(rows)) {
        // The map leads from a key to the field it fills; a row with another key gives a null
        // pointer and is passed over. A value that is no number becomes 0, not the default.
        if (int *target = keys.value(QByteArray(row.key)))
            *target = QByteArray(row.value).toInt();
    }
    // The grid, push mode, addresses and font size below come from this copy in memory, the other
    // settings from the table rows read above.
    const UIData *data = UIData::getInstance();

    // Preview is number 2, interval 1 and realtime 0. onSaveClicked passes the same numbers to
    // setMaxWindowVideoNum, so the two places must change together.
    ui->previewNumSpin->setValue(v.maxWindow2);
    ui->intervalNumSpin->setValue(v.maxWindow1);
    ui->realtimeNumSpin->setValue(v.maxWindow0);
    ui->sourcePreviewCheck->setChecked(v.sourcePreview == 1);
    ui->windowPreviewCheck->setChecked(v.windowPreview == 1);
    ui->scenePreviewCheck->setChecked(v.scenePreview == 1);
    ui->langZhCheck->setChecked(v.lang[0] == 1);
    ui->langTwCheck->setChecked(v.lang[1] == 1);
    ui->langEnCheck->setChecked(v.lang[2] == 1);
    ui->langRuCheck->setChecked(v.lang[3] == 1);
    // As the program acts on them: only 1 binds to the chosen interface, any
    // nonzero version searches the second group.
    ui->vlanCombo->setCurrentIndex(v.vlanMode == 1 ? 1 : 0);
    ui->mcastCombo->setCurrentIndex(v.mcastVersion != 0 ? 1 : 0);
    // 0 and 2 have their own buttons; 1 and any unknown number select the remaining one. A stored
    // 5 is therefore shown like 1, and the next save passes on 1.
    if (v.searchMode == 0)
        ui->searchBothRadio->setChecked(true);
    else if (v.searchMode == 2)
        ui->searchBcastRadio->setChecked(true);
    else
        ui->searchMcastRadio->setChecked(true);
    pick(ui->mainStreamRadio, ui->subStreamRadio, v.sourceMode);
    pick(ui->sceneFastRadio, ui->scenePreviewRadio, v.sceneCallMode);
    pick(ui->mainDefaultRadio, ui->mainFastRadio, v.mainWindowHideMode);
    pick(ui->gridHideRadio, ui->gridShowRadio, data->m_showWallNodeGrid);
    pick(ui->pushCurrentRadio, ui->pushStartRadio, data->m_pushStreamOpenMode);
    ui->previewServerEdit->setText(data->m_previewServerIp);
    ui->streamIpEdit->setPlainText(data->m_streamIp);
    ui->fontSizeSpin->setValue(data->m_systemFontSize);
}

void SystemSettingForm::info(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void SystemSettingForm::onSaveClicked()
{
    const QString managerIp = ui->managerIpEdit->toPlainText();
    // All three addresses are checked before the first setter runs, so a refused one leaves every
    // setting as it was. An empty field is accepted, and only the manager field may hold a list.
    if (!managerIp.isEmpty() && !isValidManagerIpList(managerIp)) {
        info(tr("设置的管理IP不合法,请设置合法的IP,多个IP请用,隔开"));
        return;
    }
    const QString previewIp = ui->previewServerEdit->text();
    if (!previewIp.isEmpty() && !isValidIp(previewIp)) {
        info(tr("设置的预览服务IP不合法"));
        return;
    }
    const QString streamIp = ui->streamIpEdit->toPlainText();
    if (!streamIp.isEmpty() && !isValidIp(streamIp)) {
        info(tr("设置的流媒体IP不合法"));
        return;
    }
    // The administrator is asked only when the manager text differs from the current one. A
    // refusal returns before the first setter, so the other edits are not saved either.
    UIData *data = UIData::getInstance();
    // Another management node would be handed this installation's data.
    if (managerIp != data->m_managerIp && !AdministratorCheck::confirm(this, "changing the management nodes"))
        return;
    data->setPreviewServerIp(previewIp);
    data->setStreamIp(streamIp);
    data->setManagerIp(managerIp);
    data->setMaxWindowVideoNum(0, ui->realtimeNumSpin->value());
    data->setMaxWindowVideoNum(1, ui->intervalNumSpin->value());
    data->setMaxWindowVideoNum(2, ui->previewNumSpin->value());
    data->setPreviewVal(0, ui->sourcePreviewCheck->isChecked() ? 1 : 0);
    data->setPreviewVal(1, ui->windowPreviewCheck->isChecked() ? 1 : 0);
    data->setPreviewVal(2, ui->scenePreviewCheck->isChecked() ? 1 : 0);
    // Positions 0 to 3 follow the order of the four language keys in loadSettings; a swap here
    // would show up as swapped boxes at the next load.
    data->setSupportLang(0, ui->langZhCheck->isChecked() ? 1 : 0);
    data->setSupportLang(1, ui->langTwCheck->isChecked() ? 1 : 0);
    data->setSupportLang(2, ui->langEnCheck->isChecked() ? 1 : 0);
    data->setSupportLang(3, ui->langRuCheck->isChecked() ? 1 : 0);
    data->setSystemFontSize(ui->fontSizeSpin->value());
    data->setVlanMode(ui->vlanCombo->currentIndex());
    data->setMcastVersion(ui->mcastCombo->currentIndex());
    data->setSourceMode(ui->mainStreamRadio->isChecked() ? 0 : 1);
    data->setSearchMode(ui->searchBothRadio->isChecked() ? 0 : ui->searchBcastRadio->isChecked() ? 2 : 1);
    data->setShowWallNodeGrid(ui->gridHideRadio->isChecked() ? 0 : 1);
    data->setPushStreamOpenMode(ui->pushCurrentRadio->isChecked() ? 0 : 1);
    data->setSceneCallMode(ui->sceneFastRadio->isChecked() ? 0 : 1);
    data->setMainWindowHideMode(ui->mainDefaultRadio->isChecked() ? 0 : 1);
    // Emitted after the last setter, so a directly connected slot runs when every value has been
    // handed to UIData.
    emit signalDataChange();
    data->setDataChanged();
}

// Common path of sending and fetching: question, address check, administrator check, then the
// start. False means that nothing was changed or started; after true the busy dialog stays until a
// finish slot takes it down.
bool SystemSettingForm::startExchange(bool send)
{
    GlobalData *g = GlobalData::getInstance();
    const QString question = send ? tr("请确定管理IP是否正确？此操作将发送配置到管理节点?")
                                  : tr("请确定管理IP是否正确？此操作将下载管理节点数据到本地?");
    if (g->showMessageBox(tr("提示"), question, Notifier::Yes | Notifier::No, Notifier::No) != Notifier::Yes)
        return false;
    const QString ip = ui->managerIpEdit->toPlainText();
    if (ip.isEmpty()) {
        info(tr("管理IP不存在!"));
        return false;
    }
    // Uses the check for one address, not the list check of onSaveClicked, because the text
    // becomes the single host of this exchange.
    if (!isValidIp(ip)) {
        info(tr("管理IP不合法!"));
        return false;
    }
    if (!AdministratorCheck::confirm(this, send ? "sending the data" : "fetching the data"))
        return false;
    UIData *data = UIData::getInstance();
    data->setManagerIp(ip);
    if (send) {
        // The old version has to be read before updateDbVersion, since onSendFileFinish puts it
        // back when this send fails.
        m_versionBeforeSend = data->m_dbVersion;
        data->setDataChanged();
        data->updateDbVersion();
    }
    SyncTcpJsonDataProcManager *sync = SyncTcpJsonDataProcManager::getInstance();
    // Other hosts are dropped before the start, so the exchange is set up with the confirmed
    // address alone; it is added only if it was not already there.
    sync->removeHostsExcept({ip});
    if (!sync->hasHost(ip))
        sync->addHost(ip);
    quint64 exchange = 0;
    // 1 sends and 2 fetches. The exchange number is kept for a send only, because only a failed
    // send has a version to take back.
    sync->startWork(send ? 1 : 2, &exchange);
    if (send)
        m_sendExchange = exchange;
    showBusy(true);
    return true;
}

void SystemSettingForm::onSaveData()
{
    startExchange(true);
}

void SystemSettingForm::onUploadData()
{
    startExchange(false);
}

void SystemSettingForm::onSendFileFinish(bool ok, quint64 exchange)
{
    showBusy(false);
    // The version goes back only if the failed exchange is this form's own send: with send 7 open,
    // a failure of 7 restores it and a failure of 6 does not. Zero is excluded because
    // m_sendExchange is set to zero once a send has ended, and a failure numbered 0 would then
    // match.
    if (!ok && exchange != 0 && exchange == m_sendExchange)
        UIData::getInstance()->restoreDbVersion(m_versionBeforeSend);
    // Cleared after a success too, so a later report with the same number cannot take the version
    // back.
    if (exchange == m_sendExchange)
        m_sendExchange = 0;
    info(ok ? tr("保存成功") : tr("保存失败"));
}

void SystemSettingForm::onRecvFileFinish(int code, quint64 exchange)
{
    Q_UNUSED(exchange)
    showBusy(false);
    if (code == SyncFileWork::kDone) {
        info(tr("获取成功"));
        // The reload comes first, since loadSettings and the address field read UIData, which
        // would otherwise still hold the values from before the download.
        UIData::getInstance()->reloadData();
        LoginController::connectManagerNodes();
        loadSettings();
        ui->managerIpEdit->setPlainText(UIData::getInstance()->m_managerIp);
    } else if (code == SyncFileWork::kNotNewer) {
        // Told apart from a failure for the user only; nothing is reloaded in either case.
        info(tr("数据版本一样"));
    } else {
        info(tr("获取失败"));
    }
}

void SystemSettingForm::onSetData()
{
    if (!AdministratorCheck::confirm(this, "pushing the configuration"))
        return;
    // The pusher's finish signal leads to onSetDataFinish, which takes the busy dialog down and
    // asks pushed() for the outcome.
    m_pusher->startWork();
    showBusy(true);
}

void SystemSettingForm::onSetDataFinish()
{
    showBusy(false);
    // Anything the push had to leave out (a refused upload, a picture that
    // does not load, a wall the nodes cannot join) makes it a failure.
    info(m_pusher->pushed() ? tr("设置成功") : tr("设置失败"));
}

void SystemSettingForm::onRestoreData()
{
    // The question defaults to No, and the administrator check is reached only after a Yes because
    // the second operand is skipped otherwise. Either refusal returns before the reset.
    if (GlobalData::getInstance()->showMessageBox(tr("提示"), tr("此操作将删除所有屏组，矩阵，信号，用户数据,确定要继续吗?"),
                                                   Notifier::Yes | Notifier::No, Notifier::No)
            != Notifier::Yes
        || !AdministratorCheck::confirm(this, "factory data"))
        return;
    // A successful reset does not reload the form; the message asks for a restart instead.
    if (!FactoryDataReset::run()) {
        info(tr("恢复出厂数据失败"));
        return;
    }
    info(tr("删除成功, 请重启软件"));
}

void SystemSettingForm::showBusy(bool show)
{
    if (show) {
        m_busy->showOver(this, kBusySide);
        return;
    }
    m_busy->finish();
}

void SystemSettingForm::showEvent(QShowEvent *event)
{
    // Each show reads the settings again, so edits that were not saved give way to the current
    // values.
    loadSettings();
    QWidget::showEvent(event);
}

void SystemSettingForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        const int vlan = ui->vlanCombo->currentIndex();
        const int mcast = ui->mcastCombo->currentIndex();
        ui->retranslateUi(this);
        // Refilling clears both lists and with them the selection, which is why the two indices
        // are taken before and set again after.
        fillCombos();
        ui->vlanCombo->setCurrentIndex(vlan);
        ui->mcastCombo->setCurrentIndex(mcast);
        // Renewing the texts can put the form's own label text back, so the version is written
        // again.
        ui->versionLabel->setText(GlobalData::getInstance()->m_softVersion);
    }
    QWidget::changeEvent(event);
}

bool SystemSettingForm::eventFilter(QObject *watched, QEvent *event)
{
    // The busy dialog has no cancel: Escape would close it under the exchange.
    if (watched == m_busy && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    // Other keys and events go on as usual; only the swallowed Escape returns early, and the
    // dialog still closes through showBusy.
    return QWidget::eventFilter(watched, event);
}
