/*
 * Checks what WinVideoWidget paints and which signal state it reports. Pictures reach it in two
 * ways: from a loopback stream through VideoClientManager, or straight from the test by
 * setYuvData() and showVideoFrame(). The tests grab the widget into an image and compare pixels,
 * with near() for pictures that went through YUV and exact equality for placeholders. From
 * Waiting, set by resetSignalState(), the state goes to Showing, NoSignal or Offline; a timer
 * decides on NoSignal, the stream on Offline.
 */
#include <QtTest>

#include <memory>

extern "C" {
#include <libavutil/log.h>
}

#include "db/uidata.h"
#include "tests/support/fakertspserver.h"
#include "tests/support/recordingvideosink.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"
#include "tests/support/udptssender.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"

namespace {

const QHostAddress kUdpHost(QStringLiteral("127.0.0.1"));
const QHostAddress kRtspHost(QStringLiteral("127.0.0.2"));
const quint16 kUdpPort = 15100;
const quint16 kRtspPort = 8554;
const int kPictureWaitMs = 15000;
const int kType = 5;
const QSize kWidgetSize(160, 90);

VideoClientManager *manager()
{
    return VideoClientManager::getInstance();
}

// Renders the widget into an image, which works for hidden widgets too. The fixed format has 32
// bits per pixel, which firstWrongPixel() needs to read rows as QRgb, and it makes two grabs
// comparable.
QImage grabbed(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor centreOf(QWidget &widget)
{
    const QImage image = grabbed(widget);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Compares the three channels separately: with the default of 12, a white of 243 passes for 255
// and 242 does not. A tolerance of 0 asks for the exact colour. The slack covers rounding between
// RGB and YUV.
bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// A planar 4:2:0 picture of one colour.
QByteArray i420(int width, int height, const QColor &colour)
{
    int y = 0;
    int u = 0;
    int v = 0;
    TestVideoEncoder::colourToYuv(colour, &y, &u, &v);
    // Chroma planes have half the width and height: 256x144 gives 36864 bytes of Y and 9216 each
    // of U and V, 55296 together. The planes follow one another without padding.
    const int chroma = VideoFrame::chromaWidth(width) * VideoFrame::chromaHeight(height);
    return QByteArray(width * height, char(y)) + QByteArray(chroma, char(u)) + QByteArray(chroma, char(v));
}

// The first pixel of the widget's picture that is not the colour, or an empty string.
QString firstWrongPixel(QWidget &widget, const QColor &colour)
{
    // One grab serves the whole scan, row by row from the top left, so the text names the first
    // bad pixel in that order.
    const QImage image = grabbed(widget);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!near(QColor(line[x]), colour))
                return QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(QColor(line[x]).name());
        }
    }
    return QString();
}

// What a widget of that size paints for one of UIData's placeholders.
QImage placeholderPicture(const unsigned char *frame)
{
    // Paints the placeholder through a second widget of the same size. The scaling is then the
    // same on both sides, and the images can be compared for equality.
    WinVideoWidget reference;
    reference.resize(kWidgetSize);
    reference.setYuvData(reinterpret_cast<const char *>(frame), UIData::getInstance()->yuvFrameSize());
    return grabbed(reference);
}

} // namespace

class TstWinVideoWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void streamShowsColours_data();
    void streamShowsColours();
    void noSignalAfterTimeOut();
    void offlineWhenStreamFails_data();
    void offlineWhenStreamFails();
    void openedStreamWithoutPictures_data();
    void openedStreamWithoutPictures();
    void yuvData_data();
    void yuvData();
    void thinning_data();
    void thinning();
    void paintsAtEverySize_data();
    void paintsAtEverySize();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstWinVideoWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    av_log_set_level(AV_LOG_ERROR);
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    // The placeholder files are put into the work directory before UIData is first asked for, so
    // they are there whenever it loads them.
    QVERIFY(m_work->copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/noinput.yuv")));
    QVERIFY(m_work->copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/offline.yuv")));
    UIData::getInstance();
    StreamClientSettings settings;
    settings.openTimeoutMs = 1500;
    settings.readTimeoutMs = 1500;
    manager()->setClientSettings(settings);
}

void TstWinVideoWidget::cleanup()
{
    QVERIFY(manager()->shutdown());
}

void TstWinVideoWidget::streamShowsColours_data()
{
    QTest::addColumn<bool>("rtsp");
    QTest::addColumn<bool>("shown");
    // Shown, the widget paints what the stream client scaled to its size;
    // hidden (grabbed only), it scales the pictures itself.
    QTest::newRow("MPEG-TS over UDP, shown") << false << true;
    QTest::newRow("MPEG-TS over UDP, hidden") << false << false;
    QTest::newRow("RTSP, interleaved over TCP, shown") << true << true;
    QTest::newRow("RTSP, interleaved over TCP, hidden") << true << false;
}

// Runs the same checks for both transports, shown and hidden. A hidden widget gives an empty
// pictureSize(), so the client has no size to scale to for it.
void TstWinVideoWidget::streamShowsColours()
{
    QFETCH(bool, rtsp);
    QFETCH(bool, shown);
    UdpTsSender udp(kUdpHost, kUdpPort);
    FakeRtspServer server(kRtspHost, kRtspPort);
    QString url;
    QString host;
    if (rtsp) {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        url = server.url();
        host = kRtspHost.toString();
    } else {
        QVERIFY2(udp.isValid(), qPrintable(udp.error()));
        udp.start();
        url = QStringLiteral("udp://127.0.0.1:%1").arg(kUdpPort);
        host = kUdpHost.toString();
    }
    auto setColour = [&](const QColor &colour) {
        udp.setColour(colour);
        server.setColour(colour);
    };

    QSignalSpy images(manager(), &VideoClientManager::signalGotDecodeImage);
    WinVideoWidget widget;
    widget.resize(kWidgetSize);
    // This is the picture size that setYuvData() expects. The UDP stream brings 320x180, as
    // tst_videoclientmanager checks, and must show all the same.
    widget.setFrameSize(256, 144);
    if (shown) {
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
    QCOMPARE(widget.pictureSize(), shown ? kWidgetSize : QSize());
    widget.resetSignalState();
    manager()->subscribe(&widget, host, QStringLiteral("src"), kType, url, 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(widget), Qt::red), kPictureWaitMs);
    QCOMPARE(widget.signalState(), WinVideoWidget::Showing);
    setColour(Qt::blue);
    QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(widget), Qt::blue), kPictureWaitMs);
    // The picture fills the widget.
    const QImage picture = grabbed(widget);
    QVERIFY(near(picture.pixelColor(0, 0), Qt::blue));
    QVERIFY(near(picture.pixelColor(kWidgetSize.width() - 1, kWidgetSize.height() - 1), Qt::blue));

    QVERIFY(!images.isEmpty());
    QCOMPARE(images.first().at(0).toString(), host);
    manager()->unsubscribe(&widget, host, QStringLiteral("src"), kType, 1, 0);
}

// Walks through one cycle of the timer: black while waiting, the placeholder after 50 ms, a
// picture, then the placeholder again once no more pictures come. nosignal carries true when the
// signal is missing and false when a picture arrives, which adds up to three emissions.
void TstWinVideoWidget::noSignalAfterTimeOut()
{
    WinVideoWidget widget;
    widget.resize(kWidgetSize);
    QSignalSpy noSignal(&widget, &WinVideoWidget::nosignal);
    widget.setNoSignalTimeout(50);
    widget.resetSignalState();
    // No event loop has run since the reset, so the 50 ms timer cannot have fired yet.
    QCOMPARE(widget.signalState(), WinVideoWidget::Waiting);
    QVERIFY(near(centreOf(widget), Qt::black, 0));
    QTRY_COMPARE(widget.signalState(), WinVideoWidget::NoSignal);
    QCOMPARE(grabbed(widget), placeholderPicture(UIData::getInstance()->noInputFrame()));
    QCOMPARE(noSignal.size(), 1);
    QCOMPARE(noSignal.first().at(0).toBool(), true);

    const QByteArray white = i420(256, 144, Qt::white);
    widget.setYuvData(white.constData(), white.size());
    QCOMPARE(widget.signalState(), WinVideoWidget::Showing);
    QVERIFY(near(centreOf(widget), Qt::white));
    QCOMPARE(noSignal.size(), 2);
    QCOMPARE(noSignal.last().at(0).toBool(), false);

    // Pictures that stop give no signal again.
    QTRY_COMPARE(widget.signalState(), WinVideoWidget::NoSignal);
    QCOMPARE(noSignal.size(), 3);
}

void TstWinVideoWidget::offlineWhenStreamFails_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("silentServer");
    const QString rtsp = QStringLiteral("rtsp://127.0.0.2:%1/live").arg(kRtspPort);
    QTest::newRow("connection refused") << rtsp << false;
    QTest::newRow("server silent") << rtsp << true;
    QTest::newRow("URL refused") << QStringLiteral("file:///etc/hostname") << false;
}

