#include <QtTest>

#include <QTemporaryDir>

#include "app/hexhelpers.h"
#include "app/utf8text.h"
#include "sources/cameraworkbookimport.h"
#include "tests/support/workbookfiles.h"

namespace WF = WorkbookFiles;
using Import = CameraWorkbookImport;
using Status = CameraWorkbookImport::Status;

Q_DECLARE_METATYPE(Status)

class TstCameraWorkbookImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void rowsStopAt5000();
    void rules_data();
    void rules();
    void cellIntegers_data();
    void cellIntegers();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TstCameraWorkbookImport::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TstCameraWorkbookImport::roundTrip_data()
{
    QTest::addColumn<bool>("inlineStrings");
    QTest::newRow("shared strings") << false;
    QTest::newRow("inline strings, no dimension") << true;
}

void TstCameraWorkbookImport::roundTrip()
{
    QFETCH(bool, inlineStrings);
    QVariantList second = WF::cameraRow(2);
    second[1] = QString();   // no sub address
    second[4] = 30;          // the cell's frame rate is kept
    second[7] = 1;           // H.265
    second[8] = 0;           // no audio
    second[9] = QVariant();  // no name
    QVariantList third = WF::cameraRow(3);
    third[9] = QStringLiteral("南门摄像机");
    third[4] = 239;
    QVERIFY(WF::write(path("cams.xlsx"), {WF::cameraHeader(), WF::cameraRow(1), second, third}, inlineStrings));
    QString file = path("cams.xlsx");
    if (inlineStrings) {
        WF::Entries entries = WF::entries(file);
        QByteArray xml = WF::entry(entries, QStringLiteral("xl/worksheets/sheet1.xml"));
        const int at = xml.indexOf("<dimension");
        QVERIFY(at > 0);
        xml.remove(at, xml.indexOf("/>", at) + 2 - at);
        WF::setEntry(&entries, QStringLiteral("xl/worksheets/sheet1.xml"), xml);
        file = path("cams-nodim.xlsx");
        QVERIFY(WF::writeZip(file, entries));
    }
    const Import::Result result = Import::importFile(file);
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.records.size(), 3);
    const DataSSV_Source_DevInfo &a = result.records.at(0);
    QCOMPARE(QByteArray(a.media_url), QByteArray("rtsp://10.0.0.2/live1"));
    QCOMPARE(QByteArray(a.sub_media_url), QByteArray("rtsp://10.0.0.2/sub1"));
    QCOMPARE(QByteArray(a.id), md5Hex(QStringLiteral("rtsp://10.0.0.2/live1")).toLatin1());
    QCOMPARE(QByteArray(a.ip), QByteArray("10.0.0.2"));
    QCOMPARE(fieldText(a.name), QStringLiteral("cam1"));
    const QList<int> fields{a.type, a.trans_type, a.width, a.height, a.fps, a.sub_width, a.sub_height, a.encode_type,
                            a.b_bframe, a.ref_frame, a.b_audio, a.audio_type, a.audio_width, a.audio_mode,
                            int(a.audio_frame_cnt), int(a.audio_sample_rate)};
    QCOMPARE(fields, (QList<int>{5, 0, 1920, 1080, 30, 640, 360, 0, 0, 1, 1, 0, 1, 0, 480, 48000}));
    const DataSSV_Source_DevInfo &b = result.records.at(1);
    QCOMPARE(QByteArray(b.sub_media_url), QByteArray());
    QCOMPARE(QByteArray(b.name), QByteArray());
    QCOMPARE((QList<int>{b.fps, b.encode_type, b.ref_frame, b.b_audio}), (QList<int>{30, 1, 2, 0}));
    QCOMPARE(fieldText(result.records.at(2).name), QStringLiteral("南门摄像机"));
    QCOMPARE(int(result.records.at(2).fps), 239);
}

void TstCameraWorkbookImport::rowsStopAt5000()
{
    QList<QVariantList> rows{WF::cameraHeader()};
    for (int n = 1; n <= 6000; ++n)
        rows << WF::cameraRow(n);
    QVERIFY(WF::write(path("big.xlsx"), rows));
    const Import::Result result = Import::importFile(path("big.xlsx"));
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.lastRow, 6001);
    // Rows 2 to 5000: the cameras 1 to 4999.
    QCOMPARE(result.records.size(), 4999);
    QCOMPARE(fieldText(result.records.first().name), QStringLiteral("cam1"));
    QCOMPARE(fieldText(result.records.last().name), QStringLiteral("cam4999"));
}

