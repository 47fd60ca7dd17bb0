/*
 * Checks ChangeHsIotDlg from the outside: three fake devices on loopback addresses record the
 * bytes it sends, and the tests compare these, the fields, the message boxes and the log with what
 * is expected. Most tests begin with open(), which hands over the three addresses, waits for the
 * read request at the first device and notes where it came from. deliver() answers to that place,
 * so it needs open() first. sentToAll() then shows what an apply or a restore sent, without the
 * read, which open() has already removed.
 */
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/replywaitlabel.h"
#include "db/uidata.h"
#include "deviceconfig/changehsiotdlg.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

namespace {
// The fakes share this port and differ only in their address.
const quint16 kPort = 6701;
// Compared as whole byte strings with what a device received, so key order and spacing count, not
// just the JSON content.
const QByteArray kRead = R"({"cmd":"getMqtt","msgType":0})";
const QByteArray kReset = R"({"cmd":"resetMqtt","msgType":0})";
} // namespace

// QtTest runs init() and cleanup() around each data row, so a row never sees the dialog, devices
// or log of another. The marker count and the UIData setting do carry over.
class TstChangeHsIotDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openingReadsTheFirstDeviceOnly();
    void applySendsTheTickedFieldsToAll_data();
    void applySendsTheTickedFieldsToAll();
    void refusedApplies_data();
    void refusedApplies();
    void restoreDefaultsGoesToAllAndStaysOpen();
    void replies_data();
    void replies();
    void tickBoxesEnableTheirFields();
    void portTextIsCutTo20Characters();
    void productSecretIsHiddenAndNeverLogged();
    void waitsAndSaysWhenTheDeviceIsSilent();

private:
    QLineEdit *edit(const char *name) { return m_dlg->findChild<QLineEdit *>(name); }
    QCheckBox *box(const char *name) { return m_dlg->findChild<QCheckBox *>(name); }
    void open();
    void fill(const QString &host, const QString &port, const QString &id, const QString &secret);
    // Sends `reply` from `from` to the dialog; returns once it has been read
    // or dropped.
    void deliver(FakeJsonDevice *from, const QByteArray &reply);
    // Joins the texts device by device in m_devices order, not in order of arrival, so it can't
    // show which device was served first.
    QList<QByteArray> sentToAll() const;

    // Index 0 is the device the dialog reads from; 1 and 2 only get what goes to all.
    QList<FakeJsonDevice *> m_devices;
    QHostAddress m_dialogAddress;
    quint16 m_dialogPort = 0;
    // Never reset, so each marker text is new. As it counts up, a wait for "marker12" can't be met
    // by an earlier "marker1" in the log.
    int m_markers = 0;
    LogCapture *m_log = nullptr;
    RecordingNotifier *m_notifier = nullptr;
    ChangeHsIotDlg *m_dlg = nullptr;
};

void TstChangeHsIotDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    // Set once for the whole run, as no test here changes it.
    UIData::getInstance()->m_vlanMode = 0;
}

void TstChangeHsIotDlg::init()
{
    // Separate loopback addresses let three devices listen on the same port of one machine, and
    // let the dialog tell them apart by sender.
    for (const char *ip : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        auto *d = new FakeJsonDevice(QHostAddress(QString::fromLatin1(ip)), kPort, this);
        QVERIFY(d->start());
        m_devices << d;
    }
    // Both recorders exist before the dialog and are deleted after it, so nothing it logs or
    // reports, even while being built or destroyed, falls outside them.
    m_log = new LogCapture;
    m_notifier = new RecordingNotifier(this);
    m_notifier->install();
    m_dlg = new ChangeHsIotDlg;
}

void TstChangeHsIotDlg::cleanup()
{
    delete m_dlg;
    delete m_notifier;
    delete m_log;
    qDeleteAll(m_devices);
    m_devices.clear();
}

void TstChangeHsIotDlg::open()
{
    m_dlg->setIpList({m_devices[0]->ip(), m_devices[1]->ip(), m_devices[2]->ip()});
    QTRY_COMPARE(m_devices[0]->count(), 1);
    m_dialogAddress = m_devices[0]->lastSender();
    m_dialogPort = m_devices[0]->lastSenderPort();
    // Drops the read request, so that sentToAll() and count() start from zero for the test itself.
    m_devices[0]->clear();
}

void TstChangeHsIotDlg::fill(const QString &host, const QString &port, const QString &id, const QString &secret)
{
    // The fields are, in this order, host, port, product ID and product secret; checkBox1 to
    // checkBox4 belong to them in the same order.
    edit("lineEdit")->setText(host);
    edit("lineEdit_2")->setText(port);
    edit("lineEdit_3")->setText(id);
    edit("lineEdit_4")->setText(secret);
}

