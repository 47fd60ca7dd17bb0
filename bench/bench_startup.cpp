// Start-up of the whole programs against bare Qt Widgets programs, each run
// as a process of its own on the same display, side by side in one run:
// - trivane against bench_startup_baseline (one window with the same
//   Chinese caption and a table): the time from starting the process to its
//   first painted window, and its resident memory 10 s after that window;
// - trivane-client, from its start through the welcome dialog and the login
//   (entered by the test login hook as soon as each opens) to its painted
//   main window of places, against bench_client_baseline: a bare window
//   showing the same tile page (the same places, pictures and sizes), after
//   the one deliberately slow key derivation (PBKDF2) a login costs.
// Times come from alternating rounds, after one unmeasured warm-up run of
// each, and each side is judged by its trimmed mean (the fastest and the
// slowest quarter of its rounds left out): a start-up is short, and a
// baseline's single luckiest start would judge the program by a moment of
// the machine the program never had. The device program is
// measured on an X server of the benchmark's own (Xvfb, as a desktop session
// has one; target 1.3 times the bare window, also for memory) and on Qt's
// offscreen platform (target 1.5 times, where the fixed cost of a display
// connection is absent); the client on the offscreen platform (target 2).
// Reported beside the device program's figures, in the same rounds:
// bench_startup_form, bare Qt showing the device window's own forms (its
// .ui files) in the program's caption font. Its start against the bare
// window's is what the window's content costs by itself; the program's
// against it is what the program adds.
// The programs run from a copy of the run folder (shipped database, style
// sheet, translations), so their logs and settings stay out of the build tree.
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#include <sqlite3.h>
#include <memory>

#include "app/globaldata.h"
#include "app/passwordhash.h"
#include "bench/interleavedrounds.h"
#include "client/placepaging.h"
#include "tests/support/testenv.h"

namespace {
// A start under load varies by half its time from one round to the next, in
// runs of several rounds as a build beside it moves between its steps: with
// 15 rounds, a trimmed mean still moved by a tenth from run to run.
constexpr int kTimingRounds = 45;
constexpr int kMemoryRounds = 3;
constexpr int kSettleMs = 10000;
constexpr int kShownTimeoutMs = 60000;
constexpr double kTargetRatio = 1.3;
constexpr double kOffscreenTarget = 1.5;
constexpr double kClientTarget = 2.0;
constexpr int kClientRounds = 15;
// Qt's offscreen platform shows one screen of 800 x 600.
const QSize kOffscreenScreen(800, 600);
const QByteArray kShownLine = "first window shown";

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

bool runSqlite(const QString &path, const QByteArray &sql, const QVariantList &params = {})
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < params.size(); ++i) {
        const QByteArray text = params.at(i).toString().toUtf8();
        ok = sqlite3_bind_text(st, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

// Resident set of a running process in KiB, from /proc; -1 when unreadable.
qint64 residentKib(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).absolutePath());
        if (!QFile::copy(src, dst))
            return false;
        QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return true;
}

// One started program: the time to its first window, then it keeps running
// until the object goes.
class Started
{
public:
    Started(const QString &program, const QString &workDir, const QProcessEnvironment &env,
            const QStringList &arguments = QStringList())
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setWorkingDirectory(workDir);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_clock.start();
        m_process.start();
    }
    ~Started()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    // Milliseconds from the start to the report of the first window; -1 when
    // none came.
    double waitShown()
    {
        QByteArray out;
        while (m_clock.elapsed() < kShownTimeoutMs && m_process.state() != QProcess::NotRunning) {
            if (!m_process.waitForReadyRead(int(kShownTimeoutMs - m_clock.elapsed())))
                continue;
            out += m_process.readAllStandardOutput();
            if (out.contains(kShownLine))
                return m_clock.nsecsElapsed() / 1e6;
        }
        qWarning("%s: no window after %lld ms: %s", qPrintable(m_process.program()), m_clock.elapsed(),
                 out.right(500).constData());
        return -1;
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QElapsedTimer m_clock;
};
} // namespace

struct Figures
{
    double programMs = -1;
    double baselineMs = -1;
    double programKib = -1;
    double baselineKib = -1;
    QString summary;
    // Reported only: the bare program showing the device window's own forms,
    // in the same rounds, against the same bare window.
    QString formSummary;
    double programToFormRatio = -1;
    double timeRatio() const { return programMs / baselineMs; }
    double memoryRatio() const { return programKib / baselineKib; }
};

class BenchStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstWindowAndMemory();
    void clientToMainWindow();

private:
    // The figures of one display; false (with a failed check) when a program
    // showed no window.
    bool measure(const QProcessEnvironment &env, Figures *figures);

    QTemporaryDir m_dir;
    QString m_program;
    QProcessEnvironment m_env;
    QProcess m_xserver;
    QString m_display;
};

