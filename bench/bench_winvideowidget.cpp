// Preview throughput: 600 pictures of a moving 1280x720 H.264 pattern in
// MPEG-TS held in memory, decoded with one decoding thread on both sides:
//   - FFmpeg alone: libavformat demuxes the same bytes and libavcodec decodes
//     them, nothing else (BareDecoder): the baseline;
//   - the stream client (demux and decode on its thread, scaling to the
//     widget's size on its second thread) feeding a 480x270 WinVideoWidget,
//     which paints every picture it gets on the GUI thread.
// Each side counts from opening the stream to its last picture. Target: the
// widget shows at least 0.9 times the pictures per second FFmpeg alone
// decodes. The sides take turns in alternating rounds and each side's best
// round counts (more rounds while the ratio falls short), so a round slowed
// by other work on the machine does not decide: the widget's side runs on
// three threads (decoding, scaling at about a third of the time decoding
// takes, painting at about a tenth), and in a round in which other work
// leaves it only one core, it shows about 0.6 times as many.
// Reported beside the check, in the same rounds: FFmpeg and libswscale alone
// on the stream client's two threads (BareScalingPipeline), decoding and
// scaling to the widget's size without painting. While other work takes
// every core, that pipeline falls short of FFmpeg alone as the widget does.
#include <QtTest>

#include <algorithm>

extern "C" {
#include <libavutil/log.h>
}

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "bench/interleavedrounds.h"
#include "tests/support/baredecoder.h"
#include "tests/support/barescalingpipeline.h"
#include "tests/support/paintcounter.h"
#include "tests/support/teststreammuxer.h"
#include "tests/support/testvideoencoder.h"
#include "tests/support/testworkdir.h"
#include "video/streamclient.h"
#include "video/winvideowidget.h"

namespace {

const int kPictures = 600;
const int kWidth = 1280;
const int kHeight = 720;
const QSize kWidgetSize(480, 270);
const double kTargetRatio = 0.9;
const int kMinRounds = 15;
const int kMaxRounds = 45;

// Pictures per second FFmpeg alone decodes from the stream.
double bareDecodeFps(const QByteArray &stream, qint64 *pictures)
{
    QElapsedTimer timer;
    timer.start();
    BareDecoder decoder;
    QString error;
    if (!decoder.openMemory(stream, &error)) {
        qWarning("bare decoder: %s", qPrintable(error));
        return 0;
    }
    while (decoder.nextPicture()) {
    }
    *pictures = decoder.pictures();
    return decoder.pictures() / (timer.nsecsElapsed() / 1e9);
}

} // namespace

class BenchWinVideoWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shownAgainstBareDecoding();

private:
    double shownFps(QString *failure);

    TestWorkDir m_work;
    QByteArray m_transportStream;
};

void BenchWinVideoWidget::initTestCase()
{
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(m_work.isValid());
    TestVideoEncoder encoder(kWidth, kHeight, 25, 50);
    QVERIFY2(encoder.isValid(), qPrintable(encoder.error()));
    QList<TestVideoEncoder::Packet> packets;
    for (int i = 0; i < kPictures; ++i)
        packets += encoder.encodeMovingPattern(i);
    packets += encoder.flush();
    QCOMPARE(packets.size(), kPictures);
    m_transportStream = TestStreamMuxer::mux("mpegts", encoder, packets);
    qint64 bytes = 0;
    for (const TestVideoEncoder::Packet &p : qAsConst(packets))
        bytes += p.data.size();
    qInfo("%d pictures %dx%d, %.1f Mbit/s at 25 pictures/s", kPictures, kWidth, kHeight,
          bytes * 8.0 * 25 / kPictures / 1e6);
}

