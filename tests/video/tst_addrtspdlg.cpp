#include <QtTest>

#include <cstring>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/hexhelpers.h"
#include "video/addrtspdlg.h"
#include "video/streamprober.h"
#include "tests/support/fakertspserver.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

namespace {
template <std::size_t N> QByteArray text(const char (&field)[N])
{
    return QByteArray(field, int(qstrnlen(field, N)));
}
} // namespace

class TstAddRtspDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void presets();
    void refusals_data();
    void refusals();
    void saves();
    void probes();
    void probeWithoutAnswer();

private:
    QLineEdit *edit(const char *name) const { return m_dialog->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *button(const char *name) const { return m_dialog->findChild<QPushButton *>(QLatin1String(name)); }
    QString status() const { return m_dialog->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(); }

    DataSSV_Source_DevInfo m_record;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<AddRtspDlg> m_dialog;
};

void TstAddRtspDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstAddRtspDlg::init()
{
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    std::memset(&m_record, 0, sizeof m_record);
    m_dialog.reset(new AddRtspDlg(&m_record));
}

void TstAddRtspDlg::cleanup()
{
    m_dialog.reset();
    QCoreApplication::processEvents();
    m_notifier.reset();
}

void TstAddRtspDlg::presets()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("添加rtsp/rtmp"));
    QCOMPARE(int(m_record.type), 5);
    QCOMPARE(QList<int>({m_record.width, m_record.height, m_record.encode_type, m_record.b_bframe, m_record.ref_frame}),
             QList<int>({1920, 1080, 0, 0, 1}));
    QCOMPARE(QList<int>({m_record.b_audio, m_record.audio_type, m_record.audio_width}), QList<int>({1, 0, 1}));
    QCOMPARE(m_record.audio_sample_rate, 48000u);
    QCOMPARE(m_record.audio_frame_cnt, 480u);
    QCOMPARE(edit("widthEdit")->text(), QStringLiteral("1920"));
    QCOMPARE(edit("heightEdit")->text(), QStringLiteral("1080"));
    QCOMPARE(edit("fpsEdit")->text(), QStringLiteral("0"));
    QVERIFY(m_dialog->findChild<QCheckBox *>(QStringLiteral("audioCheck"))->isChecked());
    QCOMPARE(button("probeButton")->text(), QStringLiteral("一键获取"));
    QCOMPARE(button("saveButton")->text(), QStringLiteral("保存"));
}

void TstAddRtspDlg::refusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty main") << "mainUrlEdit" << "" << "主码流不能为空!";
    QTest::newRow("main of 257") << "mainUrlEdit" << "rtsp://10.0.0.5/" + QString(241, 'a') << "主码流的长度超过256!";
    QTest::newRow("main of 128: would be cut") << "mainUrlEdit" << "rtsp://10.0.0.5/" + QString(112, 'a')
                                               << "主码流的长度超过127!";
    QTest::newRow("main without scheme") << "mainUrlEdit" << "10.0.0.5/live"
                                         << "主码流地址不正确,须为rtsp://或rtmp://加主机地址";
    QTest::newRow("main over http") << "mainUrlEdit" << "http://10.0.0.5/live"
                                    << "主码流地址不正确,须为rtsp://或rtmp://加主机地址";
    QTest::newRow("main host out of range") << "mainUrlEdit" << "rtsp://300.1.1.1:70000/x"
                                            << "主码流地址的主机既不是有效的IP地址也不是有效的主机名";
    QTest::newRow("main port out of range") << "mainUrlEdit" << "rtsp://10.0.0.5:70000/x"
                                            << "主码流地址的端口必须是1到65535之间的整数";
    QTest::newRow("main over udp") << "mainUrlEdit" << "udp://127.0.0.1:5000"
                                   << "主码流地址不正确,须为rtsp://或rtmp://加主机地址";
    QTest::newRow("sub port 0") << "subUrlEdit" << "rtmp://10.0.0.5:0/app" << "子码流地址的端口必须是1到65535之间的整数";
    QTest::newRow("sub host with blank") << "subUrlEdit" << "rtsp://my cam/x"
                                         << "子码流地址的主机既不是有效的IP地址也不是有效的主机名";
    QTest::newRow("sub of 128") << "subUrlEdit" << "rtsp://10.0.0.5/" + QString(112, 'a') << "子码流的长度超过127!";
    QTest::newRow("sub as a file") << "subUrlEdit" << "file:///etc/passwd" << "子码流地址不正确,须为rtsp://或rtmp://加主机地址";
    QTest::newRow("name of 64 bytes") << "nameEdit" << QString(22, QChar(0x6444)).left(21) + "x" << "名称不能超过63个字节";
    QTest::newRow("width letters") << "widthEdit" << "19x0" << "主码流宽度必须是0到8192之间的整数";
    QTest::newRow("height negative") << "heightEdit" << "-1" << "主码流高度必须是0到8192之间的整数";
    QTest::newRow("frame rate 61") << "fpsEdit" << "61" << "帧率必须是0到60之间的整数";
    QTest::newRow("sub width too large") << "subWidthEdit" << "9000" << "子码流宽度必须是0到8192之间的整数";
    QTest::newRow("sub height decimal") << "subHeightEdit" << "7.5" << "子码流高度必须是0到8192之间的整数";
}

