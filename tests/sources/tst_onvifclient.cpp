#include <QtTest>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <QNetworkInterface>

#include "app/globaldata.h"
#include "app/hexhelpers.h"
#include "db/sourceipcextensiontable.h"
#include "sources/onvifauthinfo.h"
#include "sources/onvifauthrequest.h"
#include "sources/onvifclient.h"
#include "sources/ptzcontrolinfo.h"
#include "sources/onvifdevinfo.h"
#include "sources/onvifptzrequest.h"
#include "tests/support/fakeonvifcamera.h"
#include "tests/support/fakertspserver.h"
#include "tests/support/logcapture.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/support/vethpeer.h"

using Fault = FakeOnvifCamera::Fault;

namespace {

template <std::size_t N> void put(char (&field)[N], const QByteArray &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::min<std::size_t>(std::size_t(text.size()), N - 1));
}

template <std::size_t N> QString text(const char (&field)[N])
{
    return QString::fromUtf8(field, int(qstrnlen(field, N)));
}

QByteArray authRequest(const QByteArray &id, const QByteArray &ip, const QByteArray &user, const QByteArray &password)
{
    OnvifAuthRequest r;
    std::memset(&r, 0, sizeof r);
    put(r.id, id);
    put(r.ip, ip);
    put(r.user, user);
    put(r.password, password);
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

QByteArray ptzRequest(const QByteArray &id, const QByteArray &url, int code, float speed = 0.5f, int preset = 0)
{
    OnvifPtzRequest r;
    std::memset(&r, 0, sizeof r);
    put(r.sourceId, id);
    put(r.url, url);
    r.code = code;
    r.speed = speed;
    r.preset = uint8_t(preset);
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

ReqMsg request(int type, const QByteArray &data = QByteArray(4, '\0'))
{
    ReqMsg m;
    m.type = type;
    m.data = data;
    return m;
}

OnvifAuthInfo authInfo(const RespMsg &msg)
{
    OnvifAuthInfo info;
    std::memset(&info, 0, sizeof info);
    if (msg.data.size() >= int(sizeof info))
        std::memcpy(&info, msg.data.constData(), sizeof info);
    return info;
}

QList<OnvifDevInfo> devInfos(const QByteArray &data)
{
    QList<OnvifDevInfo> out;
    for (int at = 0; at + int(sizeof(OnvifDevInfo)) <= data.size(); at += int(sizeof(OnvifDevInfo))) {
        OnvifDevInfo d;
        std::memcpy(&d, data.constData() + at, sizeof d);
        out << d;
    }
    return out;
}

struct Reply
{
    int error;
    RespMsg msg;
};

// Every answer of a client, in order.
class Replies : public QObject
{
public:
    explicit Replies(OnvifClient *client)
    {
        connect(client, &OnvifClient::signalRespMsg, this,
                [this](int error, const RespMsg &msg) { list.append(Reply{error, msg}); });
    }
    QList<int> types() const
    {
        QList<int> out;
        for (const Reply &r : list)
            out << r.msg.type;
        return out;
    }
    int count(int type) const { return types().count(type); }
    QList<Reply> list;
};

OnvifClient::Settings fastSettings()
{
    OnvifClient::Settings s;
    s.backend.requestMs = 1500;
    s.backend.discoveryMs = 500;
    s.open.deadlineMs = 3000;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TstOnvifClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void queueLimits();
    void wakeUpsAreNotMissed();
    void discoveryAcrossVeth();
    void emptyOrFailedProbe_data();
    void emptyOrFailedProbe();
    void batchOfThree();
    void streamTestOpen();
    void slowStream();
    void faultsFailCleanly_data();
    void faultsFailCleanly();
    void ptzLookupsAndCache();
    void ptzCodes_data();
    void ptzCodes();
    void ptzRefused_data();
    void ptzRefused();
    void destructionStopsTheWorker();
    void serviceOnAnotherPort();
    void presetsByNumber();
    void imagingWithinRange_data();
    void imagingWithinRange();
    void irisStepsInManualExposure();
    void clockYearsOff();
    void clockSetRightWhileRunning_data();
    void clockSetRightWhileRunning();
    void httpDigest_data();
    void httpDigest();
    void wrongEncodingDeclaration();
    void ptzAsksACameraWithoutStoredAddress_data();
    void ptzAsksACameraWithoutStoredAddress();

private:
    FakeOnvifCamera *camera(int lastOctet, const QString &password = QStringLiteral("secret"), quint16 port = 80);
    // A stored row as authentication leaves it: device and media service.
    static void storeServices(const QByteArray &id, FakeOnvifCamera *cam, bool all = false);
    FakeRtspServer *rtsp(int lastOctet);
    // Waits for the client to have handled everything queued before.
    bool settle(OnvifClient &client, Replies &replies);

    std::unique_ptr<TestDatabase> m_db;
    QList<QObject *> m_fakes;
};

void TstOnvifClient::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstOnvifClient::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    GlobalData::getInstance()->m_localCommIp.clear();
}

void TstOnvifClient::cleanup()
{
    qDeleteAll(m_fakes);
    m_fakes.clear();
    m_db.reset();
}

void TstOnvifClient::storeServices(const QByteArray &id, FakeOnvifCamera *cam, bool all)
{
    SQLiteDB::SourceIpcExtensionInfo row;
    std::memset(&row, 0, sizeof row);
    put(row.id, id);
    put(row.web_svc, cam->serviceUrl().toUtf8());
    put(row.media_svc, cam->serviceUrl(QStringLiteral("media_service")).toUtf8());
    if (all) {
        put(row.ptz_url, cam->serviceUrl(QStringLiteral("ptz_service")).toUtf8());
        put(row.image_url, cam->serviceUrl(QStringLiteral("imaging_service")).toUtf8());
    }
    QCOMPARE(SQLiteDB::SourceIpcExtensionTable().add(&row), 0);
}

FakeOnvifCamera *TstOnvifClient::camera(int lastOctet, const QString &password, quint16 port)
{
    auto *c = new FakeOnvifCamera(QHostAddress(QStringLiteral("127.0.0.%1").arg(lastOctet)), port);
    c->setCredentials(QStringLiteral("admin"), password);
    QString why;
    if (!c->start(&why))
        qWarning() << why;
    m_fakes << c;
    return c;
}

FakeRtspServer *TstOnvifClient::rtsp(int lastOctet)
{
    auto *s = new FakeRtspServer(QHostAddress(QStringLiteral("127.0.0.%1").arg(lastOctet)), 8554);
    QString why;
    if (!s->start(&why))
        qWarning() << why;
    m_fakes << s;
    return s;
}

bool TstOnvifClient::settle(OnvifClient &client, Replies &replies)
{
    const int before = replies.count(OnvifClient::AuthFinished);
    if (client.postReqMsg(request(OnvifClient::Authenticate, QByteArray())) != OnvifClient::Post::Accepted)
        return false;
    return QTest::qWaitFor([&]() { return replies.count(OnvifClient::AuthFinished) > before; }, 20000);
}

void TstOnvifClient::queueLimits()
{
    OnvifClient::Settings s = fastSettings();
    s.backend.requestMs = 4000;
    OnvifClient client(s);
    Replies replies(&client);
    // A camera that never finishes its first answer keeps the worker busy.
    FakeOnvifCamera *stuck = camera(5);
    stuck->setFault(QStringLiteral("GetSystemDateAndTime"), Fault::NeverEnds);
    QSignalSpy called(stuck, &FakeOnvifCamera::signalCall);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, authRequest("c5", "127.0.0.5", "admin", "secret"))),
             OnvifClient::Post::Accepted);
    QVERIFY(called.wait(5000));
    QTRY_COMPARE(client.waitingCount(), 0);

    QCOMPARE(client.postReqMsg(request(OnvifClient::LanProbe)), OnvifClient::Post::Accepted);
    QCOMPARE(client.postReqMsg(request(OnvifClient::LanProbe)), OnvifClient::Post::ProbePending);
    for (int i = 1; i < OnvifClient::kMaxWaiting; ++i)
        QCOMPARE(client.postReqMsg(request(999)), OnvifClient::Post::Accepted);
    QCOMPARE(client.waitingCount(), 51);
    QCOMPARE(client.postReqMsg(request(999)), OnvifClient::Post::QueueFull);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, QByteArray())), OnvifClient::Post::QueueFull);
    QCOMPARE(client.waitingCount(), 51);
    // Stops still get in (a lost one leaves a camera moving); a move does not.
    const QString camUrl = QStringLiteral("rtsp://127.0.0.5:554/main");
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, PtzControlInfo::encodeRelease(QString(), camUrl, 5))),
             OnvifClient::Post::Accepted);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, PtzControlInfo::encodeRelease(QString(), camUrl, 18))),
             OnvifClient::Post::Accepted);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, PtzControlInfo::encodePress(QString(), camUrl, 1, 5, 0))),
             OnvifClient::Post::QueueFull);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, QByteArray(8, '\x05'))), OnvifClient::Post::QueueFull);
    QCOMPARE(client.waitingCount(), 53);

    // The stuck camera fails at its time-out, the probe runs, the rest is
    // dropped; afterwards requests are taken again.
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::LanProbe) == 1, 15000);
    QCOMPARE(replies.types(), (QList<int>{108, 109, 103}));
    QCOMPARE(replies.list.at(0).error, 1);
    QTRY_COMPARE(client.waitingCount(), 0);
    QCOMPARE(client.postReqMsg(request(OnvifClient::LanProbe)), OnvifClient::Post::Accepted);
}

