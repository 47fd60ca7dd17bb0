#include <QtTest>

#include <cstring>
#include <memory>

extern "C" {
#include <libavutil/log.h>
}

#include <QFrame>
#include <QLabel>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "tests/support/testenv.h"
#include "tests/support/testvideoencoder.h"
#include "tests/support/testworkdir.h"
#include "tests/support/udptssender.h"
#include "video/previewitemwidget.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"

namespace {

const quint16 kUdpPort = 15200;
const int kPictureWaitMs = 15000;

VideoClientManager *manager()
{
    return VideoClientManager::getInstance();
}

// A URL the manager refuses keeps a stream entry without starting a client.
SourceInfo source(int type, const char *id, const char *url = "file:///dev/null")
{
    SourceInfo info;
    std::memset(&info, 0, sizeof(info));
    info.type = type;
    copyUtf8Field(info.id, QByteArray(id));
    copyUtf8Field(info.ip, QByteArray("127.0.0.5"));
    copyUtf8Field(info.name, QByteArray("camera"));
    copyUtf8Field(info.media_url, QByteArray(url));
    return info;
}

QImage colourPicture(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TstPreviewItemWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void bufferIsZeroedOnFirstUse();
    void subscription_data();
    void subscription();
    void stopUsesTheKeyOfTheStart();
    void switchedOffNeverSubscribes();
    void liveStreamReachesTheTile();
    void getFrame_data();
    void getFrame();
    void titleSelectionNoSignalAndMode();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstPreviewItemWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    av_log_set_level(AV_LOG_ERROR);
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    QVERIFY(m_work->copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/noinput.yuv")));
    QVERIFY(m_work->copyRunFile(QStringLiteral("Resources/data/assets/img/yuv/offline.yuv")));
    UIData::getInstance();
}

void TstPreviewItemWidget::cleanup()
{
    QVERIFY(manager()->shutdown());
}

// Runs first: nothing has asked for the buffer yet.
void TstPreviewItemWidget::bufferIsZeroedOnFirstUse()
{
    const char *buffer = PreviewItemWidget::frameBuffer();
    QVERIFY(buffer);
    int nonZero = 0;
    for (int i = 0; i < PreviewItemWidget::kFrameBufferSize; ++i)
        nonZero += buffer[i] != 0 ? 1 : 0;
    QCOMPARE(nonZero, 0);
    QCOMPARE(PreviewItemWidget::kFrameBufferSize, 3110400);
}

void TstPreviewItemWidget::subscription_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::newRow("encoder: stream 2") << 1 << "s_2";
    QTest::newRow("network stream: stream 1") << 5 << "s_1";
    QTest::newRow("polling source: stream 1") << 92 << "s_1";
    QTest::newRow("wall source: never") << 91 << "";
    QTest::newRow("splicing encoder: never") << 93 << "";
}

void TstPreviewItemWidget::subscription()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    PreviewItemWidget tile(QStringLiteral("127.0.0.5"));
    tile.setSourceInfo(source(type, "s"));
    QCOMPARE(tile.isPreviewOn(), !key.isEmpty());
    tile.startPreview();
    tile.startPreview();
    QCOMPARE(tile.isSubscribed(), !key.isEmpty());
    const int holders = manager()->sinkCount(QStringLiteral("s_1")) + manager()->sinkCount(QStringLiteral("s_2"));
    QCOMPARE(holders, key.isEmpty() ? 0 : 1);
    if (!key.isEmpty())
        QCOMPARE(manager()->sinkCount(key), 1);
    tile.stopPreview();
    tile.stopPreview();
    QCOMPARE(manager()->sinkCount(QStringLiteral("s_1")) + manager()->sinkCount(QStringLiteral("s_2")), 0);

    // A tile that goes away subscribed leaves nothing behind.
    {
        PreviewItemWidget gone{QString()};
        gone.setSourceInfo(source(type, "g"));
        gone.startPreview();
    }
    QCOMPARE(manager()->sinkCount(QStringLiteral("g_1")) + manager()->sinkCount(QStringLiteral("g_2")), 0);
}

void TstPreviewItemWidget::stopUsesTheKeyOfTheStart()
{
    PreviewItemWidget tile{QString()};
    tile.setSourceInfo(source(1, "first"));
    tile.startPreview();
    QCOMPARE(manager()->sinkCount(QStringLiteral("first_2")), 1);
    // A list re-feeds its tiles; the old stream must still be left.
    tile.setSourceInfo(source(5, "second"));
    tile.stopPreview();
    QCOMPARE(manager()->sinkCount(QStringLiteral("first_2")), 0);
    tile.startPreview();
    QCOMPARE(manager()->sinkCount(QStringLiteral("second_1")), 1);
    // A wall source given while subscribed still stops the running stream.
    tile.setSourceInfo(source(91, "wall"));
    tile.stopPreview();
    QCOMPARE(manager()->sinkCount(QStringLiteral("second_1")), 0);
}

void TstPreviewItemWidget::switchedOffNeverSubscribes()
{
    PreviewItemWidget tile{QString()};
    tile.setSourceInfo(source(5, "off"));
    tile.startPreview();
    QCOMPARE(manager()->sinkCount(QStringLiteral("off_1")), 1);
    tile.setPreviewSwitch(false);
    QCOMPARE(manager()->sinkCount(QStringLiteral("off_1")), 0);
    QVERIFY(tile.videoWidget()->isHidden());
    tile.startPreview();
    QVERIFY(!tile.isSubscribed());
    QCOMPARE(manager()->sinkCount(QStringLiteral("off_1")), 0);
}

