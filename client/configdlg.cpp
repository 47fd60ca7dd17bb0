/*
 * Builds a tabbed dialog whose set of pages depends on the current user id, then passes work to
 * the pages as tabs change. Pages go in through addPage, which keeps untranslated captions in step
 * with the tabs so that a language change can redo them. onCurrentIndexChange takes the search
 * threads from the other pages before giving them to the new one. The access level is kept in the
 * shared UIData: it starts at 0 for each dialog and is set by onUserAuth. Closing goes through
 * reject, which may keep the dialog open.
 */
#include "client/configdlg.h"

#include <QDebug>
#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "db/administratorcheck.h"
#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "client/factorydatareset.h"
#include "client/logmodulewidget.h"
#include "client/systemsettingform.h"
#include "client/userauthdlg.h"
#include "client/usermanagerwidget.h"
#include "deviceconfig/deviceparamsettingwidget.h"
#include "matrix/outputwidget.h"
#include "net/devsstatuswidget.h"
#include "net/networkdevselwidget.h"
#include "sync/datamanager.h"

#include "ui_configdlg.h"

namespace {
ConfigDlg::AuthRunner g_authRunner;

// The access-code dialog, run modally.
bool runAuthDialog(QWidget *parent, int *level)
{
    UserAuthDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *level = dialog.m_level;
    return true;
}
} // namespace

ConfigDlg::ConfigDlg(QWidget *parent) : QDialog(parent), ui(new Ui::ConfigDlg)
{
    ui->setupUi(this);
    // Opened at a share of the screen: the pages are squeezed into it rather
    // than the dialog growing past the screen.
    ui->verticalLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_fullScreen = 0;
    setWindowTitle(tr("系统配置"));
    // Cleared before any page is made, so a level granted in an earlier dialog does not carry over
    // into this one.
    UIData::getInstance()->m_accessLevel = 0;

    m_corner = new NetWorkDevSelWidget(this);
    connect(m_corner, &NetWorkDevSelWidget::signalBtnClicked, this, &ConfigDlg::onUserAuth);
    ui->tabWidget->setCornerWidget(m_corner, Qt::TopRightCorner);

    if (UIData::getInstance()->m_currentUserId == 0)
        createAdministratorPages();
    else
        createUserPages();

    // Connected only after the pages are in: the first addTab makes its page current and emits
    // currentChanged, which would run the handler while the other pages are still missing.
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &ConfigDlg::onCurrentIndexChange);
    connect(ui->maxBtn, &QPushButton::clicked, this, &ConfigDlg::onSetMax);
    connect(ui->exitBtn, &QPushButton::clicked, this, &ConfigDlg::onClose);
    connect(ui->resetBtn, &QPushButton::clicked, this, &ConfigDlg::onRestoreData);
    // The same reset is offered on the system settings page.
    ui->resetBtn->hide();
    // The pages shrink with the dialog (see above), but not below the point
    // where the tab captions and the buttons under them can still be read,
    // nor past the share of a small screen the dialog is opened at.
    setMinimumSize(minimumSizeFor(screen() ? screen()->availableGeometry().size() : kMinimumSize));
}

ConfigDlg::~ConfigDlg()
{
    // The pages and the tab widget go after this destructor: nothing they
    // signal on the way may reach the half-destroyed dialog.
    const auto children = findChildren<QObject *>();
    // findChildren descends through the whole tree, so grandchildren are covered too. Otherwise
    // tabs removed during teardown could call onCurrentIndexChange, which reads ui after its
    // deletion.
    for (QObject *child : children)
        child->disconnect(this);
    delete ui;
}

// Width and height are bounded separately, in integer arithmetic. A 1024x600 screen gives 921x540,
// smaller both ways, so that is the result; 1920x1080 gives 1728x972, so 960x560 stands.
QSize ConfigDlg::minimumSizeFor(const QSize &screen)
{
    return kMinimumSize.boundedTo(QSize(screen.width() * 9 / 10, screen.height() * 9 / 10));
}

void ConfigDlg::setAuthRunner(AuthRunner runner)
{
    g_authRunner = std::move(runner);
}

QTabWidget *ConfigDlg::tabWidget() const
{
    return ui->tabWidget;
}

