#include <QtTest>

#include <cstring>

#include "sources/ipccamerarecords.h"
#include "sources/onvifauthrequest.h"

namespace R = IpcCameraRecords;

namespace {
template <std::size_t N> void put(char (&field)[N], const QByteArray &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::min<std::size_t>(std::size_t(text.size()), N - 1));
}

template <std::size_t N> QByteArray text(const char (&field)[N])
{
    return QByteArray(field, int(qstrnlen(field, N)));
}

DataSSV_Source_DevInfo record(int width, int height, int fps, int subWidth, int subHeight)
{
    DataSSV_Source_DevInfo r;
    std::memset(&r, 0, sizeof r);
    r.width = uint16_t(width);
    r.height = uint16_t(height);
    r.fps = uint8_t(fps);
    r.sub_width = uint16_t(subWidth);
    r.sub_height = uint16_t(subHeight);
    return r;
}

OnvifAuthInfo result(const QByteArray &main, const QByteArray &sub, const QByteArray &user, const QByteArray &password)
{
    OnvifAuthInfo info;
    std::memset(&info, 0, sizeof info);
    put(info.id, "urn:uuid:cam");
    put(info.ip, "10.0.0.5");
    put(info.mainUri, main);
    put(info.subUri, sub);
    put(info.user, user);
    put(info.password, password);
    info.video = OnvifVideoParam{2560, 1440, 640, 360, 29.97f, 13, 0, 16};
    return info;
}
} // namespace

class TstIpcCameraRecords : public QObject
{
    Q_OBJECT
private slots:
    void rowsAndDefaults_data();
    void rowsAndDefaults();
    void foundCamera();
    void manualDefaults_data();
    void manualDefaults();
    void authenticated_data();
    void authenticated();
    void blockDefaults();
    void batch();
};

void TstIpcCameraRecords::rowsAndDefaults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("row");
    QTest::newRow("encoder") << 1 << true;
    QTest::newRow("decoder") << 2 << false;
    QTest::newRow("type 4") << 4 << true;
    QTest::newRow("camera") << 5 << true;
    QTest::newRow("wall source") << 91 << true; // bit 0 set, as the rule says
    QTest::newRow("polling source") << 92 << true;
    QTest::newRow("type 8") << 8 << false;
}

void TstIpcCameraRecords::rowsAndDefaults()
{
    QFETCH(int, type);
    QFETCH(bool, row);
    DataSSV_Source_DevInfo r = record(0, 0, 0, 0, 0);
    r.type = uint16_t(type);
    QCOMPARE(R::takesRow(r), row);

    R::fillRowDefaults(&r);
    QCOMPARE(int(r.width), 0); // no address, no defaults
    put(r.media_url, "rtsp://10.0.0.5/main");
    R::fillRowDefaults(&r);
    QCOMPARE(QList<int>({r.width, r.height, r.fps, r.sub_width, r.sub_height}), QList<int>({1920, 1080, 25, 0, 0}));
    put(r.sub_media_url, "rtsp://10.0.0.5/sub");
    r.width = 1280;
    R::fillRowDefaults(&r);
    QCOMPARE(QList<int>({r.width, r.height, r.fps, r.sub_width, r.sub_height}), QList<int>({1280, 1080, 25, 720, 576}));
}

void TstIpcCameraRecords::foundCamera()
{
    OnvifDevInfo info;
    std::memset(&info, 0x55, sizeof info); // the unread bytes carry anything
    put(info.ip, "10.0.0.5");
    put(info.serviceAddress, "http://10.0.0.5/onvif/device_service");
    put(info.id, "urn:uuid:cam-1");
    const DataSSV_Source_DevInfo r = R::fromDevInfo(info);
    QCOMPARE(text(r.ip), QByteArray("10.0.0.5"));
    QCOMPARE(text(r.id), QByteArray("urn:uuid:cam-1"));
    QCOMPARE(text(r.media_url), QByteArray("http://10.0.0.5/onvif/device_service"));
    QCOMPARE(text(r.sub_media_url), QByteArray("http://10.0.0.5/onvif/device_service"));
    QCOMPARE(int(r.type), 5);
    QCOMPARE(r.audio_sample_rate, 48000u);
    QCOMPARE(r.audio_frame_cnt, 480u);
    QCOMPARE(int(r.audio_width), 1);
    QCOMPARE(text(r.name), QByteArray());
    QCOMPARE(int(r.width), 0);
}

