#include "app/startup.h"

#include <cstdio>

#include <openssl/crypto.h>
#include <openssl/opensslv.h>

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QScreen>
#include <QTextCodec>
#include <QTextStream>
#include <QTimer>

#include "app/afterfirstpaint.h"
#include "app/appstyle.h"
#include "app/devinputstate.h"
#include "app/devnode.h"
#include "app/ffmpegruntime.h"
#include "app/fontconfigwarmup.h"
#include "app/globaldata.h"
#include "app/inifile.h"
#include "app/loghandler.h"
#include "app/logmessageclient.h"
#include "app/notifier.h"
#include "app/respmsg.h"
#include "app/unavailableservices.h"
#include "app/widgetnotifier.h"

namespace {
const char kConfigIni[] = "config.ini";
const char kVersionTxt[] = "./Resources/assets/etc/version.txt";
const char kAssetsConfIni[] = "./Resources/assets/etc/conf.ini";
const int kDefaultIpcNum = 50;
} // namespace

void registerMetaTypes()
{
    qRegisterMetaType<QList<QString>>("QList<QString>");
    qRegisterMetaType<DevInputState>("DevInputState");
    qRegisterMetaType<DevNode>("DevNode");
    qRegisterMetaType<RespMsg>("RespMsg");
}

void logLibraryVersions()
{
    // The library this process runs with, not the one it was built against.
    // FFmpeg and libcurl write their lines when they are loaded (first used).
    // OpenSSL is looked up by name: the device program uses nothing else of
    // it and is not linked to it. The line goes to standard error, also when
    // the log has started since.
    QLibrary crypto(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
    using VersionText = const char *(*)(int);
    if (const auto version = reinterpret_cast<VersionText>(crypto.resolve("OpenSSL_version"))) {
        std::fprintf(stderr, "%s\n", version(OPENSSL_VERSION));
        std::fflush(stderr);
    } else {
        qWarning("OpenSSL: %s", qUtf8Printable(crypto.errorString()));
    }
}

void writeConfigDefaultsIfMissing(const QString &configPath)
{
    if (QFileInfo::exists(configPath))
        return;
    writeIniInt(configPath, QStringLiteral("/av_log/on"), 1);
    writeIniInt(configPath, QStringLiteral("/log/on"), 1);
    writeIniInt(configPath, QStringLiteral("/setting/openwall"), 1);
    writeIniInt(configPath, QStringLiteral("/setting/ipc_num"), 200);
}

int openWallFromConfig(const QString &configPath)
{
    return readIniInt(configPath, QStringLiteral("/setting/openwall")) == 1 ? 1 : 0;
}

int ipcNumFromConfig(const QString &configPath)
{
    const int n = readIniInt(configPath, QStringLiteral("/setting/ipc_num"));
    return n == 0 ? kDefaultIpcNum : n;
}

QString readSoftwareVersion(const QString &versionPath)
{
    QFile file(versionPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    return in.readLine();
}

void readAppIdentity(const QString &confPath, const QString &appObjectName, QString *appName,
                     QString *existVersion)
{
    *appName = appObjectName;
    existVersion->clear();
    if (!QFileInfo::exists(confPath))
        return;
    *appName = readIniString(confPath, QStringLiteral("/setting/appname"));
    *existVersion = readIniString(confPath, QStringLiteral("/setting/existAppVersion"));
}

QByteArray screenScaleFactorsText(const QList<ScreenWidth> &screens)
{
    QString text;
    for (const ScreenWidth &s : screens) {
        text += s.name;
        text += s.availableWidth >= 1921 ? QStringLiteral("=1.5;") : QStringLiteral("=1;");
    }
    // The final ";" ends the value: drop it rather than leaving a zero byte.
    text.chop(1);
    return text.toLocal8Bit();
}

void setScreenScaleFactors()
{
    QList<ScreenWidth> widths;
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        qDebug() << "dpi: " << screen->logicalDotsPerInch();
        widths.append({screen->name(), screen->availableGeometry().width()});
    }
    qputenv("QT_SCREEN_SCALE_FACTORS", screenScaleFactorsText(widths));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
}

namespace {
void runHook(const std::function<void()> &hook)
{
    if (hook)
        hook();
}
} // namespace

void startServices(QApplication &app, const StartupHooks &hooks)
{
    const QString configPath = QString::fromLatin1(kConfigIni);
    writeConfigDefaultsIfMissing(configPath);
    if (readIniInt(configPath, QStringLiteral("/log/on")) == 1)
        installLogHandler();
    FfmpegRuntime::setLogRouting(readIniInt(configPath, QStringLiteral("/av_log/on")) == 1);
    runHook(hooks.recoverFiles);

    GlobalData *global = GlobalData::getInstance();
    global->setNotifier(new WidgetNotifier(&app));
    // Before any server starts: a port it cannot open is told in a message.
    QObject::connect(UnavailableServices::getInstance(), &UnavailableServices::signalUnavailable, global,
                     [global](const QString &text) {
                         global->showInformation(UnavailableServices::tr("提示"), text, Notifier::Ok);
                     });
    global->m_openWall = openWallFromConfig(configPath);
    global->m_ipcNum = ipcNumFromConfig(configPath);
    global->m_softVersion = readSoftwareVersion(GlobalData::programFile(QString::fromLatin1(kVersionTxt)));
    readAppIdentity(GlobalData::programFile(QString::fromLatin1(kAssetsConfIni)), app.applicationName(),
                    &global->m_appName, &global->m_existAppVersion);

    runHook(hooks.startServices);
    LogMessageClient::getInstance();

    setScreenScaleFactors();
    global->initScreenInfo();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("utf-8"));
    global->initDbPath();
    // The program's look; the style sheet, when the installation gives one,
    // is applied over it.
    AppStyle::install();
    global->initStyleSheet();
    runHook(hooks.loadSettings);
    FontconfigWarmup::wait();
    global->initFonts();
    runHook(hooks.startTimedWork);
}

