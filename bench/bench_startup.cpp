// Start-up of the whole program against a bare Qt Widgets program
// (bench_startup_baseline: one window with the same Chinese caption and a
// table), both run as processes of their own on the same display (the
// QT_QPA_PLATFORM the benchmark runs with: offscreen under ctest, or xcb under
// xvfb-run), side by side in one run:
// - time from starting the process to its first painted window (median of
//   alternating rounds, after one unmeasured warm-up run of each);
// - resident memory 10 s after that window.
// The program runs from a copy of the run folder (shipped database, style
// sheet, translations), so its log and settings stay out of the build tree.
#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "tests/support/testenv.h"

namespace {
constexpr int kTimingRounds = 9;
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

class BenchStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstWindowAndMemory();

private:
    QTemporaryDir m_dir;
    QString m_program;
    QProcessEnvironment m_env;
};

void BenchStartup::initTestCase()
{
    // The program's servers listen as soon as it starts.
    TRIVANE_REQUIRE_NETNS();
    QVERIFY(m_dir.isValid());
    QVERIFY(copyTree(QStringLiteral(TRIVANE_RUN_DIR "/Resources"), m_dir.filePath("Resources")));
    m_program = m_dir.filePath("trivane");
    QVERIFY(QFile::copy(QStringLiteral(TRIVANE_EXE), m_program));
    QVERIFY(QDir().mkpath(m_dir.filePath("home")));
    m_env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        m_env.remove(name);
    m_env.insert("LANG", "zh_CN.UTF-8");
    m_env.insert("HOME", m_dir.filePath("home"));
    m_env.insert("TRIVANE_TEST_REPORT_SHOWN", "1");
    if (!m_env.contains("QT_QPA_PLATFORM"))
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
    qInfo("display: %s", qPrintable(m_env.value("QT_QPA_PLATFORM")));
}

void BenchStartup::firstWindowAndMemory()
{
    const QString baseline = QStringLiteral(TRIVANE_BASELINE_EXE);
    // Warm-up: the program's first run writes its settings file and brings
    // the shipped database up to date; both fill the file cache.
    for (const QString &program : {m_program, baseline}) {
        Started run(program, m_dir.path(), m_env);
        QVERIFY(run.waitShown() > 0);
    }

    QVector<double> programMs;
    QVector<double> baselineMs;
    for (int round = 0; round < kTimingRounds; ++round) {
        for (bool isProgram : {round % 2 == 0, round % 2 != 0}) {
            Started run(isProgram ? m_program : baseline, m_dir.path(), m_env);
            const double ms = run.waitShown();
            QVERIFY(ms > 0);
            (isProgram ? programMs : baselineMs) << ms;
        }
    }

    QVector<double> programKib;
    QVector<double> baselineKib;
    for (int round = 0; round < kMemoryRounds; ++round) {
        // Both at once: what one holds does not change what the other does.
        Started program(m_program, m_dir.path(), m_env);
        Started bare(baseline, m_dir.path(), m_env);
        QVERIFY(program.waitShown() > 0);
        QVERIFY(bare.waitShown() > 0);
        QTest::qWait(kSettleMs);
        programKib << double(residentKib(program.pid()));
        baselineKib << double(residentKib(bare.pid()));
        QVERIFY(programKib.last() > 0 && baselineKib.last() > 0);
    }

    const double timeRatio = median(programMs) / median(baselineMs);
    const double memoryRatio = median(programKib) / median(baselineKib);
    qInfo("first window: program %.1f ms, bare Qt window %.1f ms (median of %d), ratio %.2f", median(programMs),
          median(baselineMs), kTimingRounds, timeRatio);
    qInfo("resident %d s later: program %.1f MiB, bare Qt window %.1f MiB (median of %d), ratio %.2f",
          kSettleMs / 1000, median(programKib) / 1024, median(baselineKib) / 1024, kMemoryRounds, memoryRatio);
    QTest::setBenchmarkResult(median(programMs), QTest::WalltimeMilliseconds);
    QVERIFY2(timeRatio <= kTargetRatio, qPrintable(QString::number(timeRatio)));
    QVERIFY2(memoryRatio <= kTargetRatio, qPrintable(QString::number(memoryRatio)));
}

QTEST_GUILESS_MAIN(BenchStartup)
#include "bench_startup.moc"