void TstChangeHsIotDlg::deliver(FakeJsonDevice *from, const QByteArray &reply)
{
    QVERIFY(from->sendTo(reply, m_dialogAddress, m_dialogPort));
    // The dialog logs every object it reads: a marker from the asked device,
    // sent afterwards, shows that the reply has been dealt with.
    const QString marker = QStringLiteral("marker%1").arg(++m_markers);
    // The marker has to come from device 0, because a message from a device that was not asked is
    // dropped and its marker would never reach the log.
    QVERIFY(m_devices[0]->sendTo(QStringLiteral(R"({"cmd":"%1"})").arg(marker).toUtf8(), m_dialogAddress,
                                 m_dialogPort));
    QTRY_VERIFY(m_log->lines().join('\n').contains(marker));
}

QList<QByteArray> TstChangeHsIotDlg::sentToAll() const
{
    QList<QByteArray> out;
    for (FakeJsonDevice *d : m_devices)
        out << d->texts();
    return out;
}

void TstChangeHsIotDlg::openingReadsTheFirstDeviceOnly()
{
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("IOT设置"));
    for (const char *name : {"checkBox1", "checkBox2", "checkBox3", "checkBox4"})
        QVERIFY2(box(name)->isChecked(), name);
    QVERIFY(!edit("lineEdit")->testAttribute(Qt::WA_InputMethodEnabled));
    // open() can't be used here: it clears the very request that the next line compares.
    m_dlg->setIpList({m_devices[0]->ip(), m_devices[1]->ip(), m_devices[2]->ip()});
    QTRY_COMPARE(m_devices[0]->texts(), QList<QByteArray> {kRead});
    // Restore goes to all three; by the time the last has it, a read to the
    // others would have arrived too.
    m_dlg->onDefaultBtnClicked();
    QTRY_COMPARE(m_devices[2]->count(), 1);
    // The comparison is with the complete list, so a read request to this device would fail it as
    // an extra entry.
    QCOMPARE(m_devices[1]->texts(), QList<QByteArray> {kReset});
    QCOMPARE(m_devices[2]->texts(), QList<QByteArray> {kReset});
}

void TstChangeHsIotDlg::applySendsTheTickedFieldsToAll_data()
{
    QTest::addColumn<QString>("ticked"); // tick boxes 1 to 4 as digits
    // Host, port, product ID and product secret, as fill() takes them.
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QByteArray>("expected");
    // The host is empty but unticked, so it is neither checked nor sent. The port text "1883" goes
    // out as a JSON number.
    QTest::newRow("only the port") << "2" << QStringList {"", "1883", "", ""}
                                   << QByteArray(R"({"cmd":"setMqtt","data":{"mqttPort":1883},"msgType":0})");
    QTest::newRow("everything, trimmed")
        << "1234" << QStringList {"  broker.lan ", " 8883 ", " p1 ", " s3cr3t "}
        << QByteArray(R"({"cmd":"setMqtt","data":{"mqttHost":"broker.lan","mqttPort":8883,)"
                      R"("productId":"p1","productSecret":"s3cr3t"},"msgType":0})");
    // The port "x" would be refused if it were ticked; unticked, it must not stop the other
    // fields.
    QTest::newRow("only the product fields") << "34" << QStringList {"", "x", "p2", "k2"}
                                             << QByteArray(R"({"cmd":"setMqtt","data":{"productId":"p2",)"
                                                           R"("productSecret":"k2"},"msgType":0})");
}