void TstPreviewItemWidget::liveStreamReachesTheTile()
{
    UdpTsSender udp(QHostAddress(QStringLiteral("127.0.0.1")), kUdpPort, 320, 180);
    QVERIFY2(udp.isValid(), qPrintable(udp.error()));
    udp.setColour(Qt::blue);
    udp.start();
    PreviewItemWidget tile(QStringLiteral("127.0.0.1"));
    tile.setSourceInfo(source(5, "live", qPrintable(QStringLiteral("udp://127.0.0.1:%1").arg(kUdpPort))));
    tile.resize(160, 110);
    tile.show();
    tile.startPreview();
    int size = -1;
    QTRY_VERIFY_WITH_TIMEOUT((tile.getFrame(size), size == 320 * 180 * 3 / 2), kPictureWaitMs);
    int y = 0;
    int u = 0;
    int v = 0;
    TestVideoEncoder::colourToYuv(Qt::blue, &y, &u, &v);
    const auto *buffer = reinterpret_cast<const uchar *>(tile.getFrame(size));
    QVERIFY(qAbs(buffer[180 / 2 * 320 + 160] - y) <= 12);
    QVERIFY(qAbs(buffer[320 * 180 + 45 * 160 + 80] - u) <= 12);
    tile.stopPreview();
    QCOMPARE(manager()->sinkCount(QStringLiteral("live_1")), 0);
}

void TstPreviewItemWidget::getFrame_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("bytes");
    QTest::newRow("no picture: 0 bytes") << QSize() << false << 0;
    QTest::newRow("a picture") << QSize(64, 36) << false << 64 * 36 * 3 / 2;
    QTest::newRow("odd size: rounded-up chroma") << QSize(5, 3) << false << 15 + 2 * 3 * 2;
    QTest::newRow("1920 x 1080 fills the buffer") << QSize(1920, 1080) << false << 3110400;
    QTest::newRow("larger than the buffer: nothing copied") << QSize(1922, 1080) << false << 0;
    // The placeholder is what is copied, and its length is what is told.
    QTest::newRow("placeholder after a picture") << QSize(64, 36) << true << 256 * 144 * 3 / 2;
}

void TstPreviewItemWidget::getFrame()
{
    QFETCH(QSize, picture);
    QFETCH(bool, offline);
    QFETCH(int, bytes);
    PreviewItemWidget tile{QString()};
    PreviewItemWidget other{QString()};
    if (picture.isValid())
        tile.fillImage(colourPicture(picture.width(), picture.height(), Qt::white));
    if (offline)
        tile.videoWidget()->setStreamState(StreamOffline);
    int size = -1;
    char *buffer = tile.getFrame(size);
    QCOMPARE(size, bytes);
    // One buffer for every tile.
    int otherSize = -1;
    QVERIFY(other.getFrame(otherSize) == buffer);
    QCOMPARE(otherSize, 0);
    QVERIFY(buffer == PreviewItemWidget::frameBuffer());
    if (bytes > 0 && !offline) {
        tile.getFrame(size);
        // White: Y 235, U and V 128.
        QCOMPARE(uchar(buffer[0]), uchar(235));
        QCOMPARE(uchar(buffer[picture.width() * picture.height()]), uchar(128));
    }
    if (offline)
        QCOMPARE(std::memcmp(tile.getFrame(size), UIData::getInstance()->offlineFrame(), size_t(bytes)), 0);
}

void TstPreviewItemWidget::titleSelectionNoSignalAndMode()
{
    PreviewItemWidget tile(QStringLiteral("10.0.0.1"));
    QCOMPARE(tile.host(), QString("10.0.0.1"));
    tile.setHost(QStringLiteral("10.0.0.2"));
    QCOMPARE(tile.host(), QString("10.0.0.2"));
    tile.resize(160, 110);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    tile.setName(QStringLiteral("大厅摄像机"));
    QCOMPARE(tile.findChild<QLabel *>("titleLabel")->text(), QString("大厅摄像机"));
    QCOMPARE(tile.videoWidget()->frameSize(), QSize(256, 144));

    auto *frame = tile.findChild<QFrame *>("selectFrame");
    QVERIFY(!frame->isVisible());
    tile.setSelected(true);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->geometry(), tile.rect());
    tile.setSelected(false);
    QVERIFY(!frame->isVisible());

    auto *noSignal = tile.findChild<QLabel *>("noSignalLabel");
    QVERIFY(!noSignal->isVisible());
    tile.videoWidget()->setStreamState(StreamOffline);
    QVERIFY(noSignal->isVisible());
    tile.fillImage(colourPicture(16, 16, Qt::red));
    QVERIFY(!noSignal->isVisible());
    tile.setVideoVisible(false);
    QVERIFY(tile.videoWidget()->isHidden());
    tile.videoWidget()->setStreamState(StreamOffline);
    QVERIFY(!noSignal->isVisible());
    tile.setVideoVisible(true);

    tile.setDisplayMode(2);
    QCOMPARE(tile.displayMode(), 2);
    QCOMPARE(tile.videoWidget()->displayMode(), 2);
}

QTEST_MAIN(TstPreviewItemWidget)
#include "tst_previewitemwidget.moc"
