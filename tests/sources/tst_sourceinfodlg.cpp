#include <QtTest>

#include <QFormLayout>
#include <QLabel>

#include "sources/sourceinfodlg.h"
#include "tests/support/testdatabase.h"

namespace {
const char *const kValues[] = {
    "nameLabel_2",     "ipLabel_2",      "widthLabel_2",        "heightLabel_2",
    "fpsLabel_2",      "substreamWidthLabel_2", "substreamHeightLabel_2", "urlLabel_2",
    "suburlLabel_2",   "rtspLabel_0_1",  "rtspLabel_1_1",       "rtspLabel_2_1",
    "mainCastLabel_2", "subCastLabel_2", "mainCastTranLabel_2", "subCastTranLabel_2",
};
const char *const kCaptions[] = {
    "nameLabel_1",     "ipLabel_1",     "widthLabel_1",        "heightLabel_1",
    "fpsLabel_1",      "substreamWidthLabel_1", "substreamHeightLabel_1", "urlLabel_1",
    "suburlLabel_1",   "rtspLabel_0",   "rtspLabel_1",         "rtspLabel_2",
    "mainCastlabel_1", "subCastLabel_1", "mainCastTranLabel_1", "subCastTranLabel_1",
};
} // namespace

class TstSourceInfoDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void form();
    void rows_data();
    void rows();

private:
    QLabel *label(const char *name) const { return m_dialog->findChild<QLabel *>(QLatin1String(name)); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<SourceInfoDlg> m_dialog;
};

void TstSourceInfoDlg::init()
{
    m_dialog.reset();
    m_db.reset();
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(
        "INSERT INTO dp_source (id, name, type, ip, m_multicast_ip, media_url, sub_media_url, width, height,"
        " sub_width, sub_height, fps) VALUES"
        " ('enc', 'Lobby', 1, '192.168.1.20', '238.0.1.7', '192.168.1.20:9705/channel=0/stream=0',"
        "  '192.168.1.20:9705/channel=0/stream=1', 1920, 1080, 1280, 720, 60),"
        " ('cam', 'Door', 5, '10.0.0.9', '238.250.0.9', 'rtsp://admin:secret@10.0.0.9:554/main',"
        "  'rtsp://admin:secret@10.0.0.9:554/sub', 2560, 1440, 640, 360, 25),"
        " ('bare', 'Wall', 91, '', '', 'wall:1_2/stream=0', 'wall:1_2/stream=1', 0, 0, 0, 0, 0)"));
    m_dialog.reset(new SourceInfoDlg);
}

void TstSourceInfoDlg::form()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("信号属性"));
    QCOMPARE(m_dialog->size(), QSize(821, 490));
    const QStringList captions{"名称",         "IP",           "宽度",           "高度",
                               "帧率",         "子码流宽度",   "子码流高度",     "主码流URL",
                               "子码流URL",    "rtsp主码流地址", "rtsp子码流地址", "rtsp预览流地址",
                               "主码流组播地址", "子码流组播地址", "转发主码流组播地址", "转发子码流组播地址"};
    auto *form = m_dialog->findChild<QFormLayout *>();
    QVERIFY(form);
    QCOMPARE(form->rowCount(), 16);
    for (int row = 0; row < 16; ++row) {
        QCOMPARE(form->itemAt(row, QFormLayout::LabelRole)->widget(), label(kCaptions[row]));
        QCOMPARE(form->itemAt(row, QFormLayout::FieldRole)->widget(), label(kValues[row]));
        QCOMPARE(label(kCaptions[row])->text(), captions.at(row));
        const bool selectable = QList<int>{0, 1, 2, 3, 5, 6, 7, 8}.contains(row);
        QCOMPARE(bool(label(kValues[row])->textInteractionFlags() & Qt::TextSelectableByMouse), selectable);
    }
}

void TstSourceInfoDlg::rows_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("rtspShown");
    QTest::newRow("encoder")
        << QByteArray("enc")
        << QStringList{"Lobby",
                       "192.168.1.20",
                       "1920",
                       "1080",
                       "60",
                       "1280",
                       "720",
                       "192.168.1.20:9705/channel=0/stream=0",
                       "192.168.1.20:9705/channel=0/stream=1",
                       "rtsp://192.168.1.20:8554/ch0/0",
                       "rtsp://192.168.1.20:8554/ch0/1",
                       "rtsp://192.168.1.20:8554/ch0/2",
                       "239.230.1.7:1000",
                       "239.240.1.7:2000",
                       "238.0.1.7:1000",
                       "238.0.1.7:2000"}
        << true;
    QTest::newRow("camera: no RTSP rows, no encoder multicast, passwords hidden")
        << QByteArray("cam")
        << QStringList{"Door", "10.0.0.9", "2560", "1440", "25", "640", "360",
                       "rtsp://admin:***@10.0.0.9:554/main", "rtsp://admin:***@10.0.0.9:554/sub",
                       "", "", "", "", "", "238.250.0.9:1000", "238.250.0.9:2000"}
        << false;
    QTest::newRow("no multicast address")
        << QByteArray("bare")
        << QStringList{"Wall", "", "0", "0", "0", "0", "0", "wall:1_2/stream=0", "wall:1_2/stream=1",
                       "", "", "", "", "", ":1000", ":2000"}
        << false;
    QTest::newRow("unknown id") << QByteArray("nothing") << QStringList(QVector<QString>(16).toList()) << true;
}

void TstSourceInfoDlg::rows()
{
    QFETCH(QByteArray, id);
    QFETCH(QStringList, values);
    QFETCH(bool, rtspShown);
    m_dialog->show();
    m_dialog->loadSourceInfo(id.constData());
    for (int row = 0; row < 16; ++row) {
        QCOMPARE(label(kValues[row])->text(), values.at(row));
        const bool shown = (row >= 9 && row <= 11) ? rtspShown : true;
        QCOMPARE(label(kValues[row])->isVisible(), shown);
        QCOMPARE(label(kCaptions[row])->isVisible(), shown);
    }
}

QTEST_MAIN(TstSourceInfoDlg)
#include "tst_sourceinfodlg.moc"