void TstChangeHsIotDlg::applySendsTheTickedFieldsToAll()
{
    QFETCH(QString, ticked);
    QFETCH(QStringList, values);
    QFETCH(QByteArray, expected);
    open();
    fill(values[0], values[1], values[2], values[3]);
    box("checkBox1")->setChecked(ticked.contains('1'));
    box("checkBox2")->setChecked(ticked.contains('2'));
    box("checkBox3")->setChecked(ticked.contains('3'));
    box("checkBox4")->setChecked(ticked.contains('4'));
    QTest::mouseClick(m_dlg->findChild<QPushButton *>("pushButton_3"), Qt::LeftButton);
    // Waits for the number of messages first; the comparison after it then names the entry that
    // differs.
    QTRY_COMPARE(sentToAll().size(), 3);
    QCOMPARE(sentToAll(), (QList<QByteArray> {expected, expected, expected}));
    // The dialog accepts as soon as it has sent, since this test delivers no reply.
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstChangeHsIotDlg::refusedApplies_data()
{
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing ticked") << "" << "h" << "1883" << "请先选择需要修改的参数";
    // The port is valid here, so only the host can cause the message: three blanks are trimmed to
    // nothing.
    QTest::newRow("host of blanks") << "12" << "   " << "1883" << "ip地址错误";
    QTest::newRow("port not a number") << "2" << "" << "abc" << "端口错误";
    QTest::newRow("port 0") << "2" << "" << "0" << "端口错误";
    // With the row for 0 this fixes both ends of the port range: 1 to 65535 is allowed, 65536 is
    // the first value above it.
    QTest::newRow("port above 65535") << "2" << "" << "65536" << "端口错误";
}

void TstChangeHsIotDlg::refusedApplies()
{
    QFETCH(QString, ticked);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, message);
    open();
    fill(host, port, "p", "s");
    for (int i = 1; i <= 4; ++i)
        box(qPrintable(QStringLiteral("checkBox%1").arg(i)))->setChecked(ticked.contains(QString::number(i)));
    m_dlg->onSubmitBtnClicked();
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes[0].title, QString("错误"));
    QCOMPARE(m_notifier->boxes[0].text, message);
    // Rejected is also the result a QDialog starts with, so this shows that the apply did not
    // accept, not that the dialog was closed.
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    // Anything sent would arrive before the restore command.
    m_dlg->onDefaultBtnClicked();
    QTRY_COMPARE(sentToAll(), (QList<QByteArray> {kReset, kReset, kReset}));
}

void TstChangeHsIotDlg::restoreDefaultsGoesToAllAndStaysOpen()
{
    open();
    // The dialog must be on screen, or the later isVisible() check could not show that it stays
    // open.
    m_dlg->show();
    fill("h", "1", "p", "s");
    QTest::mouseClick(m_dlg->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QTRY_COMPARE(sentToAll(), (QList<QByteArray> {kReset, kReset, kReset}));
    QVERIFY(m_dlg->isVisible());
    // The restore leaves the fields alone: the host typed before it is still there.
    QCOMPARE(edit("lineEdit")->text(), QString("h"));
    QTest::mouseClick(m_dlg->findChild<QPushButton *>("pushButton_4"), Qt::LeftButton);
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
}

void TstChangeHsIotDlg::replies_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("fields"); // host, port, secret after the reply
    // The same values that replies() fills in beforehand, so a row ending in `before` means that
    // the reply changed nothing.
    const QStringList before {"old", "1", "oldsecret"};
    // A reply replaces the fields instead of merging into them: the missing port turns the old "1"
    // into 1883, and the missing secret empties "oldsecret".
    QTest::newRow("only the host: port 1883, product fields emptied")
        << 0 << QByteArray(R"({"cmd":"getMqtt","code":0,"data":{"mqttHost":"b.lan"}})")
        << QStringList {"b.lan", "1883", ""};
    QTest::newRow("all four") << 0
                              << QByteArray(R"({"cmd":"getMqtt","code":0,"data":{"mqttHost":"h","mqttPort":1884,)"
                                            R"("productSecret":"k"}})")
                              << QStringList {"h", "1884", "k"};
    QTest::newRow("missing code counts as 0") << 0 << QByteArray(R"({"cmd":"getMqtt","data":{"mqttHost":"h"}})")
                                              << QStringList {"h", "1883", ""};
    QTest::newRow("code 1") << 0 << QByteArray(R"({"cmd":"getMqtt","code":1,"data":{"mqttHost":"h"}})") << before;
    QTest::newRow("data not an object") << 0 << QByteArray(R"({"cmd":"getMqtt","code":0,"data":[1]})") << before;
    QTest::newRow("other cmd") << 0 << QByteArray(R"({"cmd":"setMqtt","code":0,"data":{"mqttHost":"h"}})")
                               << before;
    // The leading blank still makes valid JSON, but the dialog only takes a message that starts
    // with the brace itself.
    QTest::newRow("first byte not a brace") << 0
                                            << QByteArray(R"( {"cmd":"getMqtt","code":0,"data":{"mqttHost":"h"}})")
                                            << before;
    QTest::newRow("from a device that was not asked")
        << 1 << QByteArray(R"({"cmd":"getMqtt","code":0,"data":{"mqttHost":"h"}})") << before;
}