void TstCameraWorkbookImport::rules_data()
{
    QTest::addColumn<int>("column"); // 1-based cell of row 3 changed
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("errorColumn");
    QTest::addColumn<bool>("notRtsp");
    QTest::newRow("fps 240") << 5 << QVariant(240) << Status::BadCell << 5 << false;
    QTest::newRow("fps 0") << 5 << QVariant(0) << Status::BadCell << 5 << false;
    QTest::newRow("fps 29.5") << 5 << QVariant(29.5) << Status::BadCell << 5 << false;
    QTest::newRow("encoding 2") << 8 << QVariant(2) << Status::BadCell << 8 << false;
    QTest::newRow("audio 2") << 9 << QVariant(2) << Status::BadCell << 9 << false;
    QTest::newRow("width 4096") << 3 << QVariant(4096) << Status::BadCell << 3 << false;
    QTest::newRow("sub height empty") << 7 << QVariant() << Status::BadCell << 7 << false;
    QTest::newRow("width as text") << 3 << QVariant(QStringLiteral("1280")) << Status::Ok << 0 << false;
    QTest::newRow("width as words") << 3 << QVariant(QStringLiteral("wide")) << Status::BadCell << 3 << false;
    QTest::newRow("rtmp main") << 1 << QVariant(QStringLiteral("rtmp://10.9.9.9/live")) << Status::BadCell << 1
                               << true;
    QTest::newRow("no scheme") << 1 << QVariant(QStringLiteral("10.9.9.9/live")) << Status::BadCell << 1 << false;
    QTest::newRow("http") << 1 << QVariant(QStringLiteral("http://10.9.9.9/live")) << Status::BadCell << 1 << false;
    QTest::newRow("main 128 bytes") << 1 << QVariant(QStringLiteral("rtsp://10.9.9.9/") + QString(112, 'a'))
                                    << Status::BadCell << 1 << false;
    QTest::newRow("main 127 bytes") << 1 << QVariant(QStringLiteral("rtsp://10.9.9.9/") + QString(111, 'a'))
                                    << Status::Ok << 0 << false;
    QTest::newRow("host too long") << 1 << QVariant(QStringLiteral("rtsp://camera-at-the-north-door.local/a"))
                                   << Status::BadCell << 1 << false;
    QTest::newRow("main host 300.1.1.1") << 1 << QVariant(QStringLiteral("rtsp://300.1.1.1/live")) << Status::BadCell
                                         << 1 << false;
    QTest::newRow("main port 70000") << 1 << QVariant(QStringLiteral("rtsp://10.9.9.9:70000/live")) << Status::BadCell
                                     << 1 << false;
    QTest::newRow("sub port 70000") << 2 << QVariant(QStringLiteral("rtsp://10.9.9.9:70000/sub")) << Status::BadCell
                                    << 2 << false;
    QTest::newRow("sub as free text") << 2 << QVariant(QStringLiteral("none")) << Status::Ok << 0 << false;
    QTest::newRow("sub 128 bytes") << 2 << QVariant(QString(128, 'a')) << Status::BadCell << 2 << false;
    QTest::newRow("name 64 bytes") << 10 << QVariant(QString(64, 'n')) << Status::BadCell << 10 << false;
    QTest::newRow("name 21 chinese") << 10 << QVariant(QString(21, QChar(0x95e8))) << Status::Ok << 0 << false;
    QTest::newRow("range ends in column 8") << 0 << QVariant() << Status::BadFormat << 0 << false;
}

void TstCameraWorkbookImport::rules()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(Status, status);
    QFETCH(int, errorColumn);
    QFETCH(bool, notRtsp);
    QList<QVariantList> rows{WF::cameraHeader(), WF::cameraRow(1), WF::cameraRow(2), WF::cameraRow(3)};
    if (column > 0) {
        rows[2][column - 1] = value;
    } else {
        for (QVariantList &row : rows)
            row = row.mid(0, 8);
    }
    QVERIFY(WF::write(path("rules.xlsx"), rows));
    const Import::Result result = Import::importFile(path("rules.xlsx"));
    QCOMPARE(result.status, status);
    if (status == Status::BadCell) {
        QCOMPARE(result.row, 3);
        QCOMPARE(result.column, errorColumn);
        QCOMPARE(result.notRtsp, notRtsp);
        // The row before the fault stays.
        QCOMPARE(result.records.size(), 1);
        QCOMPARE(fieldText(result.records.first().name), QStringLiteral("cam1"));
    } else if (status == Status::Ok) {
        QCOMPARE(result.records.size(), 3);
    } else {
        QVERIFY(result.records.isEmpty());
        QCOMPARE(result.lastColumn, 8);
    }
}

void TstCameraWorkbookImport::cellIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("30") << "30" << true << 30;
    QTest::newRow("30.0") << "30.0" << true << 30;
    QTest::newRow("exponent") << "3E+1" << true << 30;
    QTest::newRow("blank around") << " 7 " << true << 7;
    QTest::newRow("fraction") << "2.5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("huge") << "1e300" << false << 0;
    QTest::newRow("nan") << "nan" << false << 0;
    QTest::newRow("inf") << "inf" << false << 0;
}

void TstCameraWorkbookImport::cellIntegers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int got = -1;
    QCOMPARE(Import::cellInteger(text, &got), ok);
    if (ok)
        QCOMPARE(got, value);
}

QTEST_GUILESS_MAIN(TstCameraWorkbookImport)
#include "tst_cameraworkbookimport.moc"
