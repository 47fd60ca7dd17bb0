#include <memory>
#include <vector>

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/filehelpers.h"
#include "panel/page/samplepanel.h"
#include "tests/support/fakedevice.h"
#include "tests/support/fakertspserver.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

// The installed client as an operator meets it, end to end: the real
// trivane-client in the run folder the build lays out (its working folder,
// as scripts/run makes it), on an X server of its own, with four wall nodes
// and a stream server behind a veth pair in a second network namespace. The
// program drives itself through its windows (its test hook presses the real
// buttons, see client/clienttestscenario.h); this test prepares the
// surroundings and checks what the nodes received, what the database holds
// and what the wall window showed, over a first run from empty working data
// and a second start.
class TstE2eClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstRunToLiveVideoAndBack();

private:
    struct Run
    {
        int exitCode = -1;
        QString output;
    };
    Run runProgram(const QString &scenario);
    QStringList column(const QString &sql) const;
    void writePageFiles() const;

    QProcess m_xserver;
    QString m_display;
    QTemporaryDir m_tmp;
    std::unique_ptr<VethPeer> m_peer;
    std::vector<std::unique_ptr<FakeDevice>> m_nodes;
    std::unique_ptr<FakeRtspServer> m_stream;
    QString m_work = QStringLiteral(TRIVANE_RUN_DIR);
};

namespace {
const QColor kStreamColour(0, 200, 0);
const char kPassword[] = "E2e-Adm1n";

// Sanitizer, heap-check and abort reports, in any run.
const char *const kFaultMarks[] = {"AddressSanitizer", "LeakSanitizer", "runtime error:", "malloc(): ",
                                   "free(): ",         "double free",   "corrupted",      "Aborted"};

double share(const QImage &picture, const QColor &colour)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    qint64 near = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            if (qAbs(qRed(p) - colour.red()) <= 40 && qAbs(qGreen(p) - colour.green()) <= 40
                && qAbs(qBlue(p) - colour.blue()) <= 40)
                ++near;
        }
    }
    return rgb.isNull() ? 0.0 : double(near) / (double(rgb.width()) * rgb.height());
}
} // namespace

void TstE2eClient::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QVERIFY(m_tmp.isValid());
    QVERIFY2(QFileInfo::exists(m_work + "/trivane-client"), "the run folder holds no trivane-client");
    QVERIFY2(QFileInfo(m_work + "/defaults/Resources/data/database/Trivane.db").isFile(), "no shipped data");

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QVERIFY2(!xvfb.isEmpty(), "Xvfb is not installed (Debian package xvfb)");
    m_xserver.start(xvfb, {"-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp", "-dpi", "96"});
    QVERIFY(m_xserver.waitForStarted());
    QByteArray number;
    while (!number.contains('\n') && m_xserver.waitForReadyRead(10000))
        number += m_xserver.readAllStandardOutput();
    QVERIFY2(!number.trimmed().isEmpty(), "Xvfb gave no display number");
    m_display = QString::fromLatin1(":" + number.trimmed());

    // Four decoders of one model and the stream server, behind the pair.
    m_peer.reset(new VethPeer);
    QString why;
    QVERIFY2(m_peer->start(&why), qPrintable(why));
    for (int n = 3; n <= 6; ++n)
        QVERIFY2(m_peer->addPeerAddress(QStringLiteral("10.77.0.%1/24").arg(n), &why), qPrintable(why));
    for (int n = 2; n <= 5; ++n) {
        auto node = std::make_unique<FakeDevice>(QHostAddress(QStringLiteral("10.77.0.%1").arg(n)));
        node->node.devType = 2;
        node->node.devModel = 53;
        qstrncpy(node->userDefInfo.name, qPrintable(QStringLiteral("Node %1").arg(n)), sizeof node->userDefInfo.name);
        ViAttrNode out;
        qstrncpy(out.ip, node->node.ip, sizeof out.ip);
        qstrncpy(out.mac, node->node.mac, sizeof out.mac);
        out.width = 1920;
        out.height = 1080;
        out.valid = 1;
        out.frameRate = 60;
        node->outputs = {out};
        FakeDevice::Options options;
        options.jsonPort = 6004;
        QVERIFY2(m_peer->startDevice(*node, options, &why), qPrintable(why));
        m_nodes.push_back(std::move(node));
    }
    m_stream.reset(new FakeRtspServer(QHostAddress(QStringLiteral("10.77.0.6")), 8554));
    m_stream->setColour(kStreamColour);
    bool listening = false;
    QVERIFY2(m_peer->runInPeer([&] { listening = m_stream->start(&why); }, &why), qPrintable(why));
    QVERIFY2(listening, qPrintable(why));
}