void TstAddRtspDlg::refusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    edit("mainUrlEdit")->setText(QStringLiteral("rtsp://10.0.0.5/live"));
    edit(field.toLatin1().constData())->setText(value);
    const QByteArray before(reinterpret_cast<const char *>(&m_record), int(sizeof m_record));
    button("saveButton")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&m_record), int(sizeof m_record)), before);
}

void TstAddRtspDlg::saves()
{
    const QString main = QStringLiteral("rtsp://admin:p%40ss@10.0.0.5:8554/live");
    edit("nameEdit")->setText(QStringLiteral("门口"));
    edit("mainUrlEdit")->setText(main);
    edit("subUrlEdit")->setText(QStringLiteral("rtmp://10.0.0.5/sub"));
    edit("widthEdit")->setText(QStringLiteral("3840"));
    edit("heightEdit")->setText(QStringLiteral("2160"));
    edit("fpsEdit")->setText(QString());
    edit("subWidthEdit")->setText(QStringLiteral("640"));
    edit("subHeightEdit")->setText(QStringLiteral("360"));
    m_dialog->findChild<QCheckBox *>(QStringLiteral("audioCheck"))->setChecked(false);
    button("saveButton")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromUtf8(text(m_record.name)), QStringLiteral("门口"));
    QCOMPARE(QString::fromUtf8(text(m_record.media_url)), main);
    QCOMPARE(text(m_record.sub_media_url), QByteArray("rtmp://10.0.0.5/sub"));
    QCOMPARE(text(m_record.ip), QByteArray("10.0.0.5"));
    QCOMPARE(QString::fromLatin1(text(m_record.id)), md5Hex(main));
    QCOMPARE(QList<int>({m_record.width, m_record.height, m_record.fps, m_record.sub_width, m_record.sub_height}),
             QList<int>({3840, 2160, 0, 640, 360}));
    QCOMPARE(int(m_record.b_audio), 0);
    QCOMPARE(int(m_record.type), 5);
}

void TstAddRtspDlg::probes()
{
    FakeRtspServer server(QHostAddress(QStringLiteral("127.0.0.61")), 8554);
    QString why;
    QVERIFY2(server.start(&why), qPrintable(why));
    edit("mainUrlEdit")->setText(server.url(QStringLiteral("main")));
    edit("subUrlEdit")->setText(server.url(QStringLiteral("sub")));
    edit("widthEdit")->setText(QStringLiteral("0"));
    QSignalSpy probed(m_dialog->prober(), &StreamProber::signalProbed);
    button("probeButton")->click();
    // The dialog says that it waits, and keeps answering meanwhile.
    QCOMPARE(status(), QStringLiteral("正在从码流获取分辨率和帧率..."));
    QVERIFY(!button("probeButton")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("已从码流获取分辨率和帧率"), 20000);
    QCOMPARE(probed.size(), 2);
    QCOMPARE(edit("widthEdit")->text(), QStringLiteral("320"));
    QCOMPARE(edit("heightEdit")->text(), QStringLiteral("180"));
    QCOMPARE(edit("subWidthEdit")->text(), QStringLiteral("320"));
    QCOMPARE(edit("subHeightEdit")->text(), QStringLiteral("180"));
    QVERIFY(edit("fpsEdit")->text().toInt() > 0);
    QVERIFY(button("probeButton")->isEnabled());
}

void TstAddRtspDlg::probeWithoutAnswer()
{
    FakeRtspServer silent(QHostAddress(QStringLiteral("127.0.0.62")), 8554);
    QVERIFY(silent.start());
    silent.setSilent(true);
    edit("mainUrlEdit")->setText(silent.url(QStringLiteral("main")));
    edit("widthEdit")->setText(QStringLiteral("1280"));
    button("probeButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("未能从码流获取信息,显示的不是码流的值"), 20000);
    QCOMPARE(edit("widthEdit")->text(), QStringLiteral("1280"));

    // An address the dialog refuses probes nothing.
    edit("mainUrlEdit")->setText(QStringLiteral("file:///dev/zero"));
    button("probeButton")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{"主码流地址不正确,须为rtsp://或rtmp://加主机地址"});
    QVERIFY(button("probeButton")->isEnabled());
}

QTEST_MAIN(TstAddRtspDlg)
#include "tst_addrtspdlg.moc"
