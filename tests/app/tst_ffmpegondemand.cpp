/*
 * Checks that FFmpeg stays unloaded until one of its functions is first called, and that encoding,
 * muxing and decoding then work. The slots depend on their order: Qt Test runs them as declared,
 * and the first must find FFmpeg not yet loaded, so a slot calling FFmpeg cannot be placed before
 * it.
 */
#include <QtTest>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include "app/ffmpegruntime.h"
#include "tests/support/outputcapture.h"
#include "tests/support/teststreammuxer.h"
#include "tests/support/testvideoencoder.h"
#include "video/streamdecoder.h"

// The program's own definitions of the FFmpeg functions it calls (built into
// this test as into the program): the first call loads and initialises FFmpeg,
// and the video code then decodes through them as it would linked to FFmpeg.
class TstFfmpegOnDemand : public QObject
{
    Q_OBJECT
private slots:
    void firstCallLoadsFfmpeg();
    void videoDecodesThroughTheForwarders();
};

void TstFfmpegOnDemand::firstCallLoadsFfmpeg()
{
    QVERIFY(!FfmpegRuntime::isLoaded());
    // Captures descriptor 2, the standard error output, from before the call, because the version
    // line is written while FFmpeg loads. It is stopped before the checks so that their own
    // messages get out.
    OutputCapture err(2);
    AVFrame *frame = av_frame_alloc();
    const QByteArray written = err.stop();
    QVERIFY(frame);
    QVERIFY(FfmpegRuntime::isLoaded());
    QVERIFY2(written.startsWith("FFmpeg version is: ffmpeg_version ."), written.constData());
    av_frame_free(&frame);
    QVERIFY(!frame);
}

void TstFfmpegOnDemand::videoDecodesThroughTheForwarders()
{
    TestVideoEncoder encoder(320, 180, 25, 10, AV_PIX_FMT_YUV420P);
    QVERIFY2(encoder.isValid(), qPrintable(encoder.error()));
    QList<TestVideoEncoder::Packet> packets;
    for (int i = 0; i < 5; ++i)
        packets += encoder.encodeColour(Qt::red);
    // Fetches the packets the encoder still holds back; without them the stream could end with
    // fewer than five pictures.
    packets += encoder.flush();
    const QByteArray input = TestStreamMuxer::mux("mpegts", encoder, packets);
    QVERIFY(!input.isEmpty());

    StreamDecoder decoder;
    QString error;
    QVERIFY2(decoder.openMemory(input, &error), qPrintable(error));
    int pictures = 0;
    // read() can return results that are neither a picture nor the end, so the loop is bounded: a
    // decoder that never reports the end fails the test by its picture count or leaves after 10000
    // reads instead of hanging.
    for (int guard = 0; guard < 10000; ++guard) {
        VideoFrame frame;
        const StreamDecoder::Result result = decoder.read(&frame, &error);
        QVERIFY2(result != StreamDecoder::Result::Error, qPrintable(error));
        if (result == StreamDecoder::Result::End)
            break;
        if (result == StreamDecoder::Result::Frame) {
            ++pictures;
            QCOMPARE(frame.width, 320);
            QCOMPARE(frame.height, 180);
        }
    }
    QCOMPARE(pictures, 5);
}

QTEST_GUILESS_MAIN(TstFfmpegOnDemand)
#include "tst_ffmpegondemand.moc"