// A port without a listener, a server that accepts and keeps quiet, and a URL refused without
// being opened must lead to the same state, the same picture and a single nosignal(true).
void TstWinVideoWidget::offlineWhenStreamFails()
{
    QFETCH(QString, url);
    QFETCH(bool, silentServer);
    FakeRtspServer server(kRtspHost, kRtspPort);
    if (silentServer) {
        server.setSilent(true);
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
    }
    WinVideoWidget widget;
    widget.resize(kWidgetSize);
    // Only the stream can say offline here.
    widget.setNoSignalTimeout(600000);
    widget.resetSignalState();
    // Spied from here on, after the reset, so that the one signal counted is due to the stream.
    QSignalSpy noSignal(&widget, &WinVideoWidget::nosignal);
    manager()->subscribe(&widget, kRtspHost.toString(), QStringLiteral("gone"), kType, url, 1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(widget.signalState(), WinVideoWidget::Offline, kPictureWaitMs);
    QCOMPARE(grabbed(widget), placeholderPicture(UIData::getInstance()->offlineFrame()));
    QCOMPARE(noSignal.size(), 1);
    QCOMPARE(noSignal.first().at(0).toBool(), true);
}

void TstWinVideoWidget::openedStreamWithoutPictures_data()
{
    QTest::addColumn<bool>("offlineFirst");
    QTest::newRow("opened at once") << false;
    QTest::newRow("opened after it was offline") << true;
}

// A server that answers PLAY but sends no pictures means no signal, not offline. In the second row
// the widget is offline first and has to leave that state when the stream opens.
void TstWinVideoWidget::openedStreamWithoutPictures()
{
    QFETCH(bool, offlineFirst);
    FakeRtspServer server(kRtspHost, kRtspPort);
    server.setSending(false);
    QString error;
    if (!offlineFirst)
        QVERIFY2(server.start(&error), qPrintable(error));
    WinVideoWidget widget;
    widget.resize(kWidgetSize);
    // 300 ms is well below the 1500 ms read timeout set in initTestCase(), which leaves room to
    // see NoSignal before the client gives up on the quiet connection.
    widget.setNoSignalTimeout(300);
    widget.resetSignalState();
    manager()->subscribe(&widget, kRtspHost.toString(), QStringLiteral("quiet"), kType, server.url(), 1, 0);
    if (offlineFirst) {
        QTRY_COMPARE_WITH_TIMEOUT(widget.signalState(), WinVideoWidget::Offline, kPictureWaitMs);
        QVERIFY2(server.start(&error), qPrintable(error));
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.playingConnections(), 1, kPictureWaitMs);
    QTRY_COMPARE(widget.signalState(), WinVideoWidget::NoSignal);
    QCOMPARE(grabbed(widget), placeholderPicture(UIData::getInstance()->noInputFrame()));
}

void TstWinVideoWidget::yuvData_data()
{
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("white 256x144") << QSize(256, 144) << i420(256, 144, Qt::white) << QColor(Qt::white);
    // Too short: 256x144 needs 55296 bytes. Ignored data leaves the widget in the black of its
    // reset state.
    QTest::newRow("100 bytes ignored") << QSize(256, 144) << QByteArray(100, char(235)) << QColor(Qt::black);
    QTest::newRow("no data ignored") << QSize(256, 144) << QByteArray() << QColor(Qt::black);
    QTest::newRow("another expected size") << QSize(320, 180) << i420(320, 180, Qt::green) << QColor(Qt::green);
    // The data is a whole picture, but its 55296 bytes fall short of the 86400 that 320x180 takes.
    QTest::newRow("picture of another size ignored")
        << QSize(320, 180) << i420(256, 144, Qt::white) << QColor(Qt::black);
}

void TstWinVideoWidget::yuvData()
{
    QFETCH(QSize, frameSize);
    QFETCH(QByteArray, data);
    QFETCH(QColor, shown);
    WinVideoWidget widget;
    widget.resize(kWidgetSize);
    widget.setFrameSize(frameSize.width(), frameSize.height());
    widget.resetSignalState();
    // constData() of an empty QByteArray is not null, so the null pointer is passed explicitly.
    widget.setYuvData(data.isEmpty() ? nullptr : data.constData(), data.size());
    QVERIFY2(near(centreOf(widget), shown), qPrintable(centreOf(widget).name()));
}

void TstWinVideoWidget::thinning_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("streams");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("everyPicture");
    QTest::newRow("mode 1, more streams than the limit") << 1 << 4 << 2 << false;
    QTest::newRow("mode 1, streams at the limit") << 1 << 2 << 2 << true;
    QTest::newRow("mode 0, more streams than the limit") << 0 << 4 << 2 << true;
}

