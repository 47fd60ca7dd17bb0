/*
 * Runs the stream decoder on video that the tests encode themselves, so the right size, colour and
 * number of pictures are known beforehand. encodedColour() makes the input and decodeAll() drains
 * a decoder; the tests then compare pictures or expect a refusal. The refusals happen at different
 * stages: unsuitable input and local URLs fail on opening, while oversized pictures fail only on
 * reading.
 */
#include <QtTest>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
}

#include "tests/support/teststreammuxer.h"
#include "tests/support/testvideoencoder.h"
#include "tests/support/testworkdir.h"
#include "video/streamdecoder.h"

namespace {

// `count` pictures of one colour, raw ("h264") or wrapped ("mpegts").
QByteArray encodedColour(const char *container, int width, int height, int pixelFormat, const QColor &colour,
                         int count, QString *error)
{
    TestVideoEncoder encoder(width, height, 25, 10, pixelFormat);
    if (!encoder.isValid()) {
        *error = encoder.error();
        return QByteArray();
    }
    QList<TestVideoEncoder::Packet> packets;
    for (int i = 0; i < count; ++i)
        packets += encoder.encodeColour(colour);
    // An encoder may hold packets back until it is told that no more pictures follow. Without the
    // flush the last pictures could be missing and the count in decodesToI420() would be short.
    packets += encoder.flush();
    if (qstrcmp(container, "h264") == 0) {
        QByteArray raw;
        // A raw stream has no container, so the packets are simply joined in the order they were
        // produced.
        for (const TestVideoEncoder::Packet &p : packets)
            raw += p.data;
        return raw;
    }
    return TestStreamMuxer::mux(container, encoder, packets);
}

// Every picture until the input ends; false on an error.
bool decodeAll(StreamDecoder &decoder, QList<VideoFrame> *frames, QString *error)
{
    // Again and Frame both lead to another round, so the limit turns a decoder that never reports
    // the end into a failed test instead of a hang.
    for (int guard = 0; guard < 100000; ++guard) {
        VideoFrame frame;
        switch (decoder.read(&frame, error)) {
        case StreamDecoder::Result::Frame: frames->append(frame); break;
        case StreamDecoder::Result::Again: break;
        case StreamDecoder::Result::End: return true;
        // Pictures read before the error stay in the list, and the decoder has set the error text.
        case StreamDecoder::Result::Error: return false;
        }
    }
    *error = QStringLiteral("no end");
    return false;
}

} // namespace

class TstStreamDecoder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { av_log_set_level(AV_LOG_ERROR); }
    void decodesToI420_data();
    void decodesToI420();
    void pictureSizeLimit_data();
    void pictureSizeLimit();
    void memoryInputIsOnlyStreamFormats_data();
    void memoryInputIsOnlyStreamFormats();
    void localUrlsAreNotOpened_data();
    void localUrlsAreNotOpened();
};

void TstStreamDecoder::decodesToI420_data()
{
    QTest::addColumn<QByteArray>("container");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pixelFormat");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("MPEG-TS, 4:2:0") << QByteArray("mpegts") << 320 << 180 << int(AV_PIX_FMT_YUV420P) << QColor(Qt::red);
    QTest::newRow("raw H.264, 4:2:0") << QByteArray("h264") << 320 << 180 << int(AV_PIX_FMT_YUV420P)
                                      << QColor(Qt::blue);
    QTest::newRow("4:2:2 converted") << QByteArray("mpegts") << 320 << 180 << int(AV_PIX_FMT_YUV422P)
                                     << QColor(0, 160, 40);
    QTest::newRow("4:4:4 converted") << QByteArray("h264") << 320 << 180 << int(AV_PIX_FMT_YUV444P)
                                     << QColor(200, 200, 30);
    // The input uses full-range samples, but the expected values are the same as for the other
    // formats, so the decoder has to rescale the levels and not just copy the planes.
    QTest::newRow("full range converted to video range")
        << QByteArray("h264") << 320 << 180 << int(AV_PIX_FMT_YUVJ420P) << QColor(200, 30, 220);
    // 4:2:0 cannot be encoded at an odd size in H.264, hence 4:4:4. The chroma planes of the
    // decoded picture must be rounded up: 97 by 55 gives 49 by 28.
    QTest::newRow("odd size, 4:4:4") << QByteArray("h264") << 97 << 55 << int(AV_PIX_FMT_YUV444P) << QColor(Qt::red);
}

