/*
 * Runs the start screen: buttons for configuration, entering, leaving and minimizing, and one
 * check of the node data soon after the dialog is made. The timer's slot emits signalCheckNodeData
 * to start the check, and the signals that come back open, fill and close the busy window.
 * Entering and leaving both close the dialog with accept, so m_result is what tells them apart.
 */
#include "client/welcomedlg.h"

#include <QEvent>
#include <QPushButton>

#include "app/getnodedatathread.h"
#include "app/globaldata.h"
#include "app/progressdialog.h"
#include "client/configdlg.h"
#include "client/shellgeometry.h"

#include "ui_welcomedlg.h"

WelcomeDlg::WelcomeDlg(QWidget *parent) : QDialog(parent), ui(new Ui::WelcomeDlg)
{
    ui->setupUi(this);
    m_busy = new ProgressDialog(this);
    m_nodeData = new GetNodeDataThread(this);
    connect(ui->configBtn, &QPushButton::clicked, this, &WelcomeDlg::onConfigBtnClicked);
    connect(ui->enterBtn, &QPushButton::clicked, this, &WelcomeDlg::onEnterSystemBtnClicked);
    connect(ui->exitBtn, &QPushButton::clicked, this, &WelcomeDlg::onExitBtnClicked);
    connect(ui->minBtn, &QPushButton::clicked, this, &WelcomeDlg::onMinClicked);
    connect(this, &WelcomeDlg::signalCheckNodeData, m_nodeData, &GetNodeDataThread::onStart);
    connect(m_nodeData, &GetNodeDataThread::loadDataStart, this, &WelcomeDlg::onLoadStart);
    connect(m_nodeData, &GetNodeDataThread::loadDataProcess, this, &WelcomeDlg::onLoadProcess);
    connect(m_nodeData, &GetNodeDataThread::loadDataFinish, this, &WelcomeDlg::onLoadFinish);
    // The timeout comes from the event loop, so the check can't begin before the constructor has
    // returned.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &WelcomeDlg::onStartCheckNodeData);
    m_timer.start(kCheckDelayMs);
}

WelcomeDlg::~WelcomeDlg()
{
    delete ui;
}

QSize WelcomeDlg::screenSize() const
{
    // m_screen wins when both its sides are positive; otherwise the global screen size is used.
    if (!m_screen.isEmpty())
        return m_screen;
    const GlobalData *global = GlobalData::getInstance();
    return QSize(global->m_screenWidth, global->m_screenHeight);
}

void WelcomeDlg::onConfigBtnClicked()
{
    // No parent owns this dialog, hence the delete once exec returns.
    ConfigDlg *dialog = new ConfigDlg(nullptr);
    dialog->resize(ShellGeometry::configSizeFromWelcome(screenSize()));
    dialog->exec();
    delete dialog;
}

void WelcomeDlg::onEnterSystemBtnClicked()
{
    m_result = 1;
    accept();
}

void WelcomeDlg::onExitBtnClicked()
{
    m_result = 0;
    accept();
}

void WelcomeDlg::onMinClicked()
{
    showMinimized();
}

void WelcomeDlg::onStartCheckNodeData()
{
    m_timer.stop();
    // Lets the check start only once per dialog, even if this slot runs again.
    if (m_checkStarted)
        return;
    m_checkStarted = 1;
    emit signalCheckNodeData();
}

void WelcomeDlg::onLoadStart()
{
    m_busy->resize(kBusySide, kBusySide);
    m_busy->moveToCenter(this);
    m_busy->setCancelBtnVisible(false);
    m_busy->setText(tr("正在同步节点数据，请稍后！"));
    // Modal over the whole program, without an event loop of its own: the
    // end of the check closes it.
    m_busy->showOver(this, kBusySide);
}

void WelcomeDlg::onLoadProcess(const QString &msg)
{
    m_busy->appendText(msg);
}

void WelcomeDlg::onLoadFinish()
{
    m_busy->finish();
    // This slot receives no result, so the flag says that the check has ended, not how.
    GlobalData::getInstance()->m_loadFinished = 1;
}

void WelcomeDlg::changeEvent(QEvent *event)
{
    // setupUi set the form's texts once, so a language switch needs them set again.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