void TstOnvifClient::wakeUpsAreNotMissed()
{
    OnvifClient client(fastSettings());
    Replies replies(&client);
    // Empty batches answer at once; producers on four threads race the
    // worker taking them.
    std::vector<std::thread> producers;
    std::atomic_int refused{0};
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&client, &refused]() {
            for (int i = 0; i < 12; ++i) {
                if (client.postReqMsg(request(OnvifClient::Authenticate, QByteArray())) != OnvifClient::Post::Accepted)
                    ++refused;
                if (i % 3 == 0)
                    std::this_thread::yield();
            }
        });
    }
    for (std::thread &t : producers)
        t.join();
    QCOMPARE(refused.load(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished), 48, 10000);
    QVERIFY(!client.isAuthenticating());
}

void TstOnvifClient::discoveryAcrossVeth()
{
    VethPeer peer;
    QString why;
    QVERIFY2(peer.start(&why), qPrintable(why));
    GlobalData::getInstance()->m_localCommIp = peer.localAddress().toString();
    const QString peerIp = peer.peerAddress().toString();

    FakeOnvifCamera responder(peer.peerAddress());
    FakeOnvifCamera stranger(peer.peerAddress());
    // The same camera twice, and one whose service lies on another host.
    const QList<FakeOnvifCamera::Announcement> announcements{
        {QStringLiteral("urn:uuid:cam-1"), QString()},
        {QStringLiteral("urn:uuid:cam-1"), QStringLiteral("http://%1:8080/onvif/device_service").arg(peerIp)},
        {QStringLiteral("urn:uuid:cam-2"), QStringLiteral("http://10.77.0.99/onvif/device_service")}};
    bool started = false;
    QVERIFY2(peer.runInPeer(
                 [&] {
                     const QNetworkInterface iface = QNetworkInterface::interfaceFromName(peer.peerInterface());
                     started = responder.startDiscovery(announcements, iface, &why);
                     // Answers that name another probe change nothing.
                     stranger.setRelatesTo(QStringLiteral("urn:uuid:someone-else"));
                     started = started
                               && stranger.startDiscovery({{QStringLiteral("urn:uuid:cam-3"), QString()}}, iface, &why);
                 },
                 &why),
             qPrintable(why));
    QVERIFY2(started, qPrintable(why));

    OnvifClient client; // the real group and port, the real three seconds
    Replies replies(&client);
    QCOMPARE(client.postReqMsg(request(OnvifClient::LanProbe)), OnvifClient::Post::Accepted);
    QCOMPARE(client.postReqMsg(request(OnvifClient::LanProbe)), OnvifClient::Post::ProbePending);
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(OnvifClient::LanProbe), 1, 8000);
    QCOMPARE(responder.probesSeen, 1);
    QCOMPARE(replies.list.at(0).error, 0);
    const QList<OnvifDevInfo> found = devInfos(replies.list.at(0).msg.data);
    QCOMPARE(replies.list.at(0).msg.data.size(), 384);
    QCOMPARE(text(found.at(0).ip), peerIp);
    QCOMPARE(text(found.at(0).serviceAddress), responder.serviceUrl());
    QCOMPARE(text(found.at(0).id), QStringLiteral("urn:uuid:cam-1"));

    // Once answered, a search probes again.
    QCOMPARE(client.postReqMsg(request(OnvifClient::LanProbe)), OnvifClient::Post::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(replies.count(OnvifClient::LanProbe), 2, 8000);
    QCOMPARE(responder.probesSeen, 2);
    GlobalData::getInstance()->m_localCommIp.clear();
}

void TstOnvifClient::emptyOrFailedProbe_data()
{
    QTest::addColumn<QString>("localIp");
    QTest::newRow("nobody answers") << QString();
    QTest::newRow("the local address is not this machine's") << QStringLiteral("10.99.99.99");
}

