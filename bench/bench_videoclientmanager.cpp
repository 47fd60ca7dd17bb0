// A wall of live video: 16 windows of 480x270 (a 4 x 4 grid of a 1920x1080
// canvas), each showing a 1280x720 H.264 stream of 25 pictures per second
// that another process sends as MPEG-TS to a multicast group of its own on
// loopback. Side by side, in rounds that alternate:
//   - FFmpeg alone: 16 threads, each opening its stream with libavformat,
//     decoding with libavcodec (one thread) and scaling every picture to its
//     window's size with libswscale (BareDecoder), nothing else: the baseline;
//   - the program's path: VideoClientManager starts one stream client per
//     stream, which decodes on its thread and scales each picture to its
//     window's size on a second one, and each WinVideoWidget paints the
//     pictures it gets on the GUI thread.
// Once every stream shows pictures, each round measures the process's CPU
// time and every window's pictures for a few seconds. Targets: every window
// keeps at least 24 pictures per second, and the process's CPU time is at
// most 1.3 times that of FFmpeg alone. Each side's best round counts (the
// least CPU; for the windows, the round whose slowest window was fastest), so
// one round slowed by other work on the machine does not decide.
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "tests/support/baredecoder.h"
#include "tests/support/paintcounter.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"

namespace {

const int kStreams = 16;
const int kColumns = 4;
const int kWidth = 1280;
const int kHeight = 720;
const int kFps = 25;
const QSize kWindowSize(480, 270);
const int kRounds = 3;
const int kStartTimeoutMs = 30000;
const int kWarmUpMs = 1500;
const int kMeasureMs = 6000;
const double kMinFps = 24;
const double kTargetCpuRatio = 1.3;

QString streamUrl(int i)
{
    return QStringLiteral("udp://239.255.76.%1:%2").arg(i + 1).arg(5101 + i);
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Runs the event loop for `ms` (QTest's waits sleep between their passes).
void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Round
{
    double cpuCores = 0; // CPU seconds per second
    QVector<double> fps;
    double slowest() const { return fps.isEmpty() ? 0 : *std::min_element(fps.begin(), fps.end()); }
    double fastest() const { return fps.isEmpty() ? 0 : *std::max_element(fps.begin(), fps.end()); }
};

} // namespace

class BenchVideoClientManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wallAgainstBareDecoding();

private:
    bool bareRound(Round *round, QString *failure);
    bool wallRound(Round *round, QString *failure);

    std::unique_ptr<TestWorkDir> m_work;
    QProcess m_sender;
};

void BenchVideoClientManager::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    av_log_set_level(AV_LOG_ERROR);
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    QVERIFY(m_work->copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/noinput.yuv")));
    QVERIFY(m_work->copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/offline.yuv")));
    m_sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_sender.start(QStringLiteral(TRIVANE_SENDER_EXE),
                   {QString::number(kStreams), QString::number(kWidth), QString::number(kHeight),
                    QString::number(kFps)});
    QVERIFY2(m_sender.waitForStarted(), qPrintable(m_sender.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(m_sender.canReadLine() || m_sender.state() != QProcess::Running, 60000);
    QCOMPARE(m_sender.readLine().trimmed(), QByteArray("ready"));
    qInfo("%d streams %dx%d at %d pictures/s, windows of %dx%d", kStreams, kWidth, kHeight, kFps,
          kWindowSize.width(), kWindowSize.height());
}

void BenchVideoClientManager::cleanupTestCase()
{
    if (m_sender.state() != QProcess::NotRunning) {
        m_sender.kill();
        m_sender.waitForFinished();
    }
}

bool BenchVideoClientManager::bareRound(Round *round, QString *failure)
{
    std::atomic<bool> stop{false};
    std::vector<std::atomic<qint64>> pictures(kStreams);
    std::vector<std::atomic<bool>> failed(kStreams);
    std::vector<std::thread> threads;
    for (int i = 0; i < kStreams; ++i) {
        pictures[size_t(i)] = 0;
        failed[size_t(i)] = false;
        threads.emplace_back([&, i]() {
            BareDecoder decoder;
            decoder.setStopFlag(&stop);
            decoder.setScaledSize(kWindowSize);
            QString error;
            if (!decoder.openUrl(streamUrl(i), &error)) {
                failed[size_t(i)] = true;
                return;
            }
            while (decoder.nextPicture())
                ++pictures[size_t(i)];
        });
    }
    auto allStarted = [&]() {
        for (int i = 0; i < kStreams; ++i) {
            if (pictures[size_t(i)] == 0)
                return false;
        }
        return true;
    };
    QElapsedTimer start;
    start.start();
    while (!allStarted() && start.elapsed() < kStartTimeoutMs)
        QThread::msleep(20);
    bool ok = allStarted();
    if (ok) {
        QThread::msleep(kWarmUpMs);
        std::vector<qint64> before(kStreams);
        for (int i = 0; i < kStreams; ++i)
            before[size_t(i)] = pictures[size_t(i)];
        const double cpu = processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        QThread::msleep(kMeasureMs);
        const double seconds = timer.nsecsElapsed() / 1e9;
        round->cpuCores = (processCpuSeconds() - cpu) / seconds;
        for (int i = 0; i < kStreams; ++i)
            round->fps.append((pictures[size_t(i)] - before[size_t(i)]) / seconds);
    } else {
        *failure = QStringLiteral("FFmpeg alone: not every stream gave a picture");
    }
    stop = true;
    for (std::thread &t : threads)
        t.join();
    return ok;
}

bool BenchVideoClientManager::wallRound(Round *round, QString *failure)
{
    VideoClientManager *manager = VideoClientManager::getInstance();
    QWidget wall;
    wall.resize(kWindowSize.width() * kColumns, kWindowSize.height() * (kStreams / kColumns));
    std::vector<WinVideoWidget *> windows;
    std::vector<std::unique_ptr<PaintCounter>> paints;
    for (int i = 0; i < kStreams; ++i) {
        auto *window = new WinVideoWidget(&wall);
        window->setGeometry(QRect(QPoint((i % kColumns) * kWindowSize.width(), (i / kColumns) * kWindowSize.height()),
                                  kWindowSize));
        window->setNoSignalTimeout(600000);
        windows.push_back(window);
    }
    wall.show();
    if (!QTest::qWaitForWindowExposed(&wall)) {
        *failure = QStringLiteral("wall not exposed");
        return false;
    }
    for (int i = 0; i < kStreams; ++i) {
        windows[size_t(i)]->resetSignalState();
        manager->subscribe(windows[size_t(i)], QString(), QStringLiteral("wall%1").arg(i), 5, streamUrl(i), 1, 0);
    }
    auto allShowing = [&]() {
        for (WinVideoWidget *w : windows) {
            if (w->signalState() != WinVideoWidget::Showing)
                return false;
        }
        return true;
    };
    QElapsedTimer start;
    start.start();
    while (!allShowing() && start.elapsed() < kStartTimeoutMs)
        runEventLoop(20);
    bool ok = allShowing();
    if (ok) {
        runEventLoop(kWarmUpMs);
        for (WinVideoWidget *w : windows)
            paints.emplace_back(new PaintCounter(w));
        const double cpu = processCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        runEventLoop(kMeasureMs);
        const double seconds = timer.nsecsElapsed() / 1e9;
        round->cpuCores = (processCpuSeconds() - cpu) / seconds;
        for (const std::unique_ptr<PaintCounter> &p : paints)
            round->fps.append(p->count / seconds);
    } else {
        *failure = QStringLiteral("the wall: not every window showed a picture");
    }
    paints.clear();
    for (int i = 0; i < kStreams; ++i)
        manager->unsubscribe(windows[size_t(i)], QString(), QStringLiteral("wall%1").arg(i), 5, 1, 0);
    if (!manager->shutdown()) {
        *failure = QStringLiteral("stream clients did not stop");
        ok = false;
    }
    return ok;
}

void BenchVideoClientManager::wallAgainstBareDecoding()
{
    Round bestBare;
    Round bestWallCpu;
    Round bestWallFps;
    bestBare.cpuCores = bestWallCpu.cpuCores = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        Round bare;
        QString failure;
        QVERIFY2(bareRound(&bare, &failure), qPrintable(failure));
        qInfo("round %d, FFmpeg alone: CPU %.2f cores, pictures/s per stream %.1f to %.1f", i + 1, bare.cpuCores,
              bare.slowest(), bare.fastest());
        Round wall;
        QVERIFY2(wallRound(&wall, &failure), qPrintable(failure));
        qInfo("round %d, the wall:     CPU %.2f cores, pictures/s per window %.1f to %.1f", i + 1, wall.cpuCores,
              wall.slowest(), wall.fastest());
        if (bare.cpuCores < bestBare.cpuCores)
            bestBare = bare;
        if (wall.cpuCores < bestWallCpu.cpuCores)
            bestWallCpu = wall;
        if (wall.slowest() > bestWallFps.slowest())
            bestWallFps = wall;
    }
    const double ratio = bestWallCpu.cpuCores / bestBare.cpuCores;
    qInfo("best: FFmpeg alone %.2f cores (streams %.1f to %.1f pictures/s), the wall %.2f cores; CPU ratio %.2f "
          "(target <= %.1f); slowest window %.1f pictures/s (target >= %.0f)",
          bestBare.cpuCores, bestBare.slowest(), bestBare.fastest(), bestWallCpu.cpuCores, ratio, kTargetCpuRatio,
          bestWallFps.slowest(), kMinFps);
    QVERIFY2(bestWallFps.slowest() >= kMinFps, qPrintable(QString::number(bestWallFps.slowest())));
    QVERIFY2(ratio <= kTargetCpuRatio, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(BenchVideoClientManager)
#include "bench_videoclientmanager.moc"
