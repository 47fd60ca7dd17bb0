#include <QtTest>

#include <memory>

#include "app/utf8text.h"
#include "tests/support/testenv.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/unitwindow.h"

namespace {

constexpr int kWallSource = 91;
constexpr int kEncoder = 1;
constexpr int kStreamAddress = 5;
constexpr int kPollingSource = 92;
// Nothing sends there: a stream client opened at it waits for pictures.
const char kQuietUrl[] = "udp://127.0.0.1:45123";

SourceInfo source(const char *id, int type, const char *name = "Cam A", const char *url = kQuietUrl)
{
    SourceInfo info{};
    qstrncpy(info.id, id, sizeof info.id);
    qstrncpy(info.name, name, sizeof info.name);
    // Device id and address told apart by the id's first letter.
    const int letter = uchar(id[0]);
    qstrncpy(info.ip, QByteArray("127.0.1.").append(QByteArray::number(letter)).constData(), sizeof info.ip);
    qstrncpy(info.sub_media_url, url, sizeof info.sub_media_url);
    qstrncpy(info.media_url, "udp://127.0.0.1:45124", sizeof info.media_url);
    info.dev_id = 1000 + letter;
    info.type = type;
    return info;
}

int sinks(const QString &key)
{
    return VideoClientManager::getInstance()->sinkCount(key);
}

bool previewShown(const UnitWindow &w)
{
    return w.videoWidget() && !w.videoWidget()->isHidden();
}

} // namespace

class TstUnitWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void previewStreamNumber_data();
    void previewStreamNumber();
    void sameIdKeepsTheSubscription();
    void newIdMovesTheSubscription();
    void titleFollowsANewSourceOnly();
    void wallSourceNeverShowsAPreview();
    void delayedShowIsTiedToTheWindow();
    void clearedPreviewFlagTouchesNoPreview();
};

void TstUnitWindow::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstUnitWindow::cleanup()
{
    QVERIFY(VideoClientManager::getInstance()->shutdown());
}

void TstUnitWindow::previewStreamNumber_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("streamType");
    QTest::addColumn<QString>("key");
    QTest::newRow("encoder, main stream type") << kEncoder << 0 << "s_2";
    QTest::newRow("encoder, sub stream type") << kEncoder << 1 << "s_2";
    QTest::newRow("stream address, main stream type") << kStreamAddress << 0 << "s_1";
    QTest::newRow("stream address, sub stream type") << kStreamAddress << 1 << "s_1";
    QTest::newRow("polling source itself") << kPollingSource << 0 << "s_1";
}

// Whatever stream type the record asks for, an encoder previews its stream 2
// and every other source its stream 1, always at the sub-stream address.
void TstUnitWindow::previewStreamNumber()
{
    QFETCH(int, type);
    QFETCH(int, streamType);
    QFETCH(QString, key);
    UnitWindow w(3, QString(), nullptr);
    SourceInfo first = source("first", kStreamAddress);
    w.startPreview(first);
    QCOMPARE(w.previewKey(), QStringLiteral("first_1"));
    SourceInfo s = source("s", type);
    s.stream_type = streamType;
    w.updatePreviewStream(s);
    QCOMPARE(w.previewKey(), key);
    QCOMPARE(sinks(key), 1);
    QCOMPARE(sinks(QStringLiteral("first_1")), 0);
    QCOMPARE(VideoClientManager::getInstance()->clientCount(), 1);
}

// A switch between main and sub stream, or any other change of the record
// under the same id, neither ends nor restarts the preview's stream.
void TstUnitWindow::sameIdKeepsTheSubscription()
{
    VideoClientManager *manager = VideoClientManager::getInstance();
    UnitWindow w(3, QString(), nullptr);
    // Without a sub-stream address no client runs: a restart would start one.
    w.startPreview(source("a", kEncoder, "Cam A", ""));
    QCOMPARE(w.previewKey(), QStringLiteral("a_2"));
    QCOMPARE(sinks(QStringLiteral("a_2")), 1);
    QCOMPARE(manager->clientCount(), 0);
    SourceInfo changed = source("a", kEncoder, "Cam A renamed");
    changed.stream_type = 1;
    w.updatePreviewStream(changed);
    QCOMPARE(w.previewKey(), QStringLiteral("a_2"));
    QCOMPARE(sinks(QStringLiteral("a_2")), 1);
    QCOMPARE(manager->clientCount(), 0);
    // The record is taken all the same.
    QCOMPARE(fieldText(w.m_previewSource.sub_media_url), QString::fromLatin1(kQuietUrl));
    QCOMPARE(w.m_previewSource.stream_type, 1);
}

void TstUnitWindow::newIdMovesTheSubscription()
{
    UnitWindow w(3, QString(), nullptr);
    w.m_wallRect = QRect(0, 0, 1920, 1080);
    const SourceInfo a = source("a", kEncoder);
    w.setSourceInfo(a, 0);
    w.startPreview(a);
    // Another window shares the stream: only this window leaves it.
    UnitWindow other(4, QString(), nullptr);
    other.startPreview(a);
    QCOMPARE(sinks(QStringLiteral("a_2")), 2);
    const SourceInfo b = source("b", kStreamAddress, "Cam B");
    w.updatePreviewStream(b);
    QCOMPARE(sinks(QStringLiteral("a_2")), 1);
    QCOMPARE(sinks(QStringLiteral("b_1")), 1);
    QCOMPARE(QByteArray(w.m_previewSource.id), QByteArray("b"));
    // The window now names the device and address of the source it plays;
    // its title source stays.
    QCOMPARE(QByteArray(w.m_sourceInfo.id), QByteArray("a"));
    w.updateWinAttr();
    QVERIFY2(w.winAttr().contains(QString::number(b.dev_id)), qPrintable(w.winAttr()));
    QVERIFY2(w.winAttr().contains(fieldText(b.ip)), qPrintable(w.winAttr()));
    QVERIFY(!w.winAttr().contains(fieldText(a.ip)));
}