void TstOnvifClient::emptyOrFailedProbe()
{
    QFETCH(QString, localIp);
    GlobalData::getInstance()->m_localCommIp = localIp;
    OnvifClient::Settings s = fastSettings();
    s.backend.discoveryAddress = QHostAddress(QStringLiteral("127.0.0.1"));
    s.backend.discoveryPort = 39702;
    OnvifClient client(s);
    Replies replies(&client);
    QCOMPARE(client.postReqMsg(request(OnvifClient::LanProbe)), OnvifClient::Post::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(replies.list.size(), 1, 5000);
    QCOMPARE(replies.list.at(0).error, 0);
    QCOMPARE(replies.list.at(0).msg.type, int(OnvifClient::LanProbe));
    QCOMPARE(replies.list.at(0).msg.data.size(), 0);
    QCOMPARE(client.postReqMsg(request(OnvifClient::LanProbe)), OnvifClient::Post::Accepted);
    GlobalData::getInstance()->m_localCommIp.clear();
}

void TstOnvifClient::batchOfThree()
{
    LogCapture log;
    QList<FakeOnvifCamera *> cams{camera(11), camera(12, QStringLiteral("other")), camera(13)};
    for (int i = 0; i < 3; ++i) {
        FakeRtspServer *server = rtsp(11 + i);
        QList<FakeOnvifCamera::Profile> profiles{
            {QStringLiteral("main"), 2560 + i, 1440, 25, QStringLiteral("AAC"), 16, server->url(QStringLiteral("main"))},
            {QStringLiteral("sub"), 704, 576, 12.5, QString(), 0, server->url(QStringLiteral("sub"))}};
        cams[i]->setProfiles(profiles);
    }
    OnvifClient client(fastSettings());
    Replies replies(&client);
    const QByteArray batch = authRequest("urn:uuid:c11", "127.0.0.11", "admin", "secret")
                             + authRequest("urn:uuid:c12", "127.0.0.12", "admin", "secret")
                             + authRequest("urn:uuid:c13", "127.0.0.13", "admin", "secret")
                             + QByteArray(100, '\x7f'); // not a whole request: left out
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, batch)), OnvifClient::Post::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 1, 20000);
    QCOMPARE(replies.types(), (QList<int>{108, 108, 108, 109}));
    QCOMPARE(replies.list.at(0).error, 0);
    QCOMPARE(replies.list.at(1).error, 1);
    QCOMPARE(replies.list.at(2).error, 0);
    QCOMPARE(replies.list.at(3).error, 0);
    QVERIFY(replies.list.at(3).msg.data.isEmpty());

    const OnvifAuthInfo ok = authInfo(replies.list.at(0).msg);
    QCOMPARE(text(ok.id), QStringLiteral("urn:uuid:c11"));
    QCOMPARE(text(ok.ip), QStringLiteral("127.0.0.11"));
    QCOMPARE(text(ok.webServiceAddress), QStringLiteral("http://127.0.0.11/onvif/device_service"));
    QCOMPARE(text(ok.mediaServiceAddress), cams[0]->serviceUrl(QStringLiteral("media_service")));
    // The record keeps the addresses as the camera gave them.
    QCOMPARE(text(ok.mainUri), QStringLiteral("rtsp://127.0.0.11:8554/main"));
    QCOMPARE(text(ok.subUri), QStringLiteral("rtsp://127.0.0.11:8554/sub"));
    QCOMPARE(text(ok.user), QStringLiteral("admin"));
    QCOMPARE(ok.video.width, 2560);
    QCOMPARE(ok.video.height, 1440);
    QCOMPARE(ok.video.subWidth, 704);
    QCOMPARE(ok.video.subHeight, 576);
    QCOMPARE(ok.video.fps, 25.0f);
    QCOMPARE(ok.video.audioType, 13);
    QCOMPARE(ok.video.audioSampleRateKhz, 16);
    QCOMPARE(authInfo(replies.list.at(2).msg).video.width, 2562);

    // The wrong password fails where the camera first asks for it; the
    // record holds what was found until then.
    const OnvifAuthInfo failed = authInfo(replies.list.at(1).msg);
    QCOMPARE(text(failed.id), QStringLiteral("urn:uuid:c12"));
    QCOMPARE(text(failed.webServiceAddress), QStringLiteral("http://127.0.0.12/onvif/device_service"));
    QVERIFY(text(failed.mediaServiceAddress).isEmpty());
    QCOMPARE(cams[1]->operations(), (QStringList{"GetSystemDateAndTime", "GetCapabilities"}));

    QCOMPARE(cams[0]->operations(),
             (QStringList{"GetSystemDateAndTime", "GetCapabilities", "GetProfiles", "GetStreamUri", "GetStreamUri"}));
    for (FakeOnvifCamera *c : cams) {
        for (const FakeOnvifCamera::Call &call : c->calls) {
            QVERIFY2(!call.body.contains("secret"), qPrintable(call.operation));
            if (call.operation != QLatin1String("GetSystemDateAndTime"))
                QCOMPARE(call.digestValid, c != cams[1]);
        }
    }
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
}

void TstOnvifClient::streamTestOpen()
{
    FakeOnvifCamera *cam = camera(21);
    FakeRtspServer *good = rtsp(21);
    auto *silent = new FakeRtspServer(QHostAddress(QStringLiteral("127.0.0.21")), 8555);
    QVERIFY(silent->start());
    silent->setSilent(true);
    m_fakes << silent;
    OnvifClient client(fastSettings());
    Replies replies(&client);
    const QByteArray one = authRequest("c21", "127.0.0.21", "admin", "secret");

    cam->setProfiles({{QStringLiteral("main"), 1920, 1080, 25, QString(), 0, silent->url(QStringLiteral("main"))}});
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, one)), OnvifClient::Post::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 1, 10000);
    // The camera took the password; what failed is told apart.
    QCOMPARE(replies.list.at(0).error, int(OnvifClient::AuthStreamNotOpened));
    QVERIFY(silent->connectionsAccepted() >= 1);

    cam->setProfiles({{QStringLiteral("main"), 1920, 1080, 25, QString(), 0, good->url(QStringLiteral("main"))}});
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, one)), OnvifClient::Post::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 2, 10000);
    QCOMPARE(replies.list.at(2).error, 0);
    QVERIFY(good->connectionsAccepted() >= 1);
    // Without a second profile there is no sub stream; the camera still
    // passes.
    QVERIFY(text(authInfo(replies.list.at(2).msg).subUri).isEmpty());

    // Nothing listens: fails at once.
    cam->setProfiles({{QStringLiteral("main"), 1920, 1080, 25, QString(), 0,
                       QStringLiteral("rtsp://127.0.0.21:8556/main")}});
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, one)), OnvifClient::Post::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 3, 10000);
    QCOMPARE(replies.list.at(4).error, int(OnvifClient::AuthStreamNotOpened));
}

void TstOnvifClient::slowStream()
{
    LogCapture log;
    // A camera (or the server behind it) that takes a while for each answer,
    // as they do under load.
    FakeOnvifCamera *cam = camera(22);
    FakeRtspServer *slow = rtsp(22);
    slow->setAnswerDelayMs(600);
    cam->setProfiles({{QStringLiteral("main"), 1920, 1080, 25, QString(), 0, slow->url(QStringLiteral("main"))}});
    OnvifClient::Settings s = fastSettings();
    s.open = RtspTestOpener::Options();
    OnvifClient client(s);
    Replies replies(&client);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, authRequest("c22", "127.0.0.22", "admin", "secret"))),
             OnvifClient::Post::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 1, 30000);
    QVERIFY2(replies.list.at(0).error == 0, qPrintable(log.lines().join('\n')));
    QVERIFY(slow->requests().contains(QStringLiteral("PLAY rtsp://127.0.0.22:8554/main/")));
}