void TstIpcCameraRecords::manualDefaults_data()
{
    QTest::addColumn<QList<int>>("typed");
    QTest::addColumn<QList<int>>("stored");
    QTest::newRow("3840x2160 at 25 gets 30") << QList<int>{3840, 2160, 25, 1280, 720}
                                             << QList<int>{3840, 2160, 30, 1280, 720};
    QTest::newRow("1280x1080 at 25 keeps 25") << QList<int>{1280, 1080, 25, 640, 360}
                                              << QList<int>{1280, 1080, 25, 640, 360};
    QTest::newRow("1280x720 at 25 gets 30") << QList<int>{1280, 720, 25, 640, 360}
                                            << QList<int>{1280, 720, 30, 640, 360};
    QTest::newRow("1920x1080 at 50 keeps 50") << QList<int>{1920, 1080, 50, 640, 360}
                                              << QList<int>{1920, 1080, 50, 640, 360};
    QTest::newRow("no frame rate: all defaults") << QList<int>{1280, 720, 0, 640, 360}
                                                 << QList<int>{1920, 1080, 30, 640, 360};
    QTest::newRow("no sub height") << QList<int>{1920, 1080, 25, 640, 0} << QList<int>{1920, 1080, 25, 1280, 720};
}

void TstIpcCameraRecords::manualDefaults()
{
    QFETCH(QList<int>, typed);
    QFETCH(QList<int>, stored);
    DataSSV_Source_DevInfo r = record(typed[0], typed[1], typed[2], typed[3], typed[4]);
    R::fillManualDefaults(&r);
    QCOMPARE(QList<int>({r.width, r.height, r.fps, r.sub_width, r.sub_height}), stored);
}

void TstIpcCameraRecords::authenticated_data()
{
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("credentials put in") << QByteArray("rtsp://10.0.0.5/main") << QByteArray("admin")
                                        << QByteArray("p@ss") << QByteArray("rtsp://admin:p%40ss@10.0.0.5/main");
    QTest::newRow("the camera's replaced") << QByteArray("rtsp://old:pw@10.0.0.5/main") << QByteArray("admin")
                                           << QByteArray("x") << QByteArray("rtsp://admin:x@10.0.0.5/main");
    QTest::newRow("no password: as given") << QByteArray("rtsp://10.0.0.5/main") << QByteArray("admin") << QByteArray()
                                           << QByteArray("rtsp://10.0.0.5/main");
    // "rtsp://admin:secret@10.0.0.5/" is 29 bytes; the field holds 127.
    QTest::newRow("fits exactly") << "rtsp://10.0.0.5/" + QByteArray(98, 'a') << QByteArray("admin")
                                  << QByteArray("secret") << "rtsp://admin:secret@10.0.0.5/" + QByteArray(98, 'a');
    QTest::newRow("one byte too long: refused") << "rtsp://10.0.0.5/" + QByteArray(99, 'a')
                                                << QByteArray("admin") << QByteArray("secret") << QByteArray();
}