// In mode 1 the widget drops pictures when more clients run than m_maxWindowVideoNum: with 4
// streams and a limit of 2 it shows one in two, with 2 and 2 it shows them all. In mode 0 the
// limit has no effect.
void TstWinVideoWidget::thinning()
{
    QFETCH(int, mode);
    QFETCH(int, streams);
    QFETCH(int, limit);
    QFETCH(bool, everyPicture);
    UIData *ui = UIData::getInstance();
    const int oldLimit = ui->m_maxWindowVideoNum;
    ui->m_maxWindowVideoNum = limit;
    // Streams nobody sends: their clients run all the same.
    std::vector<std::unique_ptr<RecordingVideoSink>> others;
    // These use ports 15200 and up. The widget below is fed by hand and does not subscribe, so
    // clientCount() is exactly the number of these receivers.
    for (int i = 0; i < streams; ++i) {
        others.emplace_back(new RecordingVideoSink);
        manager()->subscribe(others.back().get(), QString(), QStringLiteral("t%1").arg(i), kType,
                             QStringLiteral("udp://127.0.0.1:%1").arg(15200 + i), 1, 0);
    }
    QCOMPARE(manager()->clientCount(), streams);

    WinVideoWidget widget;
    widget.resize(kWidgetSize);
    widget.setDisplayMode(mode);
    widget.resetSignalState();
    const QByteArray red = i420(256, 144, Qt::red);
    const QByteArray blue = i420(256, 144, Qt::blue);
    QList<bool> redShown;
    for (int i = 0; i < 6; ++i) {
        // Even i gives red, odd i blue. A dropped blue leaves the red before it on the widget, so
        // its entry in redShown is still true.
        const QByteArray &picture = i % 2 == 0 ? red : blue;
        widget.setYuvData(picture.constData(), picture.size());
        redShown.append(near(centreOf(widget), Qt::red));
    }
    // UIData is shared with the other tests. The limit is put back before the comparison, because
    // a failing QCOMPARE returns at once.
    ui->m_maxWindowVideoNum = oldLimit;
    // Red, blue, red... fed in turn: every picture alternates the colour,
    // one in two shows only the first, third and fifth (all red).
    const QList<bool> expected = everyPicture ? QList<bool>{true, false, true, false, true, false}
                                              : QList<bool>{true, true, true, true, true, true};
    QCOMPARE(redShown, expected);
}

void TstWinVideoWidget::paintsAtEverySize_data()
{
    QTest::addColumn<QSize>("size");
    // Previews, wall windows and scene tiles, and a window whose corner is
    // dragged: odd widths, widths that are not multiples of 8 or 16.
    const QList<QSize> sizes{QSize(1, 1),     QSize(2, 1),     QSize(7, 5),      QSize(120, 68),   QSize(160, 90),
                             QSize(199, 99),  QSize(200, 100), QSize(218, 108),  QSize(240, 135),  QSize(250, 140),
                             QSize(300, 170), QSize(321, 181), QSize(1196, 648), QSize(1197, 649), QSize(4096, 2160)};
    for (const QSize &size : sizes)
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// A picture of the expected size, a larger picture as a stream gives it and
// both placeholders, each painted over the whole widget: every pixel is the
// picture's, none is left over from another row or a buffer's end.
void TstWinVideoWidget::paintsAtEverySize()
{
    QFETCH(QSize, size);
    // No setFrameSize() here: 256x144 is the size expected by default.
    WinVideoWidget widget;
    widget.resize(size);
    widget.setNoSignalTimeout(600000);
    widget.resetSignalState();

    const QByteArray white = i420(256, 144, Qt::white);
    widget.setYuvData(white.constData(), white.size());
    QString wrong = firstWrongPixel(widget, Qt::white);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // showVideoFrame() gets the size with the frame, so 1280x720 is shown although setYuvData()
    // expects 256x144.
    const QSize streamSize(1280, 720);
    widget.showVideoFrame(
        VideoFrame::fromI420(i420(streamSize.width(), streamSize.height(), Qt::blue), streamSize.width(),
                             streamSize.height()));
    wrong = firstWrongPixel(widget, Qt::blue);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // The corner dragged by a pixel: the same picture at the new size.
    widget.resize(size + QSize(1, 1));
    // No new picture is fed after the resize, so the widget has to paint the one it holds at the
    // new size, from 1196x648 to 1197x649 for example.
    wrong = firstWrongPixel(widget, Qt::blue);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    widget.resize(size);

    widget.setStreamState(StreamOffline);
    QCOMPARE(widget.signalState(), WinVideoWidget::Offline);
    QCOMPARE(grabbed(widget).size(), size);
    // Leaves Offline for Waiting with the ten-minute timeout still set. The 1 ms set next must
    // therefore act on a wait already running, since the check below gives up after 5 seconds.
    widget.resetSignalState();
    widget.setNoSignalTimeout(1);
    QTRY_COMPARE(widget.signalState(), WinVideoWidget::NoSignal);
    QCOMPARE(grabbed(widget).size(), size);
}

QTEST_MAIN(TstWinVideoWidget)
#include "tst_winvideowidget.moc"