void TstUnitWindow::titleFollowsANewSourceOnly()
{
    UnitWindow w(3, QStringLiteral("old"), nullptr);
    const SourceInfo a = source("a", kEncoder);
    w.setSourceInfo(a, 0);
    w.startPreview(a);
    // setSourceInfo leaves the title alone.
    QCOMPARE(w.title(), QStringLiteral("3-old"));
    const SourceInfo b = source("b", kStreamAddress, "Cam A");
    w.updateSourceTitle(b);
    QCOMPARE(w.title(), QStringLiteral("3-Cam A"));
    QCOMPARE(QByteArray(w.m_sourceInfo.id), QByteArray("b"));
    QVERIFY(previewShown(w));
    // The same id with another stream type and name: the record only.
    SourceInfo again = source("b", kWallSource, "Other name");
    again.stream_type = 1;
    w.updateSourceTitle(again);
    QCOMPARE(w.title(), QStringLiteral("3-Cam A"));
    QCOMPARE(w.m_sourceInfo.stream_type, 1);
    QVERIFY(previewShown(w));
    // The title never touches the subscription.
    QCOMPARE(w.previewKey(), QStringLiteral("a_2"));
}

// Both records of a wall source (type 91): hidden at once, hidden after the
// delay, hidden by a title change.
void TstUnitWindow::wallSourceNeverShowsAPreview()
{
    const SourceInfo cam = source("cam", kStreamAddress);
    const SourceInfo wall = source("wall", kWallSource, "Wall 1");
    UnitWindow w(1, QString(), nullptr);
    w.startPreview(cam);
    w.setSourceInfo(cam, 0);
    QVERIFY(previewShown(w));
    w.setSourceInfo(wall, 1);
    QVERIFY(!previewShown(w));
    // A window given a shown source with the delay at the same moment
    // shows its preview once the delay is over; the wall window still not.
    UnitWindow witness(2, QString(), nullptr);
    witness.startPreview(cam);
    witness.setSourceInfo(cam, 1);
    QVERIFY(!previewShown(witness));
    QTRY_VERIFY_WITH_TIMEOUT(previewShown(witness), 5000);
    QVERIFY(!previewShown(w));

    UnitWindow titled(3, QString(), nullptr);
    titled.startPreview(cam);
    titled.setSourceInfo(cam, 0);
    titled.updateSourceTitle(wall);
    QVERIFY(!previewShown(titled));
    QCOMPARE(titled.title(), QStringLiteral("3-Wall 1"));
}

// A window destroyed while its delayed show is pending leaves nothing
// behind that fires later (the sanitizers see a late access).
void TstUnitWindow::delayedShowIsTiedToTheWindow()
{
    const SourceInfo cam = source("cam", kStreamAddress);
    auto doomed = std::make_unique<UnitWindow>(1, QString(), nullptr);
    doomed->startPreview(cam);
    doomed->setSourceInfo(cam, 1);
    UnitWindow witness(2, QString(), nullptr);
    witness.startPreview(cam);
    witness.setSourceInfo(cam, 1);
    doomed.reset();
    QCOMPARE(sinks(QStringLiteral("cam_1")), 1);
    QTRY_VERIFY_WITH_TIMEOUT(previewShown(witness), 5000);
}

void TstUnitWindow::clearedPreviewFlagTouchesNoPreview()
{
    const SourceInfo a = source("a", kEncoder);
    UnitWindow w(3, QString(), nullptr);
    w.startPreview(a);
    QCOMPARE(sinks(QStringLiteral("a_2")), 1);
    w.setPreviewEnabled(false);
    QCOMPARE(sinks(QStringLiteral("a_2")), 0);
    QVERIFY(!previewShown(w));

    const SourceInfo b = source("b", kStreamAddress, "Cam B");
    const SourceInfo c = source("c", kStreamAddress, "Cam C");
    w.setSourceInfo(b, 0);
    QVERIFY(!previewShown(w));
    w.updateSourceTitle(c);
    w.updatePreviewStream(c);
    QVERIFY(!previewShown(w));
    QVERIFY(w.previewKey().isEmpty());
    QCOMPARE(sinks(QStringLiteral("c_1")), 0);
    QCOMPARE(VideoClientManager::getInstance()->clientCount(), 0);
    // The records and the title are still kept.
    QCOMPARE(w.title(), QStringLiteral("3-Cam C"));
    QCOMPARE(QByteArray(w.m_sourceInfo.id), QByteArray("c"));
    QCOMPARE(QByteArray(w.m_previewSource.id), QByteArray("c"));
    // No delayed show either.
    const SourceInfo e = source("e", kStreamAddress, "Cam E");
    UnitWindow witness(5, QString(), nullptr);
    witness.startPreview(e);
    witness.setSourceInfo(e, 1);
    w.setSourceInfo(b, 1);
    QTRY_VERIFY_WITH_TIMEOUT(previewShown(witness), 5000);
    QVERIFY(!previewShown(w));

    // A window that never had a preview makes no video widget at all.
    UnitWindow bare(4, QString(), nullptr);
    bare.setPreviewEnabled(false);
    bare.setSourceInfo(a, 1);
    bare.startPreview(a);
    bare.updateSourceTitle(b);
    bare.updatePreviewStream(b);
    QVERIFY(!bare.videoWidget());
    QCOMPARE(sinks(QStringLiteral("a_2")), 0);
    QCOMPARE(sinks(QStringLiteral("b_1")), 0);
}

QTEST_MAIN(TstUnitWindow)
#include "tst_unitwindow.moc"
