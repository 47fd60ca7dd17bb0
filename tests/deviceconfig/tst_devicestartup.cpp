#include <QtTest>

#include <openssl/crypto.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTcpServer>
#include <QUdpSocket>

#include "app/startup.h"
#include "deviceconfig/devicestartup.h"
#include "net/viattrnode.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {
struct Run
{
    bool quit = false;
    int exitCode = -1;
    QString output;
};

// The program in `folder` under the locale `lang`, offscreen, until its test
// hook quits it after quitMs, logging the captions on screen first.
Run runUntilQuit(const QString &folder, const QString &lang, int quitMs)
{
    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(name);
    env.insert("LANG", lang);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TRIVANE_TEST_QUIT_AFTER_MS", QString::number(quitMs));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(TRIVANE_EXE), QStringList());
    Run run;
    run.quit = program.waitForFinished(60000);
    run.exitCode = program.exitCode();
    run.output = QString::fromUtf8(program.readAll());
    return run;
}
} // namespace

// The device configuration program: its start-up as a whole, run as the
// real executable.
class TstDeviceStartup : public QObject
{
    Q_OBJECT
private slots:
    void metaTypes();
    void programRunsAndQuits();
    void firstRunWritesConfig();
    void externalControlServerAnswers();
    void portsHeldByTheOtherProgramAreTold();
    void firstWindowInTheChosenLanguage_data();
    void firstWindowInTheChosenLanguage();
};

void TstDeviceStartup::metaTypes()
{
    registerMetaTypes();
    registerDeviceMetaTypes();
    const char *const names[] = {"QList<QString>", "SearchNode",      "DevInputState", "DevNode",
                                 "UserDefInfo",    "ViAttrNode",      "VoAttrNode",    "DEV_SysInfo",
                                 "RespMsg",        "AllVencAttrNode", "MarkInfo",      "QVector<MarkInfo>"};
    for (const char *name : names)
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
    QCOMPARE(QMetaType::type("VoAttrNode"), QMetaType::type("ViAttrNode"));
    QCOMPARE(QMetaType::type("ViAttrNode"), qMetaTypeId<ViAttrNode>());
}

void TstDeviceStartup::programRunsAndQuits()
{
    TestWorkDir dir;
    // Log handler off, so the last line goes to the default output.
    QVERIFY(dir.writeFile("config.ini", "[log]\non=0\n[av_log]\non=0\n[setting]\nopenwall=1\nipc_num=3\n"));
    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TRIVANE_TEST_QUIT_AFTER_MS", "300");
    env.insert("TRIVANE_TEST_EXIT_CODE", "7");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(TRIVANE_EXE), QStringList());
    QVERIFY2(program.waitForFinished(60000), "program did not quit");
    const QByteArray out = program.readAll();
    QVERIFY2(out.contains("---------->exit"), out.constData());
    // FFmpeg and libcurl write their lines when first used; nothing at
    // start-up uses them.
    QVERIFY(!out.contains("FFmpeg version is:"));
    QVERIFY(!out.contains("Curl"));
    // The OpenSSL the program runs with, as the library itself names it.
    QVERIFY2(out.contains(QByteArray(OpenSSL_version(OPENSSL_VERSION)) + '\n'), out.constData());
    QVERIFY(!out.contains("OpenSSL 1.1.1l"));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 7);
}

void TstDeviceStartup::firstRunWritesConfig()
{
    TestWorkDir dir;
    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TRIVANE_TEST_QUIT_AFTER_MS", "200");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TRIVANE_EXE), QStringList());
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QSettings ini(dir.filePath("config.ini"), QSettings::IniFormat);
    QCOMPARE(ini.childGroups(), QStringList({"av_log", "log", "setting"}));
    QCOMPARE(ini.value("setting/ipc_num").toInt(), 200);
    QCOMPARE(ini.value("setting/openwall").toInt(), 1);
}

