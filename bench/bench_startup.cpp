// Start-up of the whole program against a bare Qt Widgets program
// (bench_startup_baseline: one window with the same Chinese caption and a
// table), both run as processes of their own on the same display, side by
// side in one run:
// - time from starting the process to its first painted window (median of
//   alternating rounds, after one unmeasured warm-up run of each);
// - resident memory 10 s after that window.
// Both displays are measured: an X server of the benchmark's own (Xvfb, as a
// desktop session has one) and Qt's offscreen platform. The targets (1.3
// times the bare window) hold on the X display; the offscreen figures, where
// the fixed cost of a display connection is absent, are reported beside them.
// The program runs from a copy of the run folder (shipped database, style
// sheet, translations), so its log and settings stay out of the build tree.
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "tests/support/testenv.h"

namespace {
constexpr int kTimingRounds = 15;
constexpr int kMemoryRounds = 3;
constexpr int kSettleMs = 10000;
constexpr int kShownTimeoutMs = 60000;
constexpr double kTargetRatio = 1.3;
const QByteArray kShownLine = "first window shown";

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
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
    Started(const QString &program, const QString &workDir, const QProcessEnvironment &env)
    {
        m_process.setProgram(program);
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
    // Warm-up: the program's first run writes its settings file and brings
    // the shipped database up to date; both fill the file cache.
    for (const QString &program : {m_program, baseline}) {
        Started run(program, m_dir.path(), env);
        if (run.waitShown() < 0)
            return false;
    }

    QVector<double> programMs;
    QVector<double> baselineMs;
    for (int round = 0; round < kTimingRounds; ++round) {
        for (bool isProgram : {round % 2 == 0, round % 2 != 0}) {
            Started run(isProgram ? m_program : baseline, m_dir.path(), env);
            const double ms = run.waitShown();
            if (ms < 0)
                return false;
            (isProgram ? programMs : baselineMs) << ms;
        }
    }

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
    figures->programMs = median(programMs);
    figures->baselineMs = median(baselineMs);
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
        qInfo("%s: first window: program %.1f ms, bare Qt window %.1f ms (median of %d), ratio %.2f",
              row.first.constData(), f.programMs, f.baselineMs, kTimingRounds, f.timeRatio());
        qInfo("%s: resident %d s later: program %.1f MiB, bare Qt window %.1f MiB (median of %d), ratio %.2f",
              row.first.constData(), kSettleMs / 1000, f.programKib / 1024, f.baselineKib / 1024, kMemoryRounds,
              f.memoryRatio());
    }
    QVERIFY2(onX.timeRatio() <= kTargetRatio, qPrintable(QString::number(onX.timeRatio())));
    QVERIFY2(onX.memoryRatio() <= kTargetRatio, qPrintable(QString::number(onX.memoryRatio())));
}

QTEST_GUILESS_MAIN(BenchStartup)
#include "bench_startup.moc"
