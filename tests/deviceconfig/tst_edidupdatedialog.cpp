/*
 * Drives EdidUpdateDialog through its own buttons and checks both ends: the bytes that arrive on
 * UDP port 6004 of loopback addresses, and the message boxes caught by a RecordingNotifier. init()
 * gives each test, and each data row, a new work folder and notifier, so texts() holds only that
 * run's messages. File tests go through load(), which queues the chooser's answer and then clicks;
 * sending tests bind a DeviceSocket before they click, because a datagram to an unbound port is
 * lost. The tool tests put a path into config.ini in the work folder.
 */
#include <QtTest>

#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QUdpSocket>

#include "deviceconfig/edidcontroller.h"
#include "deviceconfig/edidupdatedialog.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"
#include "tests/support/testworkdir.h"

namespace {
// A device's port 6004 on 127.0.0.N.
class DeviceSocket
{
public:
    explicit DeviceSocket(int n)
    {
        // Each device has its own loopback address, so several sockets can hold port 6004 at once.
        // The result is kept so that a test can tell a taken port from a datagram that never came.
        m_ok = m_socket.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(n)), 6004);
    }
    bool isBound() const { return m_ok; }
    // Returns everything received since the bind, not just what is new: each call moves the
    // waiting datagrams into m_got first. QTRY_COMPARE can therefore call it again and again, and
    // a surplus datagram shows as a longer list.
    QList<QByteArray> datagrams()
    {
        while (m_socket.hasPendingDatagrams())
            m_got << m_socket.receiveDatagram().data();
        return m_got;
    }

private:
    QUdpSocket m_socket;
    QList<QByteArray> m_got;
    bool m_ok = false;
};

// Makes test contents of the wanted size: the fixed 8-byte EDID header, then (i * 5) & 0xFF. Byte
// 8 is 40 (28 hex) and byte 9 is 45 (2D hex), which loadShowsSpacedHex() expects right after the
// header.
QByteArray edidBytes(int size)
{
    QByteArray b(size, '\0');
    // The casts are needed: 0xFF does not fit a signed char, and braces reject such a narrowing.
    const char head[] = {0x00, char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0x00};
    for (int i = 0; i < size; ++i)
        b[i] = i < 8 ? head[i] : char((i * 5) & 0xFF);
    return b;
}

const QStringList kThree = {"127.0.0.1", "127.0.0.2", "127.0.0.3"};
} // namespace

class TstEdidUpdateDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void loadShowsSpacedHex();
    void refusedFiles_data();
    void refusedFiles();
    void applySendsOneFramePerDevice();
    void applyRefusesBadText_data();
    void applyRefusesBadText();
    void restoreSendsAndCloses();
    void toolFromTheSetting_data();
    void toolFromTheSetting();
    void relativeToolPathCountsFromTheProgram();

private:
    void load(EdidUpdateDialog &dlg, const QString &path);
    QPushButton *button(EdidUpdateDialog &dlg, const char *name);

    std::unique_ptr<TestWorkDir> m_work;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstEdidUpdateDialog::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstEdidUpdateDialog::init()
{
    m_work = std::make_unique<TestWorkDir>();
    m_notifier = std::make_unique<RecordingNotifier>();
    m_notifier->install();
}

void TstEdidUpdateDialog::cleanup()
{
    m_notifier.reset();
    m_work.reset();
}

QPushButton *TstEdidUpdateDialog::button(EdidUpdateDialog &dlg, const char *name)
{
    return dlg.findChild<QPushButton *>(QString::fromLatin1(name));
}

void TstEdidUpdateDialog::load(EdidUpdateDialog &dlg, const QString &path)
{
    // The answer must be there before the click, since the dialog asks for its file while click()
    // runs. An empty path plays a cancelled chooser.
    m_notifier->answerNextFile(path);
    button(dlg, "pushButton")->click();
}

void TstEdidUpdateDialog::form()
{
    EdidUpdateDialog dlg(kThree);
    QCOMPARE(dlg.windowTitle(), QString("EDID设置"));
    QCOMPARE(dlg.ipList(), kThree);
    QVERIFY(dlg.findChild<QPlainTextEdit *>("plainTextEdit")->isReadOnly());
    QCOMPARE(dlg.findChild<QLabel *>("label")->text(), QString("edid"));
    const QStringList captions = {button(dlg, "pushButton_5")->text(), button(dlg, "pushButton")->text(),
                                  button(dlg, "pushButton_2")->text(), button(dlg, "pushButton_3")->text(),
                                  button(dlg, "pushButton_4")->text()};
    QCOMPARE(captions, QStringList({"EDID工具", "打开文件", "清空内容", "应用", "恢复默认EDID"}));
}

