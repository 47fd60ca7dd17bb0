/*
 * Checks the live video window from its address to its subscription, without a picture having to
 * arrive. A window gets setUrl() and startPreview(), derives an id from the address and subscribes
 * to VideoClientManager under it; the tests read the result from the window and the manager's
 * counts. No server runs here, so a client counts even though it gets no connection.
 */
#include <QLayout>
#include <QLabel>
#include <QtTest>

#include <memory>

#include "app/hexhelpers.h"
#include "db/uidata.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"
#include "video/videoclientmanager.h"
#include "video/videoitemwidget.h"
#include "video/winvideowidget.h"

namespace {

VideoClientManager *manager()
{
    return VideoClientManager::getInstance();
}

// How many receivers hold the stream of this address. The key must be built as the window builds
// it, from the md5 of the address and the fixed stream number, or the count reads 0.
int holders(const QString &url)
{
    return manager()->sinkCount(VideoClientManager::streamKey(md5Hex(url), VideoItemWidget::kStream));
}

} // namespace

// The live video window: which addresses open a stream, that windows of one
// address share it, what the caption shows, and switching the address.
class TstVideoItemWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void windowsOfOneAddressShareOneStream();
    void addressAndCaption_data();
    void addressAndCaption();
    void changeUrlLeavesTheOldStream();
    void captionBarLiesOverTheTop();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstVideoItemWidget::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    UIData::getInstance();
}

void TstVideoItemWidget::cleanup()
{
    QVERIFY(manager()->shutdown());
}

void TstVideoItemWidget::windowsOfOneAddressShareOneStream()
{
    const QString url = QStringLiteral("rtsp://127.0.0.2:8554/shared");
    // Held by pointer so that each window can be destroyed by itself: its destruction is what
    // gives up the subscription.
    auto first = std::make_unique<VideoItemWidget>();
    auto second = std::make_unique<VideoItemWidget>();
    for (VideoItemWidget *w : {first.get(), second.get()}) {
        w->setUrl(url);
        w->startPreview();
        QVERIFY(w->isSubscribed());
    }
    QCOMPARE(first->streamId(), second->streamId());
    QCOMPARE(holders(url), 2);
    QCOMPARE(manager()->clientCount(), 1);
    first.reset();
    QCOMPARE(holders(url), 1);
    second.reset();
    QCOMPARE(holders(url), 0);
    QCOMPARE(manager()->clientCount(), 0);
}

void TstVideoItemWidget::addressAndCaption_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("host"); // empty: nothing opened
    QTest::addColumn<QString>("caption");
    const QString upper = QStringLiteral("RTSP://u:p@127.0.0.2/x");
    QTest::newRow("upper-case scheme") << upper << "" << "127.0.0.2" << upper;
    QTest::newRow("title wins") << "rtmp://127.0.0.3/a" << "Hall" << "127.0.0.3" << "Hall";
    QTest::newRow("empty address") << "" << "Hall" << "" << "Hall";
    QTest::newRow("other scheme") << "file:///etc/passwd" << "" << "" << "file:///etc/passwd";
    // 17 characters of prefix and 250 letters make 267, over the 255 that VideoAddress accepts.
    const QString longUrl = QStringLiteral("rtsp://127.0.0.2/") + QString(250, QLatin1Char('a'));
    QTest::newRow("too long") << longUrl << "" << "" << longUrl;
    // The angle brackets must show as typed. This window does not open http, though
    // StreamUrlPolicy allows it.
    QTest::newRow("markup is text") << "http://127.0.0.2/<b>x</b>" << "" << "" << "http://127.0.0.2/<b>x</b>";
}

void TstVideoItemWidget::addressAndCaption()
{
    QFETCH(QString, url);
    QFETCH(QString, title);
    QFETCH(QString, host);
    QFETCH(QString, caption);
    VideoItemWidget w;
    w.setUrl(url);
    w.setTitle(title);
    w.startPreview();
    QCOMPARE(w.host(), host);
    QCOMPARE(w.isSubscribed(), !host.isEmpty());
    QCOMPARE(manager()->clientCount(), host.isEmpty() ? 0 : 1);
    if (!host.isEmpty())
        QCOMPARE(holders(url), 1);
    auto *label = w.findChild<QLabel *>(QStringLiteral("wintitle"));
    // The label is found by its object name, so renaming wintitle breaks the lookup; the check
    // keeps a null result from being used.
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // An empty title later leaves the caption.
    w.setTitle(QString());
    QCOMPARE(w.caption(), caption);
}

void TstVideoItemWidget::changeUrlLeavesTheOldStream()
{
    const QString oldUrl = QStringLiteral("rtsp://127.0.0.2/old");
    const QString newUrl = QStringLiteral("rtmp://127.0.0.4/new");
    VideoItemWidget w;
    w.setUrl(oldUrl);
    w.startPreview();
    QCOMPARE(holders(oldUrl), 1);
    // Leaves the old stream and joins the new one in a single call, without another
    // startPreview().
    w.changeUrl(newUrl);
    QCOMPARE(holders(oldUrl), 0);
    QCOMPARE(holders(newUrl), 1);
    QCOMPARE(w.streamId(), md5Hex(newUrl));
    QCOMPARE(w.host(), QStringLiteral("127.0.0.4"));
    // The caption is the caller's to change.
    QCOMPARE(w.caption(), oldUrl);
    // The window does not accept udp, yet the old stream is given up: it ends with no
    // subscription.
    w.changeUrl(QStringLiteral("udp://127.0.0.5:1234"));
    QCOMPARE(holders(newUrl), 0);
    QVERIFY(!w.isSubscribed());
    QCOMPARE(manager()->clientCount(), 0);
}

void TstVideoItemWidget::captionBarLiesOverTheTop()
{
    VideoItemWidget w;
    w.setTitle(QStringLiteral("Hall"));
    w.show();
    // Once visible, the window gets its resize event inside resize(), so the geometry can be
    // compared right after it.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QSize size : {QSize(400, 225), QSize(640, 360)}) {
        w.resize(size);
        // The bar covers the video instead of taking room from it: at 640x360 the video still
        // starts at (0, 0) with the full size.
        QCOMPARE(w.videoWidget()->geometry(), QRect(QPoint(0, 0), size));
        QCOMPARE(w.titleWidget()->geometry(), QRect(0, 0, size.width(), VideoItemWidget::kTitleHeight));
    }
    QCOMPARE(w.titleWidget()->objectName(), QStringLiteral("titleWidget"));
    QVERIFY(w.titleWidget()->findChild<QLayout *>(QStringLiteral("horizontalLayout")));
}

QTEST_MAIN(TstVideoItemWidget)
#include "tst_videoitemwidget.moc"