void TstOnvifClient::faultsFailCleanly_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("requests");
    QTest::newRow("malformed XML") << "GetCapabilities" << Fault::Malformed << 2;
    QTest::newRow("SOAP fault") << "GetProfiles" << Fault::SoapFault << 3;
    QTest::newRow("HTTP 401") << "GetCapabilities" << Fault::Unauthorized << 2;
    QTest::newRow("HTTP 500") << "GetStreamUri" << Fault::ServerError << 4;
    QTest::newRow("10 MB body") << "GetProfiles" << Fault::Huge << 3;
    QTest::newRow("10 MB body without a length") << "GetProfiles" << Fault::HugeUnannounced << 3;
    QTest::newRow("a reply that never ends") << "GetSystemDateAndTime" << Fault::NeverEnds << 1;
    QTest::newRow("DTD with entities") << "GetStreamUri" << Fault::Dtd << 4;
    QTest::newRow("media service on another host") << "GetCapabilities" << Fault::OtherHost << 2;
    QTest::newRow("stream on another host") << "GetStreamUri" << Fault::OtherHost << 4;
}

void TstOnvifClient::faultsFailCleanly()
{
    QFETCH(QString, operation);
    QFETCH(Fault, fault);
    QFETCH(int, requests);
    FakeOnvifCamera *bad = camera(31);
    bad->setFault(operation, fault);
    FakeOnvifCamera *good = camera(32);
    FakeRtspServer *server = rtsp(32);
    good->setProfiles({{QStringLiteral("main"), 1280, 720, 30, QString(), 0, server->url(QStringLiteral("main"))}});
    OnvifClient client(fastSettings());
    Replies replies(&client);
    const QByteArray batch = authRequest("c31", "127.0.0.31", "admin", "secret")
                             + authRequest("c32", "127.0.0.32", "admin", "secret");
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, batch)), OnvifClient::Post::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 1, 15000);
    QCOMPARE(replies.types(), (QList<int>{108, 108, 109}));
    QCOMPARE(replies.list.at(0).error, 1);
    QCOMPARE(replies.list.at(1).error, 0);
    QCOMPARE(bad->calls.size(), requests);
    // Nothing that came back from another host was used.
    QVERIFY(!text(authInfo(replies.list.at(0).msg).mediaServiceAddress).contains(QLatin1String("127.0.0.250")));
    QVERIFY(!text(authInfo(replies.list.at(0).msg).mainUri).contains(QLatin1String("127.0.0.250")));
}

void TstOnvifClient::ptzLookupsAndCache()
{
    FakeOnvifCamera *cam = camera(41);
    // Nothing stored yet: the camera names its service when asked alone.
    QString why;
    QVERIFY2(cam->startDirectedDiscovery({{QStringLiteral("urn:uuid:cam-41"), QString()}}, &why), qPrintable(why));
    OnvifClient client(fastSettings());
    Replies replies(&client);
    const QByteArray url = "rtsp://admin:secret@127.0.0.41:554/main";
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, ptzRequest("source-41", url, OnvifClient::PtzStop))),
             OnvifClient::Post::Accepted);
    QVERIFY(settle(client, replies));
    QCOMPARE(cam->operations(), (QStringList{"GetSystemDateAndTime", "GetCapabilities", "GetCapabilities",
                                             "GetCapabilities", "GetProfiles", "Stop"}));
    SQLiteDB::SourceIpcExtensionInfo row;
    std::memset(&row, 0, sizeof row);
    QCOMPARE(SQLiteDB::SourceIpcExtensionTable().getOne("source-41", &row), 0);
    QCOMPARE(text(row.web_svc), cam->serviceUrl());
    QCOMPARE(text(row.media_svc), cam->serviceUrl(QStringLiteral("media_service")));
    QCOMPARE(text(row.ptz_url), cam->serviceUrl(QStringLiteral("ptz_service")));
    QCOMPARE(text(row.image_url), cam->serviceUrl(QStringLiteral("imaging_service")));

    cam->calls.clear();
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, ptzRequest("source-41", url, OnvifClient::PtzUp))),
             OnvifClient::Post::Accepted);
    QVERIFY(settle(client, replies));
    QCOMPARE(cam->operations(), QStringList{"ContinuousMove"});

    // A long source id is cached under its first 39 characters, and a
    // password with separators travels encoded in the address.
    FakeOnvifCamera *other = camera(42, QStringLiteral("p@ss/w:rd"));
    QVERIFY2(other->startDirectedDiscovery({{QStringLiteral("urn:uuid:cam-42"), QString()}}, &why), qPrintable(why));
    const QByteArray longId(50, 'x');
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz,
                                       ptzRequest(longId, "rtsp://admin:p%40ss%2Fw%3Ard@127.0.0.42/main",
                                                  OnvifClient::PtzHome))),
             OnvifClient::Post::Accepted);
    QVERIFY(settle(client, replies));
    QCOMPARE(other->count(QStringLiteral("GotoHomePosition")), 1);
    for (const FakeOnvifCamera::Call &c : other->calls) {
        if (c.operation != QLatin1String("GetSystemDateAndTime"))
            QVERIFY(c.digestValid);
    }
    std::memset(&row, 0, sizeof row);
    QCOMPARE(SQLiteDB::SourceIpcExtensionTable().getOne(longId.left(39).constData(), &row), 0);
    QCOMPARE(text(row.id), QString::fromLatin1(longId.left(39)));
}

