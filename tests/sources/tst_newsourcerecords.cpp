/*
 * Checks how source records are filled for encoders, video walls and cameras, and how repeated
 * numbers are detected. Encoder and wall records are built from a few arguments, while a camera
 * record arrives partly filled and is either completed in place or rejected. The tests share no
 * state: each builds its own records on the stack and compares fields with literal values. Those
 * literals pin the stored formats, so a change to a URL pattern, default or id rule has to be
 * matched here.
 */
#include <QtTest>

#include <cstring>

#include "app/hexhelpers.h"
#include "app/utf8text.h"
#include "sources/newsourcerecords.h"

namespace NR = NewSourceRecords;

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without the suffix. Renaming one of such a pair without the other
// breaks the link.
class TstNewSourceRecords : public QObject
{
    Q_OBJECT
private slots:
    void encoderRecord();
    void encoderNames_data();
    void encoderNames();
    void duplicates();
    void wallRecords();
    void cameraSource_data();
    void cameraSource();
};

void TstNewSourceRecords::encoderRecord()
{
    DataSSV_Source_DevInfo r;
    // Filling the record with 0x5a first means that a field the fill function leaves untouched
    // shows up as garbage instead of passing as zero or empty. The empty server_ip and the zeros
    // in the list below depend on this.
    std::memset(&r, 0x5a, sizeof r);
    NR::fillEncoderSource(&r, "192.168.5.7", 42, QStringLiteral("lobby"));
    QCOMPARE(QByteArray(r.media_url), QByteArray("192.168.5.7:9705/channel=0/stream=0"));
    QCOMPARE(QByteArray(r.sub_media_url), QByteArray("192.168.5.7:9705/channel=0/stream=1"));
    // The id is the MD5 hex of the main stream URL, port and path included, not of the bare
    // address.
    QCOMPARE(QByteArray(r.id), md5Hex(QStringLiteral("192.168.5.7:9705/channel=0/stream=0")).toLatin1());
    QCOMPARE(QByteArray(r.m_multicast_ip), QByteArray("238.250.5.7"));
    QCOMPARE(QByteArray(r.s_multicast_ip), QByteArray("238.250.5.7"));
    QCOMPARE(QByteArray(r.ip), QByteArray("192.168.5.7"));
    QCOMPARE(fieldText(r.name), QStringLiteral("lobby"));
    QCOMPARE(QByteArray(r.server_ip), QByteArray());
    // Values are matched by position with the expected list: the third, 7, is trans_type and the
    // fourth, 9705, is port. A field added here needs its value at the same place below.
    const QList<int> values{r.dev_id, r.type, r.trans_type, r.port, r.width, r.height, r.sub_width, r.sub_height,
                            r.encode_type, r.fps, r.b_bframe, r.ref_frame, r.b_audio, r.audio_type,
                            int(r.audio_sample_rate), int(r.audio_frame_cnt), r.audio_width, r.audio_mode,
                            r.m_multicast_port, r.s_multicast_port, r.group_id, int(r.sort), r.b_server};
    QCOMPARE(values, (QList<int>{42, 1, 7, 9705, 1920, 1080, 1280, 720, 0, 60, 0, 1, 1, 0, 48000, 480, 1, 1, 1000,
                                 2000, 0, 0, 0}));
    // 10.1.5.7 proposes the same address: the table decides.
    DataSSV_Source_DevInfo other;
    NR::fillEncoderSource(&other, "10.1.5.7", 43, QString());
    QCOMPARE(QByteArray(other.m_multicast_ip), QByteArray("238.250.5.7"));
    QVERIFY(QByteArray(other.id) != QByteArray(r.id));
}

void TstNewSourceRecords::encoderNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    // An empty name and the exact text N/A both fall back to the device address. The match is
    // case-sensitive, so n/a is kept as a real name.
    QTest::newRow("empty") << QString() << "10.0.0.9";
    QTest::newRow("N/A") << "N/A" << "10.0.0.9";
    QTest::newRow("n/a is a name") << "n/a" << "n/a";
    QTest::newRow("chinese") << "大厅编码器" << "大厅编码器";
}

void TstNewSourceRecords::encoderNames()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    DataSSV_Source_DevInfo r;
    NR::fillEncoderSource(&r, "10.0.0.9", 1, name);
    QCOMPARE(fieldText(r.name), stored);
}

void TstNewSourceRecords::duplicates()
{
    QVERIFY(!NR::hasDuplicate({}));
    QVERIFY(!NR::hasDuplicate({1, 2, 3}));
    QVERIFY(NR::hasDuplicate({1, 2, 1}));
    // Zero counts as an ordinary value, so two zeros are a duplicate.
    QVERIFY(NR::hasDuplicate({0, 0}));
}