void TstIpcCameraRecords::authenticated()
{
    QFETCH(QByteArray, main);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, stored);
    DataSSV_Source_DevInfo r = record(1, 2, 3, 4, 5);
    put(r.name, "kept when refused");
    const bool ok = R::fromAuthInfo(result(main, "rtsp://10.0.0.5/sub", user, password), &r);
    QCOMPARE(ok, !stored.isEmpty());
    if (!ok) {
        QCOMPARE(text(r.name), QByteArray("kept when refused"));
        QCOMPARE(int(r.width), 1);
        return;
    }
    QCOMPARE(text(r.media_url), stored);
    QCOMPARE(text(r.id), QByteArray("urn:uuid:cam"));
    QCOMPARE(text(r.ip), QByteArray("10.0.0.5"));
    QCOMPARE(text(r.name), QByteArray()); // the new record has no name
    QCOMPARE(int(r.type), 5);
    QCOMPARE(QList<int>({r.width, r.height, r.fps, r.sub_width, r.sub_height}), QList<int>({2560, 1440, 29, 640, 360}));
    QCOMPARE(int(r.audio_type), 13);
    QCOMPARE(r.audio_sample_rate, 16000u);
    QCOMPARE(r.audio_frame_cnt, 1600u);
    QCOMPARE(int(r.audio_width), 1);
    QCOMPARE(int(r.encode_type), 0);

    OnvifAuthInfo quiet = result(main, "", user, password);
    quiet.video.audioSampleRateKhz = 0;
    QVERIFY(R::fromAuthInfo(quiet, &r));
    QCOMPARE(r.audio_sample_rate, 8000u);
    QCOMPARE(r.audio_frame_cnt, 800u);
    QCOMPARE(text(r.sub_media_url), QByteArray());
}

void TstIpcCameraRecords::blockDefaults()
{
    DataSSV_Source_DevInfo r;
    QVERIFY(R::fromAuthInfo(result("rtsp://10.1.5.7/main", "rtsp://10.1.5.7/sub", "u", "p"), &r));
    r.width = 0;
    r.sub_height = 0;
    R::completeBlockRecord(&r);
    QCOMPARE(int(r.width), 1920);
    QCOMPARE(int(r.sub_height), 576);
    QCOMPARE(r.audio_frame_cnt, 320u);
    QCOMPARE(text(r.name), QByteArray("RTSP:10.0.0.5"));
    QCOMPARE(text(r.m_multicast_ip), QByteArray("238.250.0.5"));
    QCOMPARE(text(r.s_multicast_ip), QByteArray("238.250.0.5"));
    QCOMPARE(r.m_multicast_port, 1000);
    QCOMPARE(r.s_multicast_port, 2000);
}

void TstIpcCameraRecords::batch()
{
    QList<R::Camera> cameras;
    for (const char *id : {"a", "b", "a", "c"}) {
        R::Camera c;
        c.record = record(0, 0, 0, 0, 0);
        put(c.record.id, id);
        put(c.record.ip, QByteArray("10.0.0.") + id);
        // b was authenticated already: its row holds its stream.
        put(c.record.media_url, *id == 'b' ? QByteArray("rtsp://10.0.0.b/main")
                                           : QByteArray("http://10.0.0.") + id + ":8000/onvif/device_service");
        c.user = QStringLiteral("user-") + QLatin1String(id);
        c.password = QStringLiteral("pw");
        cameras << c;
    }
    const QByteArray data = R::authBatch(cameras);
    QCOMPARE(data.size(), 3 * 340);
    QList<QByteArray> ids;
    for (int at = 0; at < data.size(); at += 340) {
        OnvifAuthRequest request;
        std::memcpy(&request, data.constData() + at, sizeof request);
        ids << text(request.id);
        QCOMPARE(text(request.user), "user-" + text(request.id));
        QCOMPARE(text(request.password), QByteArray("pw"));
        QCOMPARE(text(request.ip), "10.0.0." + text(request.id));
        QCOMPARE(text(request.serviceAddress),
                 text(request.id) == "b" ? QByteArray()
                                         : "http://10.0.0." + text(request.id) + ":8000/onvif/device_service");
    }
    QCOMPARE(ids, (QList<QByteArray>{"a", "b", "c"}));
    QVERIFY(R::authBatch({}).isEmpty());
}

QTEST_GUILESS_MAIN(TstIpcCameraRecords)
#include "tst_ipccamerarecords.moc"