void TstOnvifClient::ptzCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QByteArray>("fragment");
    QTest::newRow("0 home") << 0 << QStringList{"GotoHomePosition"} << QByteArray("<tt:PanTilt x=\"0.500\"");
    const struct
    {
        int code;
        const char *vector;
    } moves[] = {{1, "<tt:PanTilt x=\"0.000\" y=\"0.500\"/>"},   {2, "<tt:PanTilt x=\"0.000\" y=\"-0.500\"/>"},
                 {3, "<tt:PanTilt x=\"-0.500\" y=\"0.000\"/>"},  {4, "<tt:PanTilt x=\"0.500\" y=\"0.000\"/>"},
                 {6, "<tt:Zoom x=\"0.500\"/>"},                  {7, "<tt:Zoom x=\"-0.500\"/>"},
                 {10, "<tt:PanTilt x=\"-0.500\" y=\"0.500\"/>"}, {11, "<tt:PanTilt x=\"0.500\" y=\"0.500\"/>"},
                 {12, "<tt:PanTilt x=\"-0.500\" y=\"-0.500\"/>"}, {13, "<tt:PanTilt x=\"0.500\" y=\"-0.500\"/>"}};
    for (const auto &m : moves)
        QTest::addRow("%d move", m.code) << m.code << QStringList{"ContinuousMove"} << QByteArray(m.vector);
    QTest::newRow("5 stop") << 5 << QStringList{"Stop"} << QByteArray("<tptz:PanTilt>true</tptz:PanTilt>");
    QTest::newRow("8 set preset") << 8 << QStringList{"GetPresets", "SetPreset"}
                                  << QByteArray("<tptz:PresetName>7</tptz:PresetName><tptz:PresetToken>"
                                                "PTZPresetToken_4</tptz:PresetToken>");
    QTest::newRow("9 go to preset") << 9 << QStringList{"GetPresets", "GotoPreset"}
                                    << QByteArray("<tptz:PresetToken>PTZPresetToken_4<");
    QTest::newRow("14 focus near") << 14 << QStringList{"GetMoveOptions", "Move"}
                                   << QByteArray("<tt:Speed>-0.500</tt:Speed>");
    QTest::newRow("15 focus far") << 15 << QStringList{"GetMoveOptions", "Move"}
                                  << QByteArray("<tt:Speed>0.500</tt:Speed>");
    QTest::newRow("16 iris open") << 16 << QStringList{"GetImagingSettings", "GetOptions", "SetImagingSettings"}
                                  << QByteArray("<tt:Mode>MANUAL</tt:Mode><tt:Iris>-4.500</tt:Iris>");
    QTest::newRow("17 iris close") << 17 << QStringList{"GetImagingSettings", "GetOptions", "SetImagingSettings"}
                                   << QByteArray("<tt:Mode>MANUAL</tt:Mode><tt:Iris>-5.500</tt:Iris>");
    QTest::newRow("18 stop zoom") << 18 << QStringList{"Stop"} << QByteArray("<tptz:Zoom>true</tptz:Zoom>");
    QTest::newRow("-1 nothing") << -1 << QStringList() << QByteArray();
    QTest::newRow("19 nothing") << 19 << QStringList() << QByteArray();
}

void TstOnvifClient::ptzCodes()
{
    QFETCH(int, code);
    QFETCH(QStringList, operations);
    QFETCH(QByteArray, fragment);
    FakeOnvifCamera *cam = camera(43);
    cam->presets = {{QStringLiteral("PTZPresetToken_4"), QStringLiteral("7")},
                    {QStringLiteral("7"), QStringLiteral("made elsewhere")}};
    storeServices("cached", cam, true);

    OnvifClient client(fastSettings());
    Replies replies(&client);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, ptzRequest("cached", "rtsp://admin:secret@127.0.0.43/main",
                                                                    code, 0.5f, 7))),
             OnvifClient::Post::Accepted);
    QVERIFY(settle(client, replies));
    QStringList seen = cam->operations();
    seen.removeAll(QStringLiteral("GetProfiles"));
    // The camera's clock, asked once in the run before the first signed
    // request.
    if (!seen.isEmpty())
        QCOMPARE(seen.takeFirst(), QStringLiteral("GetSystemDateAndTime"));
    QCOMPARE(seen, operations);
    if (!operations.isEmpty()) {
        const FakeOnvifCamera::Call &last = cam->calls.last();
        QVERIFY2(last.body.contains(fragment), last.body.constData());
        QVERIFY(last.digestValid);
        QCOMPARE(cam->count(QStringLiteral("GetCapabilities")), 0);
    }
}

void TstOnvifClient::ptzRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("operations");
    const QByteArray url = "rtsp://admin:secret@127.0.0.44/main";
    const QStringList lookups{"GetSystemDateAndTime", "GetCapabilities", "GetCapabilities", "GetCapabilities"};
    QTest::newRow("328 bytes") << ptzRequest("fresh", url, 5).left(328) << QStringList();
    QTest::newRow("no source id") << ptzRequest("", url, 5) << QStringList();
    QTest::newRow("not an RTSP address") << ptzRequest("fresh", "http://127.0.0.44/main", 5) << QStringList();
    QByteArray unterminated = ptzRequest("fresh", url, 5);
    std::memset(unterminated.data() + 64, 'a', 256);
    QTest::newRow("address without its end") << unterminated << QStringList();
    QTest::newRow("unknown code: lookups only") << ptzRequest("fresh", url, 42) << lookups;
    QTest::newRow("negative code: lookups only") << ptzRequest("fresh", url, -7) << lookups;
}

void TstOnvifClient::ptzRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, operations);
    FakeOnvifCamera *cam = camera(44);
    QString why;
    QVERIFY2(cam->startDirectedDiscovery({{QStringLiteral("urn:uuid:cam-44"), QString()}}, &why), qPrintable(why));
    OnvifClient client(fastSettings());
    Replies replies(&client);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, data)), OnvifClient::Post::Accepted);
    QVERIFY(settle(client, replies));
    QCOMPARE(cam->operations(), operations);
}

void TstOnvifClient::destructionStopsTheWorker()
{
    FakeOnvifCamera *stuck = camera(51);
    stuck->setFault(QStringLiteral("GetCapabilities"), Fault::NeverEnds);
    QSignalSpy called(stuck, &FakeOnvifCamera::signalCall);
    QList<Reply> seen;
    {
        OnvifClient::Settings s;
        s.backend.requestMs = 60000;
        OnvifClient client(s);
        connect(&client, &OnvifClient::signalRespMsg, this,
                [&seen](int error, const RespMsg &msg) { seen.append(Reply{error, msg}); });
        QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate,
                                           authRequest("c51", "127.0.0.51", "admin", "secret"))),
                 OnvifClient::Post::Accepted);
        QTRY_COMPARE_WITH_TIMEOUT(stuck->count(QStringLiteral("GetCapabilities")), 1, 5000);
        QVERIFY(client.isRunning());
    }
    // Gone without waiting for the minute; nothing came afterwards.
    QCoreApplication::processEvents();
    QVERIFY(seen.isEmpty());

    // A stopped client refuses what comes later.
    OnvifClient stopped(fastSettings());
    stopped.stop();
    QVERIFY(stopped.isFinished());
    QCOMPARE(stopped.postReqMsg(request(OnvifClient::Authenticate, QByteArray())), OnvifClient::Post::QueueFull);
}