void BenchStartup::initTestCase()
{
    // The program's servers listen as soon as it starts.
    TRIVANE_REQUIRE_NETNS();
    QVERIFY(m_dir.isValid());
    QVERIFY(copyTree(QStringLiteral(TRIVANE_RUN_DIR "/Resources/assets"), m_dir.filePath("Resources/assets")));
    // The working data as the client's first run restores it.
    QVERIFY(copyTree(QStringLiteral(TRIVANE_SHIPPED_DATA_DIR), m_dir.filePath("Resources/data")));
    m_program = m_dir.filePath("trivane");
    QVERIFY(QFile::copy(QStringLiteral(TRIVANE_EXE), m_program));
    QVERIFY(QDir().mkpath(m_dir.filePath("home")));
    QVERIFY(QDir().mkpath(m_dir.filePath("runtime")));
    QFile::setPermissions(m_dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY"})
        m_env.remove(name);
    m_env.insert("LANG", "zh_CN.UTF-8");
    m_env.insert("HOME", m_dir.filePath("home"));
    m_env.insert("XDG_RUNTIME_DIR", m_dir.filePath("runtime"));
    m_env.insert("TRIVANE_TEST_REPORT_SHOWN", "1");

    // An X server of our own: it writes its display number once it accepts clients.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QVERIFY2(!xvfb.isEmpty(), "Xvfb is not installed (Debian package xvfb)");
    m_xserver.start(xvfb, {"-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp", "-dpi", "96"});
    QVERIFY(m_xserver.waitForStarted());
    QByteArray number;
    while (!number.contains('\n') && m_xserver.waitForReadyRead(10000))
        number += m_xserver.readAllStandardOutput();
    m_display = QString::fromLatin1(":" + number.trimmed());
    QVERIFY2(number.trimmed().toInt() > 0 || number.trimmed() == "0", number.constData());
}

void BenchStartup::cleanupTestCase()
{
    m_xserver.terminate();
    if (!m_xserver.waitForFinished(5000))
        m_xserver.kill();
}

bool BenchStartup::measure(const QProcessEnvironment &env, Figures *figures)
{
    const QString baseline = QStringLiteral(TRIVANE_BASELINE_EXE);
    const QString form = QStringLiteral(TRIVANE_FORM_BASELINE_EXE);
    // Warm-up: the program's first run writes its settings file and brings
    // the shipped database up to date; both fill the file cache.
    for (const QString &program : {m_program, baseline, form}) {
        Started run(program, m_dir.path(), env);
        if (run.waitShown() < 0)
            return false;
    }

    InterleavedRounds rounds;
    const auto shown = [&](const QString &program) {
        Started run(program, m_dir.path(), env);
        return run.waitShown();
    };
    // The forms beside each baseline round, before it in one round and after
    // it in the next.
    InterleavedRounds formRounds;
    bool formFirst = false;
    const auto baselineAndForm = [&]() -> double {
        formFirst = !formFirst;
        double formMs = formFirst ? shown(form) : 0;
        const double baselineMs = formMs < 0 ? -1 : shown(baseline);
        if (baselineMs >= 0 && !formFirst)
            formMs = shown(form);
        if (baselineMs < 0 || formMs < 0)
            return -1;
        formRounds.add(formMs, baselineMs);
        return baselineMs;
    };
    if (!rounds.run(
            kTimingRounds, [&] { return shown(m_program); }, baselineAndForm))
        return false;

    QVector<double> programKib;
    QVector<double> baselineKib;
    for (int round = 0; round < kMemoryRounds; ++round) {
        // Both at once: what one holds does not change what the other does.
        Started program(m_program, m_dir.path(), env);
        Started bare(baseline, m_dir.path(), env);
        if (program.waitShown() < 0 || bare.waitShown() < 0)
            return false;
        QTest::qWait(kSettleMs);
        programKib << double(residentKib(program.pid()));
        baselineKib << double(residentKib(bare.pid()));
        if (programKib.last() <= 0 || baselineKib.last() <= 0)
            return false;
    }
    figures->programMs = rounds.measuredTrimmed();
    figures->baselineMs = rounds.baselineTrimmed();
    figures->summary = rounds.summary();
    figures->formSummary = formRounds.summary();
    figures->programToFormRatio = rounds.measuredTrimmed() / formRounds.measuredTrimmed();
    figures->programKib = median(programKib);
    figures->baselineKib = median(baselineKib);
    return true;
}

void BenchStartup::firstWindowAndMemory()
{
    QProcessEnvironment x = m_env;
    x.insert("QT_QPA_PLATFORM", "xcb");
    x.insert("DISPLAY", m_display);
    QProcessEnvironment offscreen = m_env;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");

    Figures onX;
    Figures off;
    QVERIFY(measure(x, &onX));
    QVERIFY(measure(offscreen, &off));
    for (const auto &row : {qMakePair(QByteArray("X display (Xvfb)"), onX), qMakePair(QByteArray("offscreen"), off)}) {
        const Figures &f = row.second;
        qInfo("%s: first window, program against bare Qt window: %s", row.first.constData(),
              qPrintable(f.summary));
        qInfo("%s:   reported: bare Qt showing the device window's own forms, against the bare Qt window: %s; "
              "program against those forms, trimmed means: %.2f",
              row.first.constData(), qPrintable(f.formSummary), f.programToFormRatio);
        qInfo("%s: resident %d s later: program %.1f MiB, bare Qt window %.1f MiB (median of %d), ratio %.2f",
              row.first.constData(), kSettleMs / 1000, f.programKib / 1024, f.baselineKib / 1024, kMemoryRounds,
              f.memoryRatio());
    }
    QVERIFY2(onX.timeRatio() <= kTargetRatio, qPrintable(QString::number(onX.timeRatio())));
    QVERIFY2(onX.memoryRatio() <= kTargetRatio, qPrintable(QString::number(onX.memoryRatio())));
    QVERIFY2(off.timeRatio() <= kOffscreenTarget, qPrintable(QString::number(off.timeRatio())));
}

void BenchStartup::clientToMainWindow()
{
    // The client's own folder: the shipped database with an administrator's
    // password and four places (one page of tiles) the administrator sees.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyTree(QStringLiteral(TRIVANE_RUN_DIR "/Resources/assets"), dir.filePath("Resources/assets")));
    QVERIFY(copyTree(QStringLiteral(TRIVANE_SHIPPED_DATA_DIR), dir.filePath("Resources/data")));
    const QString client = dir.filePath("trivane-client");
    QVERIFY(QFile::copy(QStringLiteral(TRIVANE_CLIENT_EXE), client));
    const QString db = dir.filePath("Resources/data/database/Trivane.db");
    QString stored;
    QVERIFY(PasswordHash::make(QStringLiteral("Adm1n"), &stored));
    QVERIFY(runSqlite(db, "UPDATE dp_user SET pwd = ?1 WHERE name = 'admin'", {stored}));
    const QStringList places = {QStringLiteral("大厅"), QStringLiteral("Hall B"), QStringLiteral("会议室"),
                                QStringLiteral("Control room")};
    for (int i = 0; i < places.size(); ++i) {
        QVERIFY(runSqlite(db, "INSERT INTO dp_place (id, name, sort) VALUES (?1, ?2, ?1)",
                          {QString::number(i + 1), places.at(i)}));
        QVERIFY(runSqlite(db, "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, ?1)", {QString::number(i + 1)}));
    }
    QVERIFY(QDir().mkpath(dir.filePath("home")));

    // The same tile page, bare.
    const QSize tile = PlacePaging::tileSize(GlobalData::scaleFor(kOffscreenScreen.width(), kOffscreenScreen.height()));
    // A login derives the password's key once (deliberately slow): the bare
    // window does the same derivation before it shows.
    QStringList baselineArgs = {QStringLiteral("--derive"), QString::number(PasswordHash::kIterations),
                                QStringLiteral("场所"), "1280", "720", QString::number(tile.width()),
                                QString::number(tile.height()), QString::number(PlacePaging::kSpacing),
                                QString::number(PlacePaging::kLabelHeight)};
    for (int i = 0; i < places.size(); ++i)
        baselineArgs << places.at(i) + '=' + PlacePaging::pictureFile(dir.filePath("Resources/data/assets/img"), i);

    QProcessEnvironment env = m_env;
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.filePath("home"));
    QProcessEnvironment clientEnv = env;
    clientEnv.insert("TRIVANE_TEST_CLIENT_LOGIN", "admin:Adm1n");
    const auto shown = [&](bool isClient) {
        Started run(isClient ? client : QStringLiteral(TRIVANE_CLIENT_BASELINE_EXE), dir.path(),
                    isClient ? clientEnv : env, isClient ? QStringList() : baselineArgs);
        return run.waitShown();
    };
    // Warm-up: the first run writes the client's settings and brings the
    // database up to date.
    QVERIFY(shown(true) > 0);
    QVERIFY(shown(false) > 0);
    InterleavedRounds rounds;
    QVERIFY(rounds.run(
        kClientRounds, [&] { return shown(true); }, [&] { return shown(false); }));
    qInfo("client, start to main window through welcome and login, against a bare window of the same tiles "
          "(offscreen): %s (target %.1f)",
          qPrintable(rounds.summary()), kClientTarget);
    QVERIFY2(rounds.trimmedRatio() <= kClientTarget, qPrintable(QString::number(rounds.trimmedRatio())));
}

QTEST_GUILESS_MAIN(BenchStartup)
#include "bench_startup.moc"