void TstEdidUpdateDialog::loadShowsSpacedHex()
{
    EdidUpdateDialog dlg;
    m_work->writeFile("monitor.bin", edidBytes(256));
    load(dlg, m_work->filePath("monitor.bin"));
    QCOMPARE(m_notifier->fileRequests.size(), 1);
    QCOMPARE(m_notifier->fileRequests.first().caption, QString("打开EDID文件"));
    QCOMPARE(m_notifier->fileRequests.first().dir, QDir::homePath());
    const QString text = dlg.edidText();
    QVERIFY(text.startsWith("00 FF FF FF FF FF FF 00 28 2D"));
    // Two digits and a blank for each byte, with no blank after the last: 256 * 3 - 1 = 767
    // characters.
    QCOMPARE(text.size(), 256 * 3 - 1);
    QVERIFY(!text.endsWith(' '));

    button(dlg, "pushButton_2")->click();
    QCOMPARE(dlg.edidText(), QString());
    load(dlg, QString()); // cancelled: nothing changes, nothing said
    QCOMPARE(dlg.edidText(), QString());
    // Messages may come through the event loop, so pending events run before the list is checked
    // for being empty.
    QCoreApplication::processEvents();
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstEdidUpdateDialog::refusedFiles_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("255 bytes") << 255 << "非法的EDID文件";
    QTest::newRow("257 bytes") << 257 << "非法的EDID文件";
    // -1 means that bad.bin is not written at all; the other sizes miss 256 by one on either side.
    QTest::newRow("missing file") << -1 << "打开文件失败";
}

void TstEdidUpdateDialog::refusedFiles()
{
    QFETCH(int, size);
    QFETCH(QString, message);
    EdidUpdateDialog dlg;
    // A good file goes in first, so that the text a refused file must leave alone is not empty.
    m_work->writeFile("good.bin", edidBytes(256));
    load(dlg, m_work->filePath("good.bin"));
    const QString before = dlg.edidText();
    if (size >= 0)
        m_work->writeFile("bad.bin", edidBytes(size));
    load(dlg, m_work->filePath("bad.bin"));
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    QCOMPARE(m_notifier->boxes.first().title, QString("提示"));
    QCOMPARE(dlg.edidText(), before);
}

void TstEdidUpdateDialog::applySendsOneFramePerDevice()
{
    DeviceSocket d1(1), d2(2), d3(3);
    QVERIFY(d1.isBound() && d2.isBound() && d3.isBound());
    EdidUpdateDialog dlg(kThree);
    QSignalSpy finished(&dlg, &QDialog::finished);
    m_work->writeFile("monitor.bin", edidBytes(256));
    load(dlg, m_work->filePath("monitor.bin"));
    button(dlg, "pushButton_3")->click();

    // Five leading bytes, the 256 bytes of the file and a closing 5F make 262 bytes: the spaced
    // hex text has been turned back into raw bytes.
    QByteArray frame = QByteArray::fromHex("f503170001") + edidBytes(256) + QByteArray(1, 0x5F);
    QTRY_COMPARE(d1.datagrams(), QList<QByteArray>{frame});
    QTRY_COMPARE(d2.datagrams(), QList<QByteArray>{frame});
    QTRY_COMPARE(d3.datagrams(), QList<QByteArray>{frame});
    // One message for all three devices, not one each.
    QTRY_COMPARE(m_notifier->texts(), QStringList{"设置EDID成功!"});
    QCOMPARE(finished.size(), 0); // stays open
}

void TstEdidUpdateDialog::applyRefusesBadText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << "EDID不能为空!";
    QTest::newRow("too short") << "00 FF 11" << "EDID长度必须等于256";
}

void TstEdidUpdateDialog::applyRefusesBadText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    DeviceSocket d1(1);
    EdidUpdateDialog dlg(QStringList{"127.0.0.1"});
    // Read-only stops the user, not setPlainText(), so the test can put in text that no file would
    // give.
    dlg.findChild<QPlainTextEdit *>("plainTextEdit")->setPlainText(text);
    button(dlg, "pushButton_3")->click();
    QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    // A datagram sent would be here by the time the box is.
    QVERIFY(d1.datagrams().isEmpty());
}

