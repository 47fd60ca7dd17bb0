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
Q_DECLARE_METATYPE(QList<QVariantList>)
Q_DECLARE_METATYPE(WF::FarCell)
Q_DECLARE_METATYPE(QList<WF::FarCell>)

class TstCameraWorkbookImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void limit_data();
    void limit();
    void rowsWithoutValuesAreSkipped_data();
    void rowsWithoutValuesAreSkipped();
    void textColumnsTakeTheShownText_data();
    void textColumnsTakeTheShownText();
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

void TstCameraWorkbookImport::limit_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<int>("blankRowAfter"); // 0: none
    QTest::addColumn<int>("taken");
    QTest::addColumn<int>("leftOut");
    QTest::newRow("exactly the limit, an empty row inside") << 5000 << 2500 << 5000 << 0;
    QTest::newRow("one over") << 5001 << 0 << 5000 << 1;
    QTest::newRow("a thousand over") << 6000 << 0 << 5000 << 1000;
}

void TstCameraWorkbookImport::limit()
{
    QFETCH(int, cameras);
    QFETCH(int, blankRowAfter);
    QFETCH(int, taken);
    QFETCH(int, leftOut);
    QList<QVariantList> rows{WF::cameraHeader()};
    for (int n = 1; n <= cameras; ++n) {
        rows << WF::cameraRow(n);
        if (n == blankRowAfter)
            rows << QVariantList();
    }
    QVERIFY(WF::write(path("big.xlsx"), rows));
    const Import::Result result = Import::importFile(path("big.xlsx"));
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.records.size(), taken);
    QCOMPARE(result.leftOut, leftOut);
    QCOMPARE(fieldText(result.records.first().name), QStringLiteral("cam1"));
    QCOMPARE(fieldText(result.records.last().name), QStringLiteral("cam5000"));
}

void TstCameraWorkbookImport::rowsWithoutValuesAreSkipped_data()
{
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QList<WF::FarCell>>("far");
    QList<QVariantList> ten{WF::cameraHeader()};
    for (int n = 1; n <= 10; ++n)
        ten << WF::cameraRow(n);

    // As a spreadsheet program saves a formatted table of 100 rows that
    // holds 10 cameras: its rows 12 to 101 are formatted cells without
    // values.
    QList<QVariantList> table = ten;
    for (int r = 12; r <= 101; ++r)
        table << QVector<QVariant>(10, WF::blank()).toList();
    QTest::newRow("10 cameras in a formatted table of 100 rows") << table << QList<WF::FarCell>();
    QTest::newRow("a formatted cell at A1048576") << ten << QList<WF::FarCell>{{1048576, 1, WF::blank()}};
    QTest::newRow("a formatted cell at row 101") << ten << QList<WF::FarCell>{{101, 1, WF::blank()}};
    QTest::newRow("a value far right of the list")
        << ten << QList<WF::FarCell>{{40, 30, QVariant(QStringLiteral("note"))}};

    QList<QVariantList> gaps{WF::cameraHeader()};
    for (int n = 1; n <= 10; ++n) {
        gaps << WF::cameraRow(n);
        if (n == 5)
            gaps << QVariantList() << QVector<QVariant>(10, QVariant(QStringLiteral("  "))).toList();
    }
    QTest::newRow("an empty row and a row of blanks between cameras") << gaps << QList<WF::FarCell>();
}

void TstCameraWorkbookImport::rowsWithoutValuesAreSkipped()
{
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QList<WF::FarCell>, far);
    QVERIFY(WF::write(path("gaps.xlsx"), rows, far));
    const Import::Result result = Import::importFile(path("gaps.xlsx"));
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.records.size(), 10);
    QCOMPARE(result.leftOut, 0);
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(fieldText(result.records.at(n - 1).name), QStringLiteral("cam%1").arg(n));
}

void TstCameraWorkbookImport::textColumnsTakeTheShownText_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("date as name") << 10 << WF::date(QDate(2024, 3, 5), QStringLiteral("yyyy-mm-dd")) << "2024-03-05";
    QTest::newRow("date in the month-first format as name")
        << 10 << WF::date(QDate(2024, 3, 5), QStringLiteral("m/d/yy")) << "3/5/24";
    QTest::newRow("chinese date as name")
        << 10 << WF::date(QDate(2024, 3, 5), QStringLiteral("yyyy\"年\"m\"月\"d\"日\"")) << "2024年3月5日";
    QTest::newRow("number as name") << 10 << QVariant(12345) << "12345";
    QTest::newRow("fraction as name") << 10 << QVariant(0.1) << "0.1";
    QTest::newRow("formatted number as name") << 10 << WF::formatted(7, QStringLiteral("000")) << "007";
    QTest::newRow("number as sub address") << 2 << QVariant(554) << "554";
    QTest::newRow("leading blank in the main address") << 1 << QVariant(QStringLiteral(" rtsp://10.0.0.3/live2"))
                                                       << "rtsp://10.0.0.3/live2";
    QTest::newRow("blanks around the sub address") << 2 << QVariant(QStringLiteral("\trtsp://10.0.0.3/sub2  "))
                                                   << "rtsp://10.0.0.3/sub2";
}

void TstCameraWorkbookImport::textColumnsTakeTheShownText()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QList<QVariantList> rows{WF::cameraHeader(), WF::cameraRow(1), WF::cameraRow(2)};
    rows[2][column - 1] = value;
    QVERIFY(WF::write(path("text.xlsx"), rows));
    const Import::Result result = Import::importFile(path("text.xlsx"));
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.records.size(), 2);
    const DataSSV_Source_DevInfo &r = result.records.at(1);
    const QString got = column == 1 ? fieldText(r.media_url) : column == 2 ? fieldText(r.sub_media_url)
                                                                           : fieldText(r.name);
    QCOMPARE(got, text);
    if (column == 1)
        QCOMPARE(QByteArray(r.id), md5Hex(text).toLatin1());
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
