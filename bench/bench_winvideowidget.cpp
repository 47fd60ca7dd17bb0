// Preview throughput: 600 pictures of a moving 1280x720 H.264 pattern held
// in memory, decoded with one decoding thread on both sides:
//   - a bare libavcodec loop over the same packets (send, receive, nothing
//     else): the baseline;
//   - the stream client (MPEG-TS demux, decode, I420 conversion) feeding a
//     480x270 WinVideoWidget on the GUI thread, which scales and paints every
//     picture it gets.
// Target: the widget shows at least 0.7 times the pictures per second the
// bare loop decodes (medians of three rounds, taken in turn).
#include <QtTest>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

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
const double kTargetRatio = 0.7;
const int kRounds = 3;

// A diagonal texture that moves, with a bright bar crossing it: every
// picture differs everywhere, as camera pictures do.
void paintPattern(AVFrame *frame, int index)
{
    for (int y = 0; y < frame->height; ++y) {
        uint8_t *row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < frame->width; ++x)
            row[x] = uint8_t(((x + index * 6) ^ (y * 2 + index)) & 0x7f) + 48;
        const int bar = (index * 8) % frame->width;
        std::memset(row + bar, 235, size_t(std::min(64, frame->width - bar)));
    }
    for (int plane = 1; plane < 3; ++plane) {
        for (int y = 0; y < frame->height / 2; ++y) {
            uint8_t *row = frame->data[plane] + y * frame->linesize[plane];
            for (int x = 0; x < frame->width / 2; ++x)
                row[x] = uint8_t(128 + ((x / 8 + y / 8 + index + plane * 7) % 32) - 16);
        }
    }
}

// Pictures per second of a bare decoding loop over the packets.
double bareDecodeFps(const QList<TestVideoEncoder::Packet> &packets, int *pictures)
{
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = 1;
    avcodec_open2(ctx, codec, nullptr);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    *pictures = 0;
    QElapsedTimer timer;
    timer.start();
    auto drain = [&]() {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            ++*pictures;
            av_frame_unref(frame);
        }
    };
    for (const TestVideoEncoder::Packet &p : packets) {
        packet->data = reinterpret_cast<uint8_t *>(const_cast<char *>(p.data.constData()));
        packet->size = p.data.size();
        avcodec_send_packet(ctx, packet);
        drain();
    }
    avcodec_send_packet(ctx, nullptr);
    drain();
    const double seconds = timer.nsecsElapsed() / 1e9;
    packet->data = nullptr;
    packet->size = 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return *pictures / seconds;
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
    QList<TestVideoEncoder::Packet> m_packets;
    QByteArray m_transportStream;
};

void BenchWinVideoWidget::initTestCase()
{
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(m_work.isValid());
    TestVideoEncoder encoder(kWidth, kHeight, 25, 50);
    QVERIFY2(encoder.isValid(), qPrintable(encoder.error()));
    for (int i = 0; i < kPictures; ++i)
        m_packets += encoder.encodePicture([i](AVFrame *frame) { paintPattern(frame, i); });
    m_packets += encoder.flush();
    QCOMPARE(m_packets.size(), kPictures);
    m_transportStream = TestStreamMuxer::mux("mpegts", encoder, m_packets);
    qint64 bytes = 0;
    for (const TestVideoEncoder::Packet &p : qAsConst(m_packets))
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
    int delivered = 0;
    bool ended = false;
    VideoFrame last;
    connect(&client, &StreamClient::signalFrameReady, &widget, [&]() {
        const VideoFrame frame = client.takeFrame();
        if (!frame.isValid())
            return;
        ++delivered;
        last = frame;
        widget.showVideoFrame(frame);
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
    qInfo("  stream client: %lld decoded, %d handed to the widget, %d painted in %.3f s", client.decodedFrames(),
          delivered, paints.count, seconds);
    if (!ended || client.decodedFrames() != kPictures || !last.isValid() || last.width != kWidth
        || last.height != kHeight) {
        *failure = QStringLiteral("the client did not decode every picture");
        return 0;
    }
    return shown / seconds;
}

void BenchWinVideoWidget::shownAgainstBareDecoding()
{
    QList<double> bare;
    QList<double> shown;
    for (int round = 0; round < kRounds; ++round) {
        int barePictures = 0;
        bare.append(bareDecodeFps(m_packets, &barePictures));
        QCOMPARE(barePictures, kPictures);
        QString failure;
        shown.append(shownFps(&failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        qInfo("round %d: bare decoding %.1f pictures/s, shown %.1f pictures/s", round + 1, bare.last(),
              shown.last());
    }
    std::sort(bare.begin(), bare.end());
    std::sort(shown.begin(), shown.end());
    const double ratio = shown.at(kRounds / 2) / bare.at(kRounds / 2);
    qInfo("median of %d: bare decoding %.1f pictures/s, shown in a %dx%d widget %.1f pictures/s; ratio %.2f "
          "(target >= %.1f)",
          kRounds, bare.at(kRounds / 2), kWidgetSize.width(), kWidgetSize.height(), shown.at(kRounds / 2), ratio,
          kTargetRatio);
    QVERIFY2(ratio >= kTargetRatio, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(BenchWinVideoWidget)
#include "bench_winvideowidget.moc"