void TstEdidUpdateDialog::restoreSendsAndCloses()
{
    DeviceSocket d1(1), d2(2);
    EdidUpdateDialog dlg(QStringList{"127.0.0.1", "127.0.0.2"});
    QSignalSpy finished(&dlg, &QDialog::finished);
    dlg.show();
    button(dlg, "pushButton_4")->click();
    // The dialog is already closed when click() returns, so this needs no wait; the datagrams and
    // the message are awaited after it.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    // Same first two and last bytes as the EDID frame, but 18 as third byte and no contents.
    const QByteArray restore = QByteArray::fromHex("f50318005f");
    QTRY_COMPARE(d1.datagrams(), QList<QByteArray>{restore});
    QTRY_COMPARE(d2.datagrams(), QList<QByteArray>{restore});
    QTRY_COMPARE(m_notifier->texts(), QStringList{"恢复默认EDID成功"});
}

void TstEdidUpdateDialog::toolFromTheSetting_data()
{
    QTest::addColumn<QString>("setting"); // "<tool>" stands for the script written
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("message");
    QTest::newRow("not set") << QString() << false << "未设置EDID工具, 请在config.ini的/edid/tool_path中填写工具路径";
    QTest::newRow("missing") << "/nowhere/edidgen" << false << "找不到EDID工具: /nowhere/edidgen";
    // The setting is taken whole as one path, so the blanks and the semicolon come back in the
    // message.
    QTest::newRow("shell text is just a missing path") << "/bin/true; touch pwned" << false
                                                       << "找不到EDID工具: /bin/true; touch pwned";
    QTest::newRow("a folder with blanks and a semicolon") << "<tool>" << true << QString();
}

void TstEdidUpdateDialog::toolFromTheSetting()
{
    QFETCH(QString, setting);
    QFETCH(bool, starts);
    QFETCH(QString, message);
    QString value = setting;
    const QString toolDir = m_work->filePath("my tools;x");
    if (setting == "<tool>") {
        QDir().mkpath(toolDir);
        // Writes where it runs, so the test sees it started in its own folder.
        m_work->writeFile("my tools;x/edidgen", "#!/bin/sh\npwd > started.txt\n");
        QFile::setPermissions(toolDir + "/edidgen", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        value = toolDir + "/edidgen";
    }
    if (!value.isEmpty()) {
        // The inner block ends the QSettings object, whose destructor writes the value out before
        // the dialog is used.
        QSettings ini(m_work->filePath("config.ini"), QSettings::IniFormat);
        ini.setValue("edid/tool_path", value);
    }
    EdidUpdateDialog dlg;
    button(dlg, "pushButton_5")->click();
    if (starts) {
        QTRY_VERIFY(QFile::exists(toolDir + "/started.txt"));
        // The shell creates started.txt before pwd writes into it, so the contents are awaited as
        // well as the file.
        QTRY_COMPARE(m_work->readFile("my tools;x/started.txt").trimmed(), QFile::encodeName(toolDir));
        QVERIFY(!QFile::exists(m_work->filePath("pwned")));
        QCoreApplication::processEvents();
        QVERIFY(m_notifier->boxes.isEmpty());
    } else {
        QTRY_COMPARE(m_notifier->texts(), QStringList{message});
    }
}

void TstEdidUpdateDialog::relativeToolPathCountsFromTheProgram()
{
    QSettings ini(m_work->filePath("config.ini"), QSettings::IniFormat);
    ini.setValue("edid/tool_path", "tools/edidgen");
    // ini lives until the end of the test, so the value is written out here rather than by its
    // destructor.
    ini.sync();
    QCOMPARE(EdidController::toolPath(), QCoreApplication::applicationDirPath() + "/tools/edidgen");
    // The script in the work folder is real and executable, so Missing below means that the search
    // went elsewhere.
    m_work->writeFile("tools/edidgen", "#!/bin/sh\n");
    QFile::setPermissions(m_work->filePath("tools/edidgen"), QFile::ReadOwner | QFile::ExeOwner);
    // The working folder's copy is never the one started.
    QString program;
    QCOMPARE(EdidController::startEdidTool(&program), EdidController::ToolResult::Missing);
    QCOMPARE(program, QCoreApplication::applicationDirPath() + "/tools/edidgen");
}

QTEST_MAIN(TstEdidUpdateDialog)
#include "tst_edidupdatedialog.moc"