// Pictures per second the widget showed: painted after the stream client
// handed them on, from the client's start to the end of its input.
double BenchWinVideoWidget::shownFps(QString *failure)
{
    WinVideoWidget widget;
    widget.resize(kWidgetSize);
    widget.setNoSignalTimeout(600000);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) {
        *failure = QStringLiteral("widget not exposed");
        return 0;
    }
    QCoreApplication::processEvents();
    PaintCounter paints(&widget);

    StreamClient client(m_transportStream, StreamClientSettings());
    // As VideoClientManager asks for its receivers.
    client.setImageSizes({widget.pictureSize()});
    int delivered = 0;
    bool ended = false;
    // Only the size: a picture held here would keep one more of the decoder's buffers out of its pool.
    QSize lastSize;
    connect(&client, &StreamClient::signalFrameReady, &widget, [&]() {
        QVector<QImage> scaled;
        const VideoFrame frame = client.takeFrame(nullptr, &scaled);
        if (!frame.isValid())
            return;
        ++delivered;
        lastSize = QSize(frame.width, frame.height);
        widget.showVideoPicture(frame, scaled.value(0));
    });
    connect(&client, &StreamClient::signalInputEnded, &widget, [&]() { ended = true; });
    // A real event loop: QTest's waits sleep between their passes.
    QEventLoop loop;
    connect(&client, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    client.start();
    loop.exec();
    // The last picture taken and painted.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int shown = std::min(paints.count, delivered);
    qInfo("  stream client: %lld decoded, %d handed to the widget, %d painted in %.3f s: %.1f shown/s",
          client.decodedFrames(), delivered, paints.count, seconds, shown / seconds);
    if (!ended || client.decodedFrames() != kPictures || lastSize != QSize(kWidth, kHeight)) {
        *failure = QStringLiteral("the client did not decode every picture");
        return 0;
    }
    return shown / seconds;
}

void BenchWinVideoWidget::shownAgainstBareDecoding()
{
    QString failure;
    // Milliseconds per picture, shown or decoded: the lower the better on both sides.
    const auto shown = [&]() -> double {
        const double fps = shownFps(&failure);
        return fps > 0 ? 1000 / fps : -1;
    };
    const auto bare = [&]() -> double {
        qint64 pictures = 0;
        const double fps = bareDecodeFps(m_transportStream, &pictures);
        if (pictures != kPictures) {
            failure = QStringLiteral("FFmpeg alone decoded %1 pictures").arg(pictures);
            return -1;
        }
        qInfo("  FFmpeg alone: %.1f pictures/s", fps);
        return 1000 / fps;
    };
    // Beside each baseline round, before it in one round and after it in the next.
    InterleavedRounds pipelineRounds;
    const auto pipeline = [&]() -> double {
        qint64 decoded = 0;
        qint64 scaled = 0;
        QString error;
        const double fps = BareScalingPipeline::picturesPerSecond(m_transportStream, kWidgetSize, &decoded, &scaled,
                                                                  &error);
        if (fps <= 0 || decoded != kPictures) {
            failure = QStringLiteral("FFmpeg and libswscale on two threads: %1 pictures decoded (%2)")
                          .arg(decoded)
                          .arg(error);
            return -1;
        }
        qInfo("  FFmpeg and libswscale on two threads: %lld decoded, %lld scaled: %.1f pictures/s", decoded, scaled,
              fps);
        return 1000 / fps;
    };
    bool pipelineFirst = false;
    const auto bareAndPipeline = [&]() -> double {
        pipelineFirst = !pipelineFirst;
        double pipelineMs = pipelineFirst ? pipeline() : 0;
        const double bareMs = pipelineMs < 0 ? -1 : bare();
        if (bareMs >= 0 && !pipelineFirst)
            pipelineMs = pipeline();
        if (bareMs < 0 || pipelineMs < 0)
            return -1;
        pipelineRounds.add(pipelineMs, bareMs);
        return bareMs;
    };
    InterleavedRounds rounds;
    // Time per shown picture over time per decoded one, at most the inverse of the target.
    const double timeTarget = 1 / kTargetRatio;
    const bool ran = rounds.runUntil(timeTarget, kMinRounds, kMaxRounds, shown, bareAndPipeline);
    QVERIFY2(ran, qPrintable(failure));
    const double ratio = 1 / rounds.ratio();
    qInfo("%d alternating rounds: FFmpeg alone at best %.1f pictures/s, shown in a %dx%d widget at best %.1f "
          "pictures/s; ratio %.2f (trimmed means %.1f and %.1f pictures/s, %.2f; target >= %.1f)",
          rounds.rounds(), 1000 / rounds.baselineBest(), kWidgetSize.width(), kWidgetSize.height(),
          1000 / rounds.measuredBest(), ratio, 1000 / rounds.baselineTrimmed(), 1000 / rounds.measuredTrimmed(),
          1 / rounds.trimmedRatio(), kTargetRatio);
    qInfo("  reported: FFmpeg and libswscale on two threads, scaling to %dx%d without painting: at best %.1f "
          "pictures/s, ratio %.2f to FFmpeg alone (trimmed means %.2f)",
          kWidgetSize.width(), kWidgetSize.height(), 1000 / pipelineRounds.measuredBest(),
          1 / pipelineRounds.ratio(), 1 / pipelineRounds.trimmedRatio());
    QVERIFY2(ratio >= kTargetRatio, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(BenchWinVideoWidget)
#include "bench_winvideowidget.moc"