void TstOnvifClient::serviceOnAnotherPort()
{
    // Nothing listens on port 80 of this camera.
    FakeOnvifCamera *cam = camera(61, QStringLiteral("secret"), 8000);
    FakeRtspServer *server = rtsp(61);
    cam->setProfiles({{QStringLiteral("main"), 1920, 1080, 25, QString(), 0, server->url(QStringLiteral("main"))}});
    const QByteArray id = "urn:uuid:cam-on-8000";
    const QByteArray url = "rtsp://admin:secret@127.0.0.61:8554/main";
    // The id the camera page gives the camera's source: the digest of the
    // address it stores, the stream with the credentials in it.
    const QByteArray sourceId = md5Hex(QString::fromLatin1(url)).toLatin1();
    {
        OnvifClient client(fastSettings());
        Replies replies(&client);
        // As the camera page sends it for a camera it found: the service
        // address of the discovery.
        QByteArray one = authRequest(id, "127.0.0.61", "admin", "secret");
        std::memcpy(one.data() + 148, cam->serviceUrl().toUtf8().constData(), size_t(cam->serviceUrl().size()));
        QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, one)), OnvifClient::Post::Accepted);
        QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 1, 10000);
        QCOMPARE(replies.list.at(0).error, 0);
        QCOMPARE(text(authInfo(replies.list.at(0).msg).webServiceAddress), cam->serviceUrl());

        SQLiteDB::SourceIpcExtensionInfo row;
        for (const QByteArray &stored : {id, sourceId}) {
            std::memset(&row, 0, sizeof row);
            QCOMPARE(SQLiteDB::SourceIpcExtensionTable().getOne(stored.left(39).constData(), &row), 0);
            QCOMPARE(text(row.web_svc), cam->serviceUrl());
            QCOMPARE(text(row.media_svc), cam->serviceUrl(QStringLiteral("media_service")));
        }

        cam->calls.clear();
        QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, ptzRequest(sourceId, url, OnvifClient::PtzUp))),
                 OnvifClient::Post::Accepted);
        QVERIFY(settle(client, replies));
        // The clock is known from the authentication; the PTZ and imaging
        // services are asked of the stored device service.
        QCOMPARE(cam->operations(), (QStringList{"GetCapabilities", "GetCapabilities", "ContinuousMove"}));
        std::memset(&row, 0, sizeof row);
        QCOMPARE(SQLiteDB::SourceIpcExtensionTable().getOne(sourceId.constData(), &row), 0);
        QCOMPARE(text(row.ptz_url), cam->serviceUrl(QStringLiteral("ptz_service")));
    }
    // After a restart: the stored address again, and the same camera
    // authenticated once more without a discovery finds it too.
    cam->calls.clear();
    OnvifClient client(fastSettings());
    Replies replies(&client);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, ptzRequest(sourceId, url, OnvifClient::PtzStop))),
             OnvifClient::Post::Accepted);
    QVERIFY(settle(client, replies));
    QCOMPARE(cam->operations(), (QStringList{"GetSystemDateAndTime", "GetProfiles", "Stop"}));
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, authRequest(id, "127.0.0.61", "admin", "secret"))),
             OnvifClient::Post::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 2, 10000);
    QCOMPARE(replies.list.at(replies.list.size() - 2).error, 0);
}

void TstOnvifClient::presetsByNumber()
{
    LogCapture log;
    FakeOnvifCamera *cam = camera(62);
    // One made on the camera's own page, with a bare number as token.
    cam->presets = {{QStringLiteral("2"), QStringLiteral("Door")}};
    storeServices("presets", cam, true);
    OnvifClient client(fastSettings());
    Replies replies(&client);
    const QByteArray url = "rtsp://admin:secret@127.0.0.62/main";
    auto press = [&](int code, int preset) {
        return client.postReqMsg(request(OnvifClient::Ptz, ptzRequest("presets", url, code, 0.5f, preset)))
               == OnvifClient::Post::Accepted;
    };
    QVERIFY(press(OnvifClient::PtzSetPreset, 3));
    QVERIFY(settle(client, replies));
    QCOMPARE(cam->presets.size(), 2);
    QCOMPARE(cam->presets.at(1).token, QStringLiteral("PTZPresetToken_1"));
    QCOMPARE(cam->presets.at(1).name, QStringLiteral("3"));
    // Set again: the same preset is moved, no second one made.
    QVERIFY(press(OnvifClient::PtzSetPreset, 3));
    QVERIFY(settle(client, replies));
    QCOMPARE(cam->presets.size(), 2);

    cam->calls.clear();
    QVERIFY(press(OnvifClient::PtzGotoPreset, 3));
    QVERIFY(settle(client, replies));
    QCOMPARE(cam->operations(), (QStringList{"GetPresets", "GotoPreset"}));
    QVERIFY(cam->calls.last().body.contains("<tptz:PresetToken>PTZPresetToken_1</tptz:PresetToken>"));

    QVERIFY(press(OnvifClient::PtzGotoPreset, 2));
    QVERIFY(settle(client, replies));
    QVERIFY(cam->calls.last().body.contains("<tptz:PresetToken>2</tptz:PresetToken>"));

    // A number the camera has no preset for sends no GotoPreset.
    cam->calls.clear();
    QVERIFY(press(OnvifClient::PtzGotoPreset, 9));
    QVERIFY(settle(client, replies));
    QCOMPARE(cam->operations(), QStringList{"GetPresets"});
    QVERIFY(!log.lines().filter(QStringLiteral("no preset 9")).isEmpty());
}

void TstOnvifClient::imagingWithinRange_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("iris"); // nan: none reported
    QTest::addColumn<QPointF>("range"); // x > y: none reported
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QString>("sent"); // the setting's element, or the reason logged
    const QStringList iris{"GetImagingSettings", "GetOptions", "SetImagingSettings"};
    const QStringList focus{"GetMoveOptions", "Move"};
    const double none = qQNaN();
    const QPointF noRange(1, 0);
    QTest::newRow("iris open in manual exposure") << 16 << "MANUAL" << -5.0 << QPointF(-22, 0) << iris
                                                  << "<tt:Mode>MANUAL</tt:Mode><tt:Iris>-4.500</tt:Iris>";
    QTest::newRow("a step past the open end stops at it") << 16 << "MANUAL" << -0.2 << QPointF(-22, 0) << iris
                                                          << "<tt:Iris>0.000</tt:Iris>";
    QTest::newRow("iris open at the open end") << 16 << "MANUAL" << 0.0 << QPointF(-22, 0)
                                               << QStringList{"GetImagingSettings", "GetOptions"} << "at its limit";
    QTest::newRow("iris close at the closed end") << 17 << "MANUAL" << -22.0 << QPointF(-22, 0)
                                                  << QStringList{"GetImagingSettings", "GetOptions"} << "at its limit";
    QTest::newRow("a value outside the range is brought into it") << 17 << "MANUAL" << 3.0 << QPointF(-22, 0) << iris
                                                                  << "<tt:Iris>0.000</tt:Iris>";
    QTest::newRow("no exposure mode reported") << 17 << "" << -5.0 << QPointF(-22, 0) << iris
                                               << "<tt:Exposure><tt:Iris>-5.500</tt:Iris>";
    QTest::newRow("automatic exposure") << 16 << "AUTO" << 0.0 << QPointF(-22, 0)
                                        << QStringList{"GetImagingSettings"} << "exposure is AUTO";
    QTest::newRow("no iris value") << 16 << "MANUAL" << none << QPointF(-22, 0) << QStringList{"GetImagingSettings"}
                                   << "reports no iris value";
    QTest::newRow("no iris range") << 16 << "MANUAL" << -5.0 << noRange
                                   << QStringList{"GetImagingSettings", "GetOptions"} << "reports no iris range";
    QTest::newRow("focus far above the speed range") << 15 << "" << 0.0 << QPointF(0, 0.3) << focus
                                                     << "<tt:Speed>0.300</tt:Speed>";
    QTest::newRow("focus near with no speed below zero")
        << 14 << "" << 0.0 << QPointF(0, 1) << QStringList{"GetMoveOptions"} << "outside the camera's range";
    QTest::newRow("no continuous focus") << 14 << "" << 0.0 << noRange << QStringList{"GetMoveOptions"}
                                         << "no continuous focus move";
}