// The caption must outlive the dialog, as a string literal does: only its pointer is kept, and
// retranslate looks it up again. A tab added any other way would break the pairing of captions and
// tabs by index.
void ConfigDlg::addPage(QWidget *page, const char *caption)
{
    ui->tabWidget->addTab(page, tr(caption));
    m_captions.append(caption);
}

ConfigPageFactory::Page ConfigDlg::factoryPage(MakePage make, const char *caption)
{
    ConfigPageFactory::Page page;
    if (ConfigPageFactory *factory = ConfigPageFactory::instance()) {
        page = (factory->*make)(this, ui->tabWidget);
    } else {
        qInfo().noquote() << "ConfigDlg: no page factory in this program; the page" << caption << "stays empty";
        // The empty widget keeps the tab order unchanged. enter and leave stay unset, which is why
        // they are tested before each call.
        page.widget = new QWidget(ui->tabWidget);
    }
    addPage(page.widget, caption);
    return page;
}

void ConfigDlg::createAdministratorPages()
{
    QTabWidget *tabs = ui->tabWidget;
    m_devicePage = new DeviceParamSettingWidget(tabs);
    addPage(m_devicePage, QT_TR_NOOP("设备管理"));
    m_inputPage = factoryPage(&ConfigPageFactory::createInputPage, QT_TR_NOOP("输入管理"));
    m_outputPage = new OutputWidget(tabs);
    addPage(m_outputPage, QT_TR_NOOP("输出管理"));
    connect(m_outputPage, &OutputWidget::signalNodeChange, this, &ConfigDlg::onNodeChange);
    m_placePage = factoryPage(&ConfigPageFactory::createPlacePage, QT_TR_NOOP("场所管理"));
    m_cameraPage = factoryPage(&ConfigPageFactory::createCameraPage, QT_TR_NOOP("摄像头管理"));
    m_userPage = new UserManagerWidget(tabs);
    addPage(m_userPage, QT_TR_NOOP("用户管理"));
    m_dataPage = new DataManager(tabs);
    addPage(m_dataPage, QT_TR_NOOP("数据管理"));
    m_statusPage = new DevsStatusWidget(tabs);
    addPage(m_statusPage, QT_TR_NOOP("设备状态"));
    createSettingsPage();
    m_logPage = new LogModuleWidget(tabs);
    addPage(m_logPage, QT_TR_NOOP("系统日志"));
}

void ConfigDlg::createUserPages()
{
    createSettingsPage();
    m_dataPage = new DataManager(ui->tabWidget);
    addPage(m_dataPage, QT_TR_NOOP("数据管理"));
}

void ConfigDlg::createSettingsPage()
{
    m_settingsPage = new SystemSettingForm(ui->tabWidget);
    addPage(m_settingsPage, QT_TR_NOOP("系统设置"));
    connect(m_settingsPage, &SystemSettingForm::signalDataChange, this, &ConfigDlg::onSystemDataChange);
}

// Each flag names a page that must let go. Pages not made for this user are null, hence the tests.
void ConfigDlg::releaseSearchThreads(bool device, bool input, bool output)
{
    if (device && m_devicePage) {
        m_devicePage->releaseSearchThread();
        m_devicePage->releaseUdpSearchThread();
    }
    if (input && m_inputPage.leave)
        m_inputPage.leave();
    if (output && m_outputPage) {
        m_outputPage->releaseSearchThread();
        m_outputPage->releaseUdpSearchThread();
    }
}

void ConfigDlg::onCurrentIndexChange(int index)
{
    qDebug() << "ConfigDlg::onCurrentIndexChange" << index;
    // An index of -1, meaning no current tab, yields null. It must stop here: for an ordinary user
    // m_devicePage is null too, so the comparison below would match and call through it.
    QWidget *page = ui->tabWidget->widget(index);
    if (!page)
        return;
    // One page at a time holds the search threads: the others let theirs go
    // first, so that the sockets are free for the new holder.
    if (page == m_devicePage) {
        releaseSearchThreads(false, true, true);
        m_devicePage->createSearchThread();
        m_devicePage->createUdpSearchThread();
    } else if (page == m_inputPage.widget) {
        releaseSearchThreads(true, false, true);
        if (m_inputPage.enter)
            m_inputPage.enter();
    } else if (page == m_outputPage) {
        releaseSearchThreads(true, true, false);
        m_outputPage->initSearchThread();
        m_outputPage->initUdpSearchThread();
    } else {
        releaseSearchThreads(true, true, true);
        if (page == m_placePage.widget && m_placePage.enter)
            m_placePage.enter();
        else if (page == m_userPage)
            m_userPage->refreshTrees();
    }
}

