#include "client/clientstartup.h"

#include <memory>

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include "app/dbpaths.h"
#include "app/globaldata.h"
#include "app/startup.h"
#include "db/uidata.h"
#include "client/clienttestscenario.h"
#include "client/defaultdatarestore.h"
#include "client/initdlg.h"
#include "client/logindlg.h"
#include "client/loginwidget.h"
#include "client/mainwindow.h"
#include "client/selectlangdlg.h"
#include "client/welcomedlg.h"
#include "deviceconfig/devicestartup.h"

namespace {

// Test hook: with TRIVANE_TEST_CLIENT_LOGIN="name:password" in the
// environment (never the command line), the welcome dialog is entered and
// the login filled and submitted as soon as each opens, so that a test can
// run the whole program up to its main window (and time it).
class ClientAutopilot : public QObject
{
public:
    explicit ClientAutopilot(const QString &login) : m_login(login)
    {
        // Each dialog is handled once its modal loop runs; the timer is
        // only a fallback.
        qApp->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, &ClientAutopilot::step);
        m_timer.start(100);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && (qobject_cast<WelcomeDlg *>(watched) || qobject_cast<LoginDlg *>(watched)))
            QTimer::singleShot(0, this, &ClientAutopilot::step);
        return false;
    }

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *welcome = qobject_cast<WelcomeDlg *>(modal)) {
            if (welcome->isVisible()) {
                qDebug("test hook: welcome \"%s\"", qUtf8Printable(welcome->windowTitle()));
                welcome->onEnterSystemBtnClicked();
            }
        } else if (auto *login = qobject_cast<LoginDlg *>(modal)) {
            if (m_loginSent == login)
                return;
            m_loginSent = login;
            qDebug("test hook: login \"%s\"", qUtf8Printable(login->windowTitle()));
            const int colon = m_login.indexOf(QLatin1Char(':'));
            login->loginWidget()->userNameEdit()->setText(m_login.left(colon));
            login->loginWidget()->passwordEdit()->setText(m_login.mid(colon + 1));
            login->loginWidget()->submitButton()->click();
        }
    }

    QString m_login;
    QTimer m_timer;
    QObject *m_loginSent = nullptr;
};

bool hasDatabase()
{
    return QFileInfo::exists(GlobalData::getDbPath());
}

// The paths, the schema, the settings and the style sheet again, from the
// database the first-run page put in place.
void takeRestoredData()
{
    resetDbPaths();
    GlobalData *global = GlobalData::getInstance();
    global->initDbPath();
    if (!hasDatabase())
        return;
    UIData::upgradeDbSchema();
    UIData::getInstance()->reloadData();
    UIData::getInstance()->loadYuvPlaceholders();
    global->initStyleSheet();
}

} // namespace

int runClientShell(const QString &defaultDataRoot)
{
    std::unique_ptr<ClientAutopilot> autopilot;
    if (qEnvironmentVariableIsSet("TRIVANE_TEST_CLIENT_LOGIN"))
        autopilot.reset(new ClientAutopilot(qEnvironmentVariable("TRIVANE_TEST_CLIENT_LOGIN")));
    const std::unique_ptr<ClientTestScenario> scenario(ClientTestScenario::fromEnvironment());

    if (!hasDatabase()) {
        SelectLangDlg language;
        language.exec();
        InitDlg init(defaultDataRoot, QDir::currentPath());
        init.exec();
        takeRestoredData();
        // Left without data (restored or received): nobody could log in.
        if (!hasDatabase())
            return 0;
    }

    int enter = 0;
    {
        WelcomeDlg welcome;
        welcome.exec();
        enter = welcome.resultFlag();
    }
    if (enter != 1)
        return 0;

    {
        LoginDlg login;
        if (login.exec() != QDialog::Accepted)
            return 0;
    }

    MainWindow window;
    armShownReport(&window);
    window.show();
    autopilot.reset();
    armTestQuitHook();
    return qApp->exec();
}

int runClientApplication(int argc, char **argv)
{
    return runApplication(argc, argv, deviceStartupHooks(), [] {
        logLibraryVersions();
        // The central-control and IoT buttons of the device page stay hidden
        // until a service code grants them.
        UIData::getInstance()->m_extraControl = 0;
        return runClientShell(DefaultDataRestore::shippedRoot());
    });
}