void TstOnvifClient::imagingWithinRange()
{
    QFETCH(int, code);
    QFETCH(QString, mode);
    QFETCH(double, iris);
    QFETCH(QPointF, range);
    QFETCH(QStringList, operations);
    QFETCH(QString, sent);
    LogCapture log;
    FakeOnvifCamera *cam = camera(63);
    cam->setExposureMode(mode);
    cam->setIrisReported(!qIsNaN(iris));
    if (!qIsNaN(iris))
        cam->setIris(iris);
    if (code >= 16)
        cam->setIrisRange(range.x(), range.y());
    else
        cam->setFocusSpeedRange(range.x(), range.y());
    storeServices("imaging", cam, true);
    OnvifClient client(fastSettings());
    Replies replies(&client);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz,
                                       ptzRequest("imaging", "rtsp://admin:secret@127.0.0.63/main", code, 0.5f))),
             OnvifClient::Post::Accepted);
    QVERIFY(settle(client, replies));
    QStringList seen = cam->operations();
    seen.removeAll(QStringLiteral("GetSystemDateAndTime"));
    seen.removeAll(QStringLiteral("GetProfiles"));
    QCOMPARE(seen, operations);
    if (operations.last() == QLatin1String("SetImagingSettings") || operations.last() == QLatin1String("Move")) {
        QVERIFY2(cam->calls.last().body.contains(sent.toUtf8()), cam->calls.last().body.constData());
        // The exposure mode goes back as reported, never switched.
        QCOMPARE(cam->calls.last().body.contains("MANUAL"), mode == QLatin1String("MANUAL"));
    } else {
        // One line says why nothing was sent.
        QCOMPARE(log.lines().filter(QStringLiteral("nothing sent")).size()
                     + log.lines().filter(QStringLiteral("left as it is")).size(),
                 1);
        QVERIFY2(!log.lines().filter(sent).isEmpty(), qPrintable(log.lines().join('\n')));
        QVERIFY(log.lines().filter(QStringLiteral("ptz_control failed")).isEmpty());
    }
}

void TstOnvifClient::irisStepsInManualExposure()
{
    FakeOnvifCamera *cam = camera(68);
    cam->setIris(-5);
    storeServices("steps", cam, true);
    OnvifClient client(fastSettings());
    Replies replies(&client);
    QStringList irises;
    for (int press = 0; press < 2; ++press) {
        QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, ptzRequest("steps", "rtsp://admin:secret@127.0.0.68/main",
                                                                        OnvifClient::PtzIrisOpen, 0.5f))),
                 OnvifClient::Post::Accepted);
        QVERIFY(settle(client, replies));
        const QByteArray body = cam->calls.last().body;
        const int at = body.indexOf("<tt:Iris>");
        irises << QString::fromLatin1(body.mid(at + 9, body.indexOf('<', at + 9) - at - 9));
    }
    QCOMPARE(irises, (QStringList{"-4.500", "-4.000"}));
    // The range was asked once.
    QCOMPARE(cam->count(QStringLiteral("GetOptions")), 1);
    QCOMPARE(cam->count(QStringLiteral("GetImagingSettings")), 2);
}

void TstOnvifClient::clockYearsOff()
{
    FakeOnvifCamera *cam = camera(64);
    cam->setClockOffset(3LL * 365 * 24 * 3600 + 1234);
    // Stored by an earlier run.
    storeServices("clock", cam, true);
    for (int run = 0; run < 2; ++run) {
        cam->calls.clear();
        OnvifClient client(fastSettings());
        Replies replies(&client);
        for (int press = 0; press < 2; ++press) {
            QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, ptzRequest("clock", "rtsp://admin:secret@127.0.0.64/main",
                                                                            OnvifClient::PtzStop))),
                     OnvifClient::Post::Accepted);
            QVERIFY(settle(client, replies));
        }
        QCOMPARE(cam->operations(), (QStringList{"GetSystemDateAndTime", "GetProfiles", "Stop", "Stop"}));
        for (const FakeOnvifCamera::Call &c : cam->calls) {
            if (!c.user.isEmpty())
                QVERIFY2(c.timely && c.digestValid, qPrintable(c.operation));
        }
    }
}

void TstOnvifClient::clockSetRightWhileRunning_data()
{
    QTest::addColumn<QString>("password"); // the camera's; the source's is "secret"
    QTest::addColumn<int>("clockFreshMs");
    QTest::addColumn<bool>("setsClock"); // right, between the two presses
    QTest::addColumn<QStringList>("operations"); // of the second press
    QTest::newRow("asked again, sent again") << "secret" << 0 << true
                                             << QStringList{"Stop", "GetSystemDateAndTime", "Stop"};
    // A refusal soon after the clock was told is one of the password.
    QTest::newRow("clock asked a moment ago") << "secret" << 60000 << true << QStringList{"Stop"};
    QTest::newRow("refused for the password: the clock is the same")
        << "other" << 0 << false << QStringList{"GetProfiles", "GetSystemDateAndTime"};
}

void TstOnvifClient::clockSetRightWhileRunning()
{
    QFETCH(QString, password);
    QFETCH(int, clockFreshMs);
    QFETCH(bool, setsClock);
    QFETCH(QStringList, operations);
    LogCapture log;
    // Three years behind until it reaches its time server.
    FakeOnvifCamera *cam = camera(69, password);
    cam->setClockOffset(-3LL * 365 * 24 * 3600);
    storeServices("moving", cam, true);
    OnvifClient::Settings s = fastSettings();
    s.backend.clockFreshMs = clockFreshMs;
    OnvifClient client(s);
    Replies replies(&client);
    auto press = [&]() {
        return client.postReqMsg(request(OnvifClient::Ptz, ptzRequest("moving", "rtsp://admin:secret@127.0.0.69/main",
                                                                       OnvifClient::PtzStop)))
                   == OnvifClient::Post::Accepted
               && settle(client, replies);
    };
    QVERIFY(press());
    if (setsClock) {
        QCOMPARE(cam->operations(), (QStringList{"GetSystemDateAndTime", "GetProfiles", "Stop"}));
        cam->setClockOffset(0);
    }
    cam->calls.clear();
    QVERIFY(press());
    QCOMPARE(cam->operations(), operations);
    const bool sentAgain = operations.size() == 3;
    QCOMPARE(!log.lines().filter(QStringLiteral("moved by")).isEmpty(), sentAgain);
    if (sentAgain) {
        QVERIFY(cam->calls.last().timely && cam->calls.last().digestValid);
        // From now on signed in the camera's new time.
        cam->calls.clear();
        QVERIFY(press());
        QCOMPARE(cam->operations(), QStringList{"Stop"});
        QVERIFY(cam->calls.last().timely);
    }
}