void TstChangeHsIotDlg::replies()
{
    QFETCH(int, from);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, fields);
    open();
    // These differ from the values an accepted reply gives for missing keys, so "left alone" and
    // "reset" can be told apart.
    fill("old", "1", "oldid", "oldsecret");
    deliver(m_devices[from], reply);
    QCOMPARE(edit("lineEdit")->text(), fields[0]);
    QCOMPARE(edit("lineEdit_2")->text(), fields[1]);
    QCOMPARE(edit("lineEdit_4")->text(), fields[2]);
}

void TstChangeHsIotDlg::tickBoxesEnableTheirFields()
{
    const QList<QPair<const char *, const char *>> pairs {
        {"checkBox1", "lineEdit"}, {"checkBox2", "lineEdit_2"}, {"checkBox3", "lineEdit_3"}, {"checkBox4", "lineEdit_4"}};
    for (const auto &p : pairs) {
        QVERIFY(edit(p.second)->isEnabled());
        box(p.first)->setChecked(false);
        QVERIFY2(!edit(p.second)->isEnabled(), p.second);
        for (const auto &other : pairs) {
            if (other != p)
                QVERIFY(edit(other.second)->isEnabled());
        }
        // Ticked again so that the next pair starts with all four fields enabled, which the inner
        // loop relies on.
        box(p.first)->setChecked(true);
        QVERIFY(edit(p.second)->isEnabled());
    }
}

void TstChangeHsIotDlg::portTextIsCutTo20Characters()
{
    // Only the length is limited while text is entered; whether the number is a valid port is
    // decided on applying. The host below keeps all 25 characters.
    edit("lineEdit_2")->setText(QString(25, QLatin1Char('9')));
    QCOMPARE(edit("lineEdit_2")->text(), QString(20, QLatin1Char('9')));
    edit("lineEdit")->setText(QString(25, QLatin1Char('h')));
    QCOMPARE(edit("lineEdit")->text().size(), 25);
}

void TstChangeHsIotDlg::productSecretIsHiddenAndNeverLogged()
{
    QCOMPARE(edit("lineEdit_4")->echoMode(), QLineEdit::Password);
    open();
    // This secret comes in by a reply and TopSecret3 goes out by an apply. Their common start lets
    // one search of the log cover both directions.
    deliver(m_devices[0], R"({"cmd":"getMqtt","code":0,"data":{"mqttHost":"h","productSecret":"TopSecret1"}})");
    QCOMPARE(edit("lineEdit_4")->text(), QString("TopSecret1"));
    edit("lineEdit_4")->setText("TopSecret3");
    // All boxes are still ticked. The apply gets through because the reply set the host to "h"
    // and, by leaving out the port, the port to 1883.
    m_dlg->onSubmitBtnClicked();
    QTRY_COMPARE(sentToAll().size(), 3);
    QVERIFY(sentToAll()[0].contains("TopSecret3"));
    // Makes sure the reply did leave a line in the log; without one, the search for the secret
    // would pass without proving anything.
    QVERIFY(!m_log->starting("onReturnData ").isEmpty());
    const QString all = m_log->lines().join('\n');
    QVERIFY2(!all.contains("TopSecret"), qPrintable(all));
}

void TstChangeHsIotDlg::waitsAndSaysWhenTheDeviceIsSilent()
{
    const QString waiting = QStringLiteral("正在等待设备应答…");
    const QString silent = QStringLiteral("设备未应答，所示内容并非读自设备");
    auto *status = m_dlg->findChild<ReplyWaitLabel *>();
    QVERIFY(status);
    // isHidden() is used because the dialog itself is never shown here, so isVisible() would be
    // false whatever the label does.
    QVERIFY(status->isHidden());
    open();
    QVERIFY(!status->isHidden());
    QCOMPARE(status->text(), waiting);
    // Settings from another ticked device are no answer of the one asked,
    // and a refusal reads nothing.
    deliver(m_devices[1], R"({"cmd":"getMqtt","code":0,"data":{"mqttHost":"other"}})");
    deliver(m_devices[0], R"({"cmd":"getMqtt","code":1})");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), silent, 5000);
    QVERIFY(!status->isHidden());
    // The host "other" sent by the second device has not reached the field.
    QCOMPARE(edit("lineEdit")->text(), QString());
    // The device's late answer fills the fields and the line goes.
    deliver(m_devices[0], R"({"cmd":"getMqtt","code":0,"data":{"mqttHost":"broker","mqttPort":1884}})");
    QCOMPARE(edit("lineEdit")->text(), QString("broker"));
    QVERIFY(status->isHidden());
}

// Widgets need a QApplication, which this macro creates. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstChangeHsIotDlg)
#include "tst_changehsiotdlg.moc"