void TstStreamDecoder::decodesToI420()
{
    QFETCH(QByteArray, container);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pixelFormat);
    QFETCH(QColor, colour);
    QString error;
    const int count = 12;
    const QByteArray input = encodedColour(container.constData(), width, height, pixelFormat, colour, count, &error);
    QVERIFY2(!input.isEmpty(), qPrintable(error));

    StreamDecoder decoder;
    QVERIFY2(decoder.openMemory(input, &error), qPrintable(error));
    QList<VideoFrame> frames;
    QVERIFY2(decodeAll(decoder, &frames, &error), qPrintable(error));
    // As many pictures out as went in, including those a decoder delivers only once its input has
    // ended.
    QCOMPARE(frames.size(), count);

    int y = 0;
    int u = 0;
    int v = 0;
    TestVideoEncoder::colourToYuv(colour, &y, &u, &v);
    for (const VideoFrame &frame : qAsConst(frames)) {
        QVERIFY(frame.isValid());
        QCOMPARE(frame.width, width);
        QCOMPARE(frame.height, height);
        // Corners and centre, in every plane (the last chroma column of an odd width too).
        for (const QPoint &p : {QPoint(0, 0), QPoint(width / 2, height / 2), QPoint(width - 1, height - 1)}) {
            // Encoding and conversion are lossy, so a difference of up to 3 levels is accepted.
            QVERIFY(qAbs(frame.sample(0, p.x(), p.y()) - y) <= 3);
            // Chroma has half the resolution in both directions. At width 97 the right edge is x =
            // 96, which reads chroma column 48, the last of 49.
            QVERIFY(qAbs(frame.sample(1, p.x() / 2, p.y() / 2) - u) <= 3);
            QVERIFY(qAbs(frame.sample(2, p.x() / 2, p.y() / 2) - v) <= 3);
        }
    }
}

void TstStreamDecoder::pictureSizeLimit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("shown");
    // The limit is inclusive: 8192 is shown, while 8208, one 16-pixel macroblock more, is not.
    // Width and height are tested separately, with the other side kept small.
    QTest::newRow("at the default limit") << 8192 << 16 << int(StreamDecoder::kMaxPictureSide) << true;
    QTest::newRow("wider than the default limit") << 8208 << 16 << int(StreamDecoder::kMaxPictureSide) << false;
    QTest::newRow("higher than the default limit") << 16 << 8208 << int(StreamDecoder::kMaxPictureSide) << false;
    QTest::newRow("above a lower limit") << 640 << 360 << 320 << false;
}

void TstStreamDecoder::pictureSizeLimit()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, limit);
    QFETCH(bool, shown);
    QString error;
    const QByteArray input = encodedColour("h264", width, height, AV_PIX_FMT_YUV420P, Qt::gray, 2, &error);
    QVERIFY2(!input.isEmpty(), qPrintable(error));
    StreamDecoder decoder;
    // Set before opening, so the limit is in force when the first picture is read.
    decoder.setMaxPictureSize(limit, limit);
    // Opening succeeds even for the pictures that are too large. The refusal comes from read(), so
    // decodeAll() returns false and the list stays empty.
    QVERIFY2(decoder.openMemory(input, &error), qPrintable(error));
    QList<VideoFrame> frames;
    const bool ended = decodeAll(decoder, &frames, &error);
    QCOMPARE(ended, shown);
    QCOMPARE(frames.isEmpty(), !shown);
}

// A playlist and an SDP text are formats that FFmpeg can recognise, and both point to further
// resources to open. Memory input has to be refused for these, not just for text that is no format
// at all.
void TstStreamDecoder::memoryInputIsOnlyStreamFormats_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("playlist naming a local file")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile:///etc/passwd\n#EXT-X-ENDLIST\n");
    QTest::newRow("SDP naming a local address")
        << QByteArray("v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=x\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                      "m=video 5004 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n");
    QTest::newRow("text") << QByteArray("just some text, no stream at all\n").repeated(50);
}

void TstStreamDecoder::memoryInputIsOnlyStreamFormats()
{
    QFETCH(QByteArray, input);
    StreamDecoder decoder;
    QString error;
    QVERIFY(!decoder.openMemory(input, &error));
    // A refusal must also explain itself, since callers print this text.
    QVERIFY(!error.isEmpty());
    QVERIFY(!decoder.isOpen());
}

void TstStreamDecoder::localUrlsAreNotOpened_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("file") << "file://";
    QTest::newRow("pipe") << "pipe:";
    QTest::newRow("concat") << "concat:";
    // FFmpeg's subfile protocol takes its options before the colon and the path after it. An end
    // of 0 means up to the end of the file, so this names the whole clip.
    QTest::newRow("subfile") << "subfile,,start,0,end,0,,:";
}

void TstStreamDecoder::localUrlsAreNotOpened()
{
    // A playable file: only the policy keeps it from being shown.
    QFETCH(QString, prefix);
    TestWorkDir dir;
    QString error;
    const QByteArray ts = encodedColour("mpegts", 320, 180, AV_PIX_FMT_YUV420P, Qt::red, 5, &error);
    QVERIFY2(!ts.isEmpty(), qPrintable(error));
    QVERIFY(dir.writeFile(QStringLiteral("clip.ts"), ts));
    {
        // Shows that the same bytes open from memory, so a refusal below cannot be blamed on a bad
        // clip.
        StreamDecoder control;
        QVERIFY2(control.openMemory(ts, &error), qPrintable(error));
    }
    StreamDecoder decoder;
    QVERIFY(!decoder.openUrl(prefix + dir.filePath(QStringLiteral("clip.ts")), &error));
    QVERIFY(!decoder.isOpen());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TstStreamDecoder)
#include "tst_streamdecoder.moc"