void TstOnvifClient::httpDigest_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QList<QByteArray>>("offered"); // empty: a Basic challenge
    QTest::addColumn<QByteArray>("used");           // empty: the camera fails
    QTest::newRow("MD5") << "secret" << QList<QByteArray>{"MD5"} << QByteArray("MD5");
    QTest::newRow("SHA-256 only") << "secret" << QList<QByteArray>{"SHA-256"} << QByteArray("SHA-256");
    QTest::newRow("SHA-256-sess only") << "secret" << QList<QByteArray>{"SHA-256-sess"} << QByteArray("SHA-256-sess");
    QTest::newRow("MD5 offered first, SHA-256 after")
        << "secret" << QList<QByteArray>{"MD5", "SHA-256"} << QByteArray("SHA-256");
    QTest::newRow("wrong password") << "other" << QList<QByteArray>{"SHA-256"} << QByteArray();
    QTest::newRow("Basic challenge: not answered") << "secret" << QList<QByteArray>() << QByteArray();
}

void TstOnvifClient::httpDigest()
{
    QFETCH(QString, password);
    QFETCH(QList<QByteArray>, offered);
    QFETCH(QByteArray, used);
    FakeOnvifCamera *cam = camera(65, QStringLiteral("secret"), 8080);
    cam->setHttpDigest(!offered.isEmpty(), offered);
    cam->setHttpBasic(offered.isEmpty());
    FakeRtspServer *server = rtsp(65);
    cam->setProfiles({{QStringLiteral("main"), 1920, 1080, 25, QString(), 0, server->url(QStringLiteral("main"))}});
    OnvifClient client(fastSettings());
    Replies replies(&client);
    QByteArray one = authRequest("digest", "127.0.0.65", "admin", password.toUtf8());
    std::memcpy(one.data() + 148, cam->serviceUrl().toUtf8().constData(), size_t(cam->serviceUrl().size()));
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, one)), OnvifClient::Post::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 1, 15000);
    QCOMPARE(replies.list.at(0).error, used.isEmpty() ? 1 : 0);
    for (const FakeOnvifCamera::Call &c : cam->calls)
        QVERIFY(!c.body.contains("secret") && !c.authorization.contains("secret"));
    if (!used.isEmpty()) {
        QCOMPARE(text(authInfo(replies.list.at(0).msg).mainUri), server->url(QStringLiteral("main")));
        // One challenge, then every request answers its nonce.
        QCOMPARE(cam->challengesSent, 1);
        QVERIFY(cam->calls.first().authorization.isEmpty());
        QCOMPARE(cam->calls.size(), 5);
        for (const FakeOnvifCamera::Call &c : cam->calls.mid(1)) {
            QVERIFY2(c.httpDigest, c.authorization.constData());
            QCOMPARE(c.digestAlgorithm, used);
        }
        // A camera that hands out a new nonce says the old one is stale: it
        // is answered again, once.
        cam->renewNonce();
        cam->calls.clear();
        QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, one)), OnvifClient::Post::Accepted);
        QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 2, 15000);
        QCOMPARE(replies.list.at(2).error, 0);
        QCOMPARE(cam->challengesSent, 2);
        QVERIFY(!cam->calls.first().httpDigest);
        QVERIFY(cam->calls.at(1).httpDigest);
    } else if (offered.isEmpty()) {
        // The password would travel readable: the request fails as it is.
        QCOMPARE(cam->calls.size(), 1);
        QVERIFY(cam->calls.first().authorization.isEmpty());
    } else {
        // The first request and its one answer to the challenge: no loop.
        QCOMPARE(cam->calls.size(), 2);
        QVERIFY(!cam->calls.at(1).authorization.isEmpty());
    }
}

void TstOnvifClient::wrongEncodingDeclaration()
{
    FakeOnvifCamera *cam = camera(66);
    cam->setDeclaredEncoding("utf-16");
    FakeRtspServer *server = rtsp(66);
    cam->setProfiles({{QStringLiteral("main"), 1280, 720, 25, QString(), 0, server->url(QStringLiteral("main"))}});
    OnvifClient client(fastSettings());
    Replies replies(&client);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Authenticate, authRequest("enc", "127.0.0.66", "admin", "secret"))),
             OnvifClient::Post::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(replies.count(OnvifClient::AuthFinished) == 1, 10000);
    QCOMPARE(replies.list.at(0).error, 0);
    QCOMPARE(authInfo(replies.list.at(0).msg).video.width, 1280);
}

void TstOnvifClient::ptzAsksACameraWithoutStoredAddress_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QStringList>("operations");
    QTest::newRow("the camera names its service on 8000")
        << true << QStringList{"GetSystemDateAndTime", "GetCapabilities", "GetCapabilities", "GetCapabilities",
                               "GetProfiles", "ContinuousMove"};
    // Nothing is sent to an address made up from the stream's host.
    QTest::newRow("the camera does not answer") << false << QStringList();
}

void TstOnvifClient::ptzAsksACameraWithoutStoredAddress()
{
    QFETCH(bool, answers);
    QFETCH(QStringList, operations);
    LogCapture log;
    // Typed in by hand or imported: no discovery, no authentication here.
    FakeOnvifCamera *cam = camera(67, QStringLiteral("secret"), 8000);
    QString why;
    if (answers)
        QVERIFY2(cam->startDirectedDiscovery({{QStringLiteral("urn:uuid:cam-67"), QString()}}, &why), qPrintable(why));
    OnvifClient client(fastSettings());
    Replies replies(&client);
    QCOMPARE(client.postReqMsg(request(OnvifClient::Ptz, ptzRequest("typed", "rtsp://admin:secret@127.0.0.67/main",
                                                                    OnvifClient::PtzUp))),
             OnvifClient::Post::Accepted);
    QVERIFY(settle(client, replies));
    QCOMPARE(cam->probesSeen, answers ? 1 : 0);
    QCOMPARE(cam->operations(), operations);
    SQLiteDB::SourceIpcExtensionInfo row;
    std::memset(&row, 0, sizeof row);
    if (answers) {
        QCOMPARE(SQLiteDB::SourceIpcExtensionTable().getOne("typed", &row), 0);
        QCOMPARE(text(row.web_svc), cam->serviceUrl());
    } else {
        QVERIFY(!log.lines().filter(QStringLiteral("OnvifClient::ptz_control exit _web_svc")).isEmpty());
    }
}

QTEST_GUILESS_MAIN(TstOnvifClient)
#include "tst_onvifclient.moc"