void ConfigDlg::onSourceNodeChange()
{
    if (m_statusPage)
        m_statusPage->setRefreshPending(true);
}

void ConfigDlg::onNodeChange()
{
    onSourceNodeChange();
}

void ConfigDlg::onUserAuth()
{
    int level = 0;
    const bool accepted = g_authRunner ? g_authRunner(this, &level) : runAuthDialog(this, &level);
    if (!accepted)
        return;
    UIData *uiData = UIData::getInstance();
    uiData->m_accessLevel = level;
    if (level == 5)
        uiData->m_extraControl = 1;
    // Levels 1 to 3 also take effect on the device page at once, if there is one; other levels are
    // only stored, with 5 setting m_extraControl as well.
    if (level >= 1 && level <= 3 && m_devicePage)
        m_devicePage->applyAuthLevel();
}

void ConfigDlg::onSetMax()
{
    if (m_fullScreen == 1) {
        m_fullScreen = 0;
        showNormal();
        ui->maxBtn->setText(tr("全屏"));
    } else {
        m_fullScreen = 1;
        showFullScreen();
        ui->maxBtn->setText(tr("还原"));
    }
}

void ConfigDlg::onClose()
{
    reject();
}

// The same reset as the system settings page's; this dialog's own button
// for it stays hidden.
void ConfigDlg::onRestoreData()
{
    GlobalData *global = GlobalData::getInstance();
    // The question defaults to No, and the administrator check runs only after a Yes; both must
    // pass before the reset starts.
    if (global->showMessageBox(tr("提示"), tr("此操作将删除所有屏组，矩阵，信号，用户数据,确定要继续吗?"),
                               Notifier::Yes | Notifier::No, Notifier::No)
            != Notifier::Yes
        || !AdministratorCheck::confirm(this, "factory data"))
        return;
    if (!FactoryDataReset::run()) {
        global->showInformation(tr("提示"), tr("恢复出厂数据失败"), Notifier::Ok);
        return;
    }
    global->showInformation(tr("提示"), tr("删除成功, 请重启软件"), Notifier::Ok);
}

// Escape and the window's close button come here as well as onClose, since QDialog turns both into
// reject. Returning without the base call leaves the dialog open. No question is asked when every
// wall and matrix has a place.
void ConfigDlg::reject()
{
    const UIData *uiData = UIData::getInstance();
    const bool walls = uiData->hasWallWithoutPlace();
    const bool matrices = uiData->hasMatrixWithoutPlace();
    QString question;
    if (walls && matrices)
        question = tr("有屏组和矩阵未添加到场所里,是否继续?");
    else if (walls)
        question = tr("有屏组未添加到场所里,是否继续?");
    else if (matrices)
        question = tr("有矩阵未添加到场所里,是否继续?");
    if (!question.isEmpty() &&
        GlobalData::getInstance()->showMessageBox(tr("提示"), question, Notifier::Yes | Notifier::No, Notifier::Yes) !=
            Notifier::Yes)
        return;
    QDialog::reject();
}

void ConfigDlg::retranslate()
{
    setWindowTitle(tr("系统配置"));
    for (int i = 0; i < m_captions.size() && i < ui->tabWidget->count(); ++i)
        ui->tabWidget->setTabText(i, tr(m_captions.at(i)));
    ui->maxBtn->setText(m_fullScreen ? tr("还原") : tr("全屏"));
}

void ConfigDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts back the form's own texts, so retranslate must follow it to set the
        // tab captions and the button text that fits the full-screen state.
        ui->retranslateUi(this);
        retranslate();
    }
    QDialog::changeEvent(event);
}