void TstE2eClient::cleanupTestCase()
{
    m_stream.reset();
    m_nodes.clear();
    m_peer.reset();
    m_xserver.terminate();
    if (!m_xserver.waitForFinished(5000))
        m_xserver.kill();
}

QStringList TstE2eClient::column(const QString &sql) const
{
    QStringList out;
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(m_work + "/Resources/data/database/Trivane.db");
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("<no database>")};
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
            out << fields.join(QLatin1Char(' '));
        }
    } else {
        out << QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// The place's page: the wall, its sources (with the button that shows them
// as a tree), the scene editor and the way home; the only page of the
// project, for place 1.
void TstE2eClient::writePageFiles() const
{
    const QString folder = m_work + "/Resources/data/Project/config/en";
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    SamplePanel::Page page;
    page.fileName = QStringLiteral("e2e.json");
    page.mainPage = 1;
    page.design = QSize(1920, 1080);
    page.bkColor = QStringLiteral("#1b2838");
    page.elements = {
        {QStringLiteral("VirWall"), QStringLiteral("wall"), QRect(40, 40, 1280, 720), {}, {}, {}, {}, {}},
        {QStringLiteral("SourceTab"), QStringLiteral("sources"), QRect(1360, 40, 520, 720), {}, {}, {}, {}, {}},
        {QStringLiteral("SceneSaveButton"), QStringLiteral("saveScene"), QRect(40, 800, 240, 80),
         QStringLiteral("Save scene"), {}, {}, {}, {}},
        {QStringLiteral("HomeButton"), QStringLiteral("home"), QRect(320, 800, 240, 80), QStringLiteral("Home"), {},
         {}, {}, {}},
        // The source tab shows its previews first; this turns it to the tree.
        {QStringLiteral("SourceTurnButton"), QStringLiteral("tree"), QRect(1360, 800, 240, 80),
         QStringLiteral("Source tree"), {}, {}, {}, QJsonObject{{"index", 1}}},
    };
    QFile json(folder + "/e2e.json");
    QVERIFY(json.open(QIODevice::WriteOnly) && json.write(SamplePanel::pageJson(page)) > 0);
    json.close();
    // Written last: the program waits for it.
    QFile ui(folder + "/e2e.projectui");
    QVERIFY(ui.open(QIODevice::WriteOnly)
            && ui.write(R"({"Page":[{"File":"e2e.json","MainPage":1,"PlaceId":1,"PageType":0}]})") > 0);
}

TstE2eClient::Run TstE2eClient::runProgram(const QString &scenario)
{
    Run run;
    QDir().mkpath(m_tmp.filePath("home"));
    QDir().mkpath(m_tmp.filePath("runtime"));
    QFile::setPermissions(m_tmp.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(m_tmp.filePath("shots"));
    QProcess program;
    program.setWorkingDirectory(m_work);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "WAYLAND_DISPLAY"})
        env.remove(name);
    // A Chinese desktop: the English the operator chooses is what shows.
    env.insert("LANG", "zh_CN.UTF-8");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The program paints without OpenGL; the GL libraries the X platform
    // would load (and unload at exit) only blur leak reports.
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    env.insert("DISPLAY", m_display);
    env.insert("HOME", m_tmp.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", m_tmp.filePath("runtime"));
    // No session bus. Without an address, the accessibility bridge of the X
    // platform has the bus library fork a "dbus-launch"; under the Release
    // pass's heap checking that child of a many-threaded program can hang
    // before it runs, and the client's first dialog with it. A socket that is
    // not there fails at once, as on a machine without a desktop session.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_tmp.filePath("runtime/no-session-bus"));
    env.insert("TRIVANE_TEST_SCENARIO", scenario);
    env.insert("TRIVANE_TEST_PASSWORD", QString::fromLatin1(kPassword));
    env.insert("TRIVANE_TEST_LOCAL_IP", m_peer->localAddress().toString());
    env.insert("TRIVANE_TEST_NODES", QString::number(int(m_nodes.size())));
    env.insert("TRIVANE_TEST_STREAM_URL", m_stream->url());
    env.insert("TRIVANE_TEST_STREAM_COLOUR", kStreamColour.name());
    env.insert("TRIVANE_TEST_PAGE_FILE", "Resources/data/Project/config/en/e2e.projectui");
    env.insert("TRIVANE_TEST_SHOTS", m_tmp.filePath("shots"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(m_work + "/trivane-client", QStringList());
    if (!program.waitForStarted()) {
        run.output = QStringLiteral("did not start");
        return run;
    }
    // The fakes answer on this event loop while the program runs.
    const QString restored = m_work + "/Resources/data/database/Trivane.db";
    const QString pageFile = m_work + "/Resources/data/Project/config/en/e2e.projectui";
    QElapsedTimer clock;
    clock.start();
    while (program.state() != QProcess::NotRunning && clock.elapsed() < 150000) {
        QTest::qWait(50);
        run.output += QString::fromUtf8(program.readAll());
        if (scenario == QLatin1String("first") && QFileInfo::exists(restored) && !QFileInfo::exists(pageFile))
            writePageFiles();
    }
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        run.output += QStringLiteral("\n<killed after %1 ms>").arg(clock.elapsed());
    }
    run.output += QString::fromUtf8(program.readAll());
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    // The whole story in the test's output (a failure message is cut short).
    for (const QString &line : run.output.split(QLatin1Char('\n')))
        qInfo("%s| %s", qPrintable(scenario), qPrintable(line));
    if (run.exitCode != 0) {
        QFile log(m_work + "/trivane_log/Templog.log");
        if (log.open(QIODevice::ReadOnly)) {
            const QByteArray all = log.readAll();
            run.output += QStringLiteral("\n--- end of the program's log ---\n") + QString::fromUtf8(all.right(6000));
        }
    }
    return run;
}

void TstE2eClient::firstRunToLiveVideoAndBack()
{
    // Empty working data: the run folder as a fresh build leaves it.
    QVERIFY(!QFileInfo::exists(m_work + "/Resources/data") || removeDir(m_work + "/Resources/data"));
    QFile::remove(m_work + "/config.ini");

    const Run first = runProgram(QStringLiteral("first"));
    for (const char *mark : kFaultMarks)
        QVERIFY2(!first.output.contains(QLatin1String(mark)), qPrintable(first.output));
    QVERIFY2(first.exitCode == 0, qPrintable(first.output));
    // In English from the language dialog on; the restore said it worked.
    for (const char *line : {"test hook: first-run page \"Initial Configuration\"",
                             "test hook: message \"The default configuration was restored!\"",
                             "test hook: welcome \"Welcome\"", "test hook: login \"Log in\"",
                             "test hook: search found 4 nodes", "test hook: bound 4 cells",
                             "test hook: leaving"})
        QVERIFY2(first.output.contains(QLatin1String(line)), qPrintable(line + QStringLiteral("\n") + first.output));
    QVERIFY2(!first.output.contains(QLatin1String("failed")), qPrintable(first.output));

    // Every node of the wall was told to call the scene.
    for (const auto &node : m_nodes) {
        bool called = false;
        for (const FakeDevice::Datagram &d : node->jsonReceived())
            called = called || d.data.contains("\"callscene\"");
        QVERIFY2(called, qPrintable(node->address().toString()));
    }

    const auto stored = [this](const QString &when) {
        QCOMPARE(column("SELECT value FROM dp_sys_config WHERE name = 'config' AND key = 'language'"),
                 QStringList{"2"});
        QCOMPARE(column("SELECT name, rows, cols FROM dp_wall"), QStringList{"E2E wall 2 2"});
        QCOMPARE(column("SELECT ip FROM dp_wall_node ORDER BY ip"),
                 (QStringList{"10.77.0.2", "10.77.0.3", "10.77.0.4", "10.77.0.5"}));
        QCOMPARE(column("SELECT count(*) FROM dp_place p JOIN dp_wall w ON w.place_id = p.id WHERE p.id = 1"),
                 QStringList{"1"});
        QCOMPARE(column("SELECT name FROM dp_source"), QStringList{"E2E stream"});
        QCOMPARE(column("SELECT count(*) FROM dp_wall_scene"), QStringList{"1"});
        QVERIFY2(column("SELECT count(*) FROM dp_wall_window") != QStringList{"0"}, qPrintable(when));
        QCOMPARE(column("SELECT length(pwd) > 0 FROM dp_user WHERE name = 'admin'"), QStringList{"1"});
    };
    stored(QStringLiteral("after the first run"));
    QImage shot(m_tmp.filePath("shots/first.png"));
    QVERIFY2(share(shot, kStreamColour) >= 0.3, qPrintable(QString::number(share(shot, kStreamColour))));

    const Run again = runProgram(QStringLiteral("again"));
    for (const char *mark : kFaultMarks)
        QVERIFY2(!again.output.contains(QLatin1String(mark)), qPrintable(again.output));
    QVERIFY2(again.exitCode == 0, qPrintable(again.output));
    QVERIFY2(again.output.contains(QLatin1String("test hook: welcome \"Welcome\"")), qPrintable(again.output));
    stored(QStringLiteral("after the second run"));
    shot = QImage(m_tmp.filePath("shots/again.png"));
    QVERIFY2(share(shot, kStreamColour) >= 0.3, qPrintable(QString::number(share(shot, kStreamColour))));
}

QTEST_GUILESS_MAIN(TstE2eClient)
#include "tst_e2eclient.moc"