void TstNewSourceRecords::wallRecords()
{
    DataSSV_Source_DevInfo wall;
    DataSSV_Source_DevInfo matrix;
    NR::makeWallSourceInfo(&wall, QStringLiteral("wall"), 7, QStringLiteral("主屏"));
    // Both records share number 7 and the same name, so only the kind text, which goes into the
    // URL, can keep their ids apart.
    NR::makeWallSourceInfo(&matrix, QStringLiteral("matrix"), 7, QStringLiteral("主屏"));
    QCOMPARE(QByteArray(matrix.media_url), QByteArray("wall:matrix_7/stream=0"));
    QCOMPARE(QByteArray(matrix.sub_media_url), QByteArray("wall:matrix_7/stream=1"));
    QCOMPARE(QByteArray(matrix.id), md5Hex(QStringLiteral("wall:matrix_7/stream=0")).toLatin1());
    QCOMPARE(QByteArray(wall.media_url), QByteArray("wall:wall_7/stream=0"));
    QVERIFY(QByteArray(wall.id) != QByteArray(matrix.id));
    QCOMPARE(fieldText(wall.name), QStringLiteral("主屏"));
    const QList<int> values{wall.dev_id, wall.type, wall.port, wall.width, wall.height, wall.sub_width,
                            wall.sub_height, wall.fps, wall.ref_frame, wall.b_audio, int(wall.audio_sample_rate),
                            int(wall.audio_frame_cnt), wall.audio_width, wall.audio_mode, wall.m_multicast_port};
    // The number 7 appears only in the URL; dev_id stays 0. Port and multicast port are 0 too,
    // matching the empty multicast address checked next.
    QCOMPARE(values, (QList<int>{0, 91, 0, 3840, 2160, 1280, 720, 60, 1, 1, 48000, 480, 1, 1, 0}));
    QCOMPARE(QByteArray(wall.m_multicast_ip), QByteArray());
    // A long name is cut to its field without splitting a character.
    DataSSV_Source_DevInfo longName;
    NR::makeWallSourceInfo(&longName, QStringLiteral("wall"), 1, QString(40, QChar(0x5c4f)));
    // This character takes 3 bytes in UTF-8, so 40 of them need 120 bytes. The 21 that are kept
    // use 63; a 22nd would need 66 and no longer fits.
    QCOMPARE(fieldText(longName.name), QString(21, QChar(0x5c4f)));
}

void TstNewSourceRecords::cameraSource_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("zeroField"); // -1 none
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("storedName");
    QTest::newRow("named") << QByteArray("rtsp://10.2.3.4/live") << QByteArray("door") << -1 << true
                           << QByteArray("door");
    QTest::newRow("unnamed rtsp") << QByteArray("rtsp://10.2.3.4/live") << QByteArray() << -1 << true
                                  << QByteArray("RTSP:10.2.3.4");
    // Without a name, the camera gets its URL scheme in capitals, a colon and its address. The
    // upper-case row below shows that the scheme is recognised in either case.
    QTest::newRow("unnamed rtmp") << QByteArray("rtmp://10.2.3.4/live") << QByteArray() << -1 << true
                                  << QByteArray("RTMP:10.2.3.4");
    QTest::newRow("unnamed RTMP upper") << QByteArray("RTMP://10.2.3.4/live") << QByteArray() << -1 << true
                                        << QByteArray("RTMP:10.2.3.4");
    // In rejected rows storedName is never compared, because the test returns once it has shown
    // that the record is unchanged.
    QTest::newRow("no address") << QByteArray() << QByteArray("x") << -1 << false << QByteArray("x");
    QTest::newRow("zero width") << QByteArray("rtsp://10.2.3.4/a") << QByteArray("x") << 0 << false << QByteArray("x");
    QTest::newRow("zero sub width") << QByteArray("rtsp://10.2.3.4/a") << QByteArray("x") << 2 << false
                                    << QByteArray("x");
    QTest::newRow("zero fps") << QByteArray("rtsp://10.2.3.4/a") << QByteArray("x") << 4 << false << QByteArray("x");
}

void TstNewSourceRecords::cameraSource()
{
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, name);
    QFETCH(int, zeroField);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, storedName);
    DataSSV_Source_DevInfo r;
    std::memset(&r, 0, sizeof r);
    // A camera's own identifier, longer than any stored id may be.
    const QByteArray identifier = "urn:uuid:" + QByteArray(110, 'c');
    copyUtf8Field(r.id, identifier);
    copyUtf8Field(r.media_url, url);
    copyUtf8Field(r.name, name);
    copyUtf8Field(r.ip, QByteArray("10.2.3.4"));
    r.type = 5;
    r.width = 1920;
    r.height = 1080;
    r.sub_width = 640;
    r.sub_height = 360;
    r.fps = 25;
    // Each case zeroes one field of an otherwise valid record, so a rejection can only come from
    // that field. The value -1 reaches the default and leaves the record complete.
    switch (zeroField) {
    case 0: r.width = 0; break;
    case 2: r.sub_width = 0; break;
    case 4: r.fps = 0; break;
    default: break;
    }
    // The copy is taken after the zeroing, so it holds exactly what the call receives.
    const DataSSV_Source_DevInfo before = r;
    QCOMPARE(NR::prepareCameraSource(&r), accepted);
    if (!accepted) {
        // Comparing the whole record by bytes proves that a rejected camera keeps its own id, name
        // and addresses, with nothing half written.
        QCOMPARE(std::memcmp(&r, &before, sizeof r), 0);
        return;
    }
    QCOMPARE(QByteArray(r.name), storedName);
    // On success the camera's own identifier is overwritten by the MD5 hex of its URL, the same
    // rule as for encoders and walls.
    QCOMPARE(QByteArray(r.id), md5Hex(QString::fromLatin1(url)).toLatin1());
    QCOMPARE(QByteArray(r.m_multicast_ip), QByteArray("238.250.3.4"));
    QCOMPARE(QByteArray(r.s_multicast_ip), QByteArray("238.250.3.4"));
    QCOMPARE(r.m_multicast_port, 1000);
    QCOMPARE(r.s_multicast_port, 2000);
}

// The guiless main creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstNewSourceRecords)
#include "tst_newsourcerecords.moc"
