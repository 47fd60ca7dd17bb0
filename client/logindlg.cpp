#include "client/logindlg.h"

#include <initializer_list>

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "app/progressdialog.h"
#include "client/logincontroller.h"
#include "client/loginwidget.h"
#include "sync/syncfilework.h"
#include "sync/synctcpjsondataprocmanager.h"

#include "ui_logindlg.h"

namespace {
const int kBusySide = 500;
} // namespace

LoginDlg::LoginDlg(QWidget *parent) : QDialog(parent), ui(new Ui::LoginDlg)
{
    ui->setupUi(this);
    m_busy = new ProgressDialog(this);
    m_busy->installEventFilter(this);
    connect(m_busy, &ProgressDialog::signalOnCancel, this, &LoginDlg::cancelFetch);
    connect(ui->loginWidget, &LoginWidget::submit, this, &LoginDlg::submitClicked);
    connect(ui->loginWidget, &LoginWidget::cancel, this, &LoginDlg::cancelClicked);
    connect(SyncTcpJsonDataProcManager::getInstance(), &SyncTcpJsonDataProcManager::recvDBFileFinish, this,
            &LoginDlg::onRecvFileFinish);
    QString name;
    if (LoginController::rememberedAccount(&name))
        ui->loginWidget->setRememberedAccount(name);
}

LoginDlg::~LoginDlg()
{
    delete ui;
}

LoginWidget *LoginDlg::loginWidget() const
{
    return ui->loginWidget;
}

void LoginDlg::submitClicked()
{
    if (m_fetchExchange != 0)
        return;
    m_result = 1;
    const LoginController::Outcome outcome = LoginController::login(
        ui->loginWidget->getUserName(), ui->loginWidget->getPassword(), ui->loginWidget->isRemember());
    if (!outcome.ok) {
        if (!outcome.message.isEmpty())
            GlobalData::getInstance()->showInformation(tr("提示"), outcome.message, Notifier::Ok);
        return;
    }
    if (!startNodeDataSync())
        accept();
}

void LoginDlg::cancelClicked()
{
    m_result = 0;
    reject();
}

void LoginDlg::reject()
{
    if (m_fetchExchange != 0)
        return;
    QDialog::reject();
}

void LoginDlg::getAllNetworkDevice()
{
    LoginController::logNetworkAddresses();
}

bool LoginDlg::startNodeDataSync()
{
    if (!LoginController::startNodeFetch(&m_fetchExchange))
        return false;
    m_busy->setCancelBtnVisible(true);
    m_busy->setText(tr("正在同步节点数据，请稍后！"));
    // The wait's own "取消" stands where the login's buttons were, which do
    // nothing meanwhile.
    setLoginButtonsVisible(false);
    // Laid over the login itself rather than opened as a window of its own:
    // a see-through window shows as a black square without a compositor.
    // It takes every press on the login until the fetch ends.
    m_busy->showOver(this, kBusySide);
    return true;
}

void LoginDlg::cancelFetch()
{
    if (m_fetchExchange == 0)
        return;
    SyncTcpJsonDataProcManager::getInstance()->cancelExchange(m_fetchExchange);
    m_busy->setCancelBtnVisible(false);
    m_busy->setText(tr("正在取消同步…"));
}

void LoginDlg::setLoginButtonsVisible(bool visible)
{
    // Their room is kept: the form does not move under the wait. The
    // "remember password" box goes too: the wait's text stands on its row.
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->loginWidget->submitButton(),
                                                            ui->loginWidget->cancelButton(),
                                                            ui->loginWidget->rememberBox()}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
        widget->setVisible(visible);
    }
}

void LoginDlg::connectManagerNodes()
{
    LoginController::connectManagerNodes();
}

void LoginDlg::onRecvFileFinish(int code, quint64 exchange)
{
    if (m_fetchExchange == 0 || exchange != m_fetchExchange)
        return;
    m_fetchExchange = 0;
    setLoginButtonsVisible(true);
    // Said only when a database did arrive.
    if (m_dataUpdateNotice && code == SyncFileWork::kDone)
        GlobalData::getInstance()->showInformation(tr("提示"), tr("更新数据成功"), Notifier::Ok);
    m_dataUpdateNotice = 0;
    m_busy->finish();
    LoginController::finishNodeFetch(code);
    accept();
}

void LoginDlg::onLoadProcess(const QString &msg)
{
    m_busy->appendText(msg);
}

void LoginDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

bool LoginDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Only its cancel button ends the wait: Escape would close it under the fetch.
    if (watched == m_busy && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    return QDialog::eventFilter(watched, event);
}