void stopServices(const StartupHooks &hooks)
{
    // The program's worker threads end before the application object goes,
    // so that none outlives the objects it uses.
    runHook(hooks.stopServices);
    LogMessageClient::getInstance()->stop();
}

void armShownReport(QWidget *window)
{
    // Lets a benchmark time the start-up of the whole process.
    if (qEnvironmentVariableIsSet("TRIVANE_TEST_REPORT_SHOWN"))
        new AfterFirstPaint(window, [] {
            std::fputs("first window shown\n", stdout);
            std::fflush(stdout);
        });
}

void armTestQuitHook()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TRIVANE_TEST_QUIT_AFTER_MS", &ok);
    if (!ok)
        return;
    const int code = qEnvironmentVariableIntValue("TRIVANE_TEST_EXIT_CODE");
    QTimer::singleShot(ms, qApp, [code]() {
        logShownCaptions();
        QCoreApplication::exit(code);
    });
}

void logShownCaptions()
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (!window->isVisible())
            continue;
        qDebug("test hook: window \"%s\"", qUtf8Printable(window->windowTitle()));
        const auto labels = window->findChildren<QLabel *>();
        for (const QLabel *label : labels)
            qDebug("test hook: label \"%s\"", qUtf8Printable(label->text()));
    }
}

int runApplication(int argc, char **argv, const StartupHooks &hooks, const std::function<int()> &run)
{
    FontconfigWarmup::start();
    registerMetaTypes();
    runHook(hooks.registerMetaTypes);
    // FFmpeg is initialised when it is loaded, before its first use
    // (FfmpegRuntime); nothing before the first window uses it.
    QApplication app(argc, argv);
    startServices(app, hooks);
    const int code = run();
    qDebug("---------->exit \n");
    stopServices(hooks);
    return code;
}