void TstDeviceStartup::externalControlServerAnswers()
{
    TRIVANE_REQUIRE_NETNS();
    TestWorkDir dir;
    QVERIFY(dir.writeFile("config.ini", "[log]\non=0\n[av_log]\non=0\n"));
    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TRIVANE_TEST_QUIT_AFTER_MS", "4000");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TRIVANE_EXE), QStringList());
    QVERIFY(program.waitForStarted());
    // The running program's server on UDP 6104 answers a datagram that is no JSON object.
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QHostAddress::LocalHost), 0));
    QByteArray reply;
    for (int i = 0; i < 100 && reply.isEmpty() && program.state() == QProcess::Running; ++i) {
        client.writeDatagram("hello", QHostAddress::LocalHost, 6104);
        if (client.waitForReadyRead(100))
            reply = client.receiveDatagram().data();
    }
    QCOMPARE(reply, QByteArray("{\"cmd\": 1, \"msg\": \"error msg\"}"));
    // The source list thread and the timed-reboot checker run beside it
    // (they start once the window is on screen, like the server, but not
    // necessarily before the server's first answer).
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(program.processId()));
    const auto threads = [&tasks] {
        QStringList names;
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly))
                names << QString::fromLatin1(comm.readAll().trimmed());
        }
        return names;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(threads().contains(QStringLiteral("SourceManager"))
                                  && threads().contains(QStringLiteral("PollPowerManage")),
                              qPrintable(threads().join(' ')), 10000);
    // The running program has not loaded FFmpeg or libcurl: with all they
    // pull in they would cost more start-up time and memory than the rest.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libQt5Widgets"));
    QVERIFY(!mapped.contains("libavcodec") && !mapped.contains("libavformat") && !mapped.contains("libcurl"));
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Started while the other program of the pair runs: its fixed ports are
// taken, and one message says which functions are unavailable and why.
void TstDeviceStartup::portsHeldByTheOtherProgramAreTold()
{
    TRIVANE_REQUIRE_NETNS();
    QUdpSocket control;
    QVERIFY(control.bind(QHostAddress::Any, 6104, QAbstractSocket::DontShareAddress));
    QTcpServer logViewers;
    QVERIFY(logViewers.listen(QHostAddress(QHostAddress::LocalHost), 8863));
    TestWorkDir dir;
    QVERIFY(dir.writeFile("config.ini", "[log]\non=0\n[av_log]\non=0\n"));
    // The captions on screen are logged at the end: the message is open then.
    const Run run = runUntilQuit(dir.path(), QStringLiteral("zh_CN.UTF-8"), 3000);
    QVERIFY2(run.quit, "program did not quit");
    QCOMPARE(run.exitCode, 0);
    const QString &out = run.output;
    QCOMPARE(out.count(QStringLiteral("以下功能无法使用:")), 1);
    for (const char *line : {"外部控制 (UDP 端口 6104): 端口已被占用, 可能 trivane 或 trivane-client 已在运行",
                             "日志转发 (TCP 端口 8863): 端口已被占用, 可能 trivane 或 trivane-client 已在运行"})
        QVERIFY2(out.contains(QString::fromUtf8(line)), qPrintable(out));
}

void TstDeviceStartup::firstWindowInTheChosenLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QByteArray>("stored"); // "config" "language", empty: no row
    QTest::addColumn<QStringList>("lines");
    const QStringList english{"test hook: window \"Modify Device Network Parameters\"",
                              "test hook: label \"Device Information\""};
    const QStringList chinese{QStringLiteral("test hook: window \"修改设备网络参数\""),
                              QStringLiteral("test hook: label \"设备信息\"")};
    QTest::newRow("English stored, Chinese locale") << "zh_CN.UTF-8" << QByteArray("2") << english;
    QTest::newRow("English locale, nothing stored") << "en_US.UTF-8" << QByteArray() << english;
    QTest::newRow("Chinese locale, nothing stored") << "zh_CN.UTF-8" << QByteArray() << chinese;
    QTest::newRow("Chinese stored, English locale") << "en_US.UTF-8" << QByteArray("0") << chinese;
}

void TstDeviceStartup::firstWindowInTheChosenLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, lines);
    TestDatabase db;
    QVERIFY(db.isValid());
    if (!stored.isEmpty())
        QVERIFY(db.exec("INSERT INTO dp_sys_config (name, key, value) VALUES ('config', 'language', ?1)", {stored}));
    for (const char *file : {"language_cn.qm", "language_en.qm", "language_ru.qm", "language_zh_tw.qm"})
        QVERIFY(db.dir().copyRunFile(QStringLiteral("Resources/assets/lang/") + QString::fromLatin1(file)));
    QVERIFY(db.dir().writeFile("config.ini", "[log]\non=0\n[av_log]\non=0\n"));
    const Run run = runUntilQuit(db.dir().path(), lang, 500);
    QVERIFY2(run.quit, "program did not quit");
    QCOMPARE(run.exitCode, 0);
    for (const QString &line : lines)
        QVERIFY2(run.output.contains(line), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TstDeviceStartup)
#include "tst_devicestartup.moc"
