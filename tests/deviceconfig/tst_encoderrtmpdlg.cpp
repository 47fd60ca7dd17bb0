/*
 * Tests EncoderRtmpDlg against two fake JSON devices: m_encoder, whose address the dialog is
 * given, and m_stranger, at another address, whose replies must not count. setIp() makes the
 * dialog send a read, and the reply fills the table; a write or delete is queued and followed by
 * another read. openAndFill() brings the dialog to the state with two rows. The opening read is
 * recorded like any other command, so several tests call clear() on the encoder before they count.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "app/replywaitlabel.h"
#include "db/uidata.h"
#include "deviceconfig/encoderrtmpdlg.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testenv.h"

namespace {
const quint16 kPort = 6004;
const QByteArray kRead = R"({"cmd":"getrtmpconfig"})";
// Three entries that give two rows: the bare string is skipped. The second object has status 2, no
// "local" and an empty first server, cases the table and editor tests look at.
const QByteArray kListReply = R"({"cmd":"getrtmpconfig","code":0,"data":[)"
                              R"({"id":0,"status":1,"local":1,"sourceurl":"rtsp://127.0.0.2/main","serverurlarr":[]},)"
                              R"("junk",)"
                              R"({"id":3,"status":2,"sourceurl":"rtsp://cam/1",)"
                              R"("serverurlarr":["","rtmp://push.example/live/SECRETKEY"]}]})";
} // namespace

class TstEncoderRtmpDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openingSendsOneRead();
    void readReplyFillsTheTable();
    void clickingARowLoadsTheEditors();
    void applyWritesThenReads_data();
    void applyWritesThenReads();
    void twoQuickWritesGoOnePerTick();
    void numberLimits_data();
    void numberLimits();
    void failedReadEmptiesTheTable();
    void foreignOrMalformedRepliesChangeNothing_data();
    void foreignOrMalformedRepliesChangeNothing();
    void streamKeysNeverReachTheLog();
    void waitsAndSaysWhenTheEncoderIsSilent();

private:
    template <typename T>
    T *child(const char *name)
    {
        T *w = m_dlg->findChild<T *>(QString::fromLatin1(name));
        // QVERIFY2 leaves its function with a plain return, which does not compile in one that
        // returns a pointer; the lambda gives it a void function. A missing widget is recorded as
        // a failure, but child() still returns null.
        [&] { QVERIFY2(w, name); }();
        return w;
    }
    QTableWidget *table() { return child<QTableWidget>("tableWidget"); }
    void openAndFill();
    void waitForCommands(const QStringList &commands);

    // init() makes these and cleanup() deletes them around each test. The devices and the notifier
    // also have this object as parent, and deleting them takes them off its list of children; the
    // dialog has no parent.
    FakeJsonDevice *m_encoder = nullptr;
    FakeJsonDevice *m_stranger = nullptr;
    RecordingNotifier *m_notifier = nullptr;
    EncoderRtmpDlg *m_dlg = nullptr;
};

void TstEncoderRtmpDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    UIData::getInstance()->m_vlanMode = 0;
}

void TstEncoderRtmpDlg::init()
{
    m_encoder = new FakeJsonDevice(QHostAddress("127.0.0.2"), kPort, this);
    m_stranger = new FakeJsonDevice(QHostAddress("127.0.0.3"), kPort, this);
    QVERIFY(m_encoder->start());
    QVERIFY(m_stranger->start());
    m_notifier = new RecordingNotifier(this);
    m_notifier->install();
    m_dlg = new EncoderRtmpDlg;
}

void TstEncoderRtmpDlg::cleanup()
{
    // The dialog goes first, while the notifier and the devices it uses still exist.
    delete m_dlg;
    delete m_notifier;
    delete m_encoder;
    delete m_stranger;
    m_dlg = nullptr;
}

void TstEncoderRtmpDlg::waitForCommands(const QStringList &commands)
{
    // Compares the whole list since the last clear(), so an extra or swapped command fails too. On
    // a timeout the macro returns from this helper only; the test goes on with the failure
    // recorded.
    QTRY_COMPARE(m_encoder->commands(), commands);
}

void TstEncoderRtmpDlg::openAndFill()
{
    m_dlg->setIp(m_encoder->ip());
    QTRY_COMPARE(m_encoder->count(), 1);
    QVERIFY(m_encoder->replyToLast(kListReply));
    QTRY_COMPARE(table()->rowCount(), 2);
}

void TstEncoderRtmpDlg::openingSendsOneRead()
{
    QCOMPARE(m_dlg->windowTitle(), QString("RTMP设置"));
    // The dialog is never shown here, so isVisible() would be false for each child; isVisibleTo()
    // asks what showing it would reveal.
    QVERIFY(!child<QPushButton>("pushButton_3")->isVisibleTo(m_dlg));
    QCOMPARE(child<QLabel>("label_5")->text(), QString("编号0为本地流,非0为外部网络流"));
    m_dlg->setIp(m_encoder->ip());
    QTRY_COMPARE(m_encoder->texts(), QList<QByteArray> {kRead});
    // The table fills from the reply, and the read is not repeated meanwhile.
    QVERIFY(m_encoder->replyToLast(kListReply));
    QTRY_COMPARE(table()->rowCount(), 2);
    QCOMPARE(m_encoder->count(), 1);
    QCOMPARE(m_stranger->count(), 0);
}

void TstEncoderRtmpDlg::readReplyFillsTheTable()
{
    openAndFill();
    QTableWidget *t = table();
    QCOMPARE(t->horizontalHeaderItem(0)->text(), QString("编号"));
    QCOMPARE(t->horizontalHeaderItem(3)->text(), QString("转发地址"));
    QCOMPARE(t->item(0, 0)->text(), QString("0"));
    QCOMPARE(t->item(0, 1)->text(), QString("启用"));
    QCOMPARE(t->item(0, 2)->text(), QString("rtsp://127.0.0.2/main"));
    // Column 3 holds a widget rather than an item; with no servers it is there but has no labels.
    QCOMPARE(t->cellWidget(0, 3)->findChildren<QLabel *>().size(), 0);
    // Status 2 shows as enabled; an empty first server makes no label.
    QCOMPARE(t->item(1, 0)->text(), QString("3"));
    QCOMPARE(t->item(1, 1)->text(), QString("启用"));
    const QList<QLabel *> labels = t->cellWidget(1, 3)->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0]->text(), QString("rtmp://push.example/live/SECRETKEY"));
}

void TstEncoderRtmpDlg::clickingARowLoadsTheEditors()
{
    openAndFill();
    // The first server of row 1 is empty, so this text has to be wiped by the click, not kept.
    child<QLineEdit>("lineEdit_2")->setText("left over");
    m_dlg->onCellClicked(1, 2);
    // The entry's own number, not the row index. Unlike the table, the editors keep the position
    // of each server: the second one goes to lineEdit_3 although the first is empty.
    QCOMPARE(child<QSpinBox>("spinBox")->value(), 3);
    QCOMPARE(child<QLineEdit>("lineEdit")->text(), QString("rtsp://cam/1"));
    QCOMPARE(child<QLineEdit>("lineEdit_2")->text(), QString());
    QCOMPARE(child<QLineEdit>("lineEdit_3")->text(), QString("rtmp://push.example/live/SECRETKEY"));
    QCOMPARE(child<QLineEdit>("lineEdit_4")->text(), QString());
    // Any status other than 0 selects "启用": an apply then sends 1, never a
    // value the selector cannot show.
    QCOMPARE(child<QComboBox>("comboBox_2")->currentIndex(), 1);
    m_dlg->onCellClicked(0, 0);
    QCOMPARE(child<QSpinBox>("spinBox")->value(), 0);
    QCOMPARE(child<QLineEdit>("lineEdit_3")->text(), QString());
}

void TstEncoderRtmpDlg::applyWritesThenReads_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("servers");
    QTest::addColumn<QByteArray>("expected");
    // The messages are compared byte for byte, with their keys in sorted order: cmd, id,
    // serverurlarr, sourceurl, status. For number 0 the source typed in is left out altogether.
    QTest::newRow("number 0 sends no source address")
        << 0 << 1 << "rtsp://own" << QStringList {"rtmp://a/live/k", "", ""}
        << QByteArray(R"({"cmd":"setrtmpconfig","id":0,"serverurlarr":["rtmp://a/live/k"],"status":1})");
    // Empty servers are dropped and the rest move up, so the third becomes the second element. An
    // empty source is still sent, as an empty string.
    QTest::newRow("number 3 with an empty source, first and third server")
        << 3 << 0 << "" << QStringList {"rtmp://a/x/1", "", "rtmp://c/x/3"}
        << QByteArray(R"({"cmd":"setrtmpconfig","id":3,"serverurlarr":["rtmp://a/x/1","rtmp://c/x/3"],)"
                      R"("sourceurl":"","status":0})");
    // 10 is the highest number a write accepts; numberLimits() has 11 refused. With no server the
    // array is sent empty.
    QTest::newRow("number 10, no server") << 10 << 1 << "rtsp://s" << QStringList {"", "", ""}
                                          << QByteArray(R"({"cmd":"setrtmpconfig","id":10,"serverurlarr":[],)"
                                                        R"("sourceurl":"rtsp://s","status":1})");
}

void TstEncoderRtmpDlg::applyWritesThenReads()
{
    QFETCH(int, id);
    QFETCH(int, status);
    QFETCH(QString, source);
    QFETCH(QStringList, servers);
    QFETCH(QByteArray, expected);
    m_dlg->setIp(m_encoder->ip());
    QTRY_COMPARE(m_encoder->count(), 1);
    m_encoder->clear();

    child<QSpinBox>("spinBox")->setValue(id);
    child<QComboBox>("comboBox_2")->setCurrentIndex(status);
    child<QLineEdit>("lineEdit")->setText(source);
    child<QLineEdit>("lineEdit_2")->setText(servers[0]);
    child<QLineEdit>("lineEdit_3")->setText(servers[1]);
    child<QLineEdit>("lineEdit_4")->setText(servers[2]);
    QTest::mouseClick(child<QPushButton>("pushButton"), Qt::LeftButton);
    QCOMPARE(m_encoder->count(), 0); // queued, not sent at once
    QTRY_COMPARE(m_encoder->count(), 2);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(m_encoder->texts(), (QList<QByteArray> {expected, kRead}));
    const auto got = m_encoder->received();
    // The gap shows that write and read went out on separate ticks and not back to back.
    QVERIFY2(got[1].monotonicMs - got[0].monotonicMs >= 80,
             qPrintable(QString::number(got[1].monotonicMs - got[0].monotonicMs)));
    QVERIFY(m_notifier->boxes.isEmpty());
}

void TstEncoderRtmpDlg::twoQuickWritesGoOnePerTick()
{
    m_dlg->setIp(m_encoder->ip());
    QTRY_COMPARE(m_encoder->count(), 1);
    m_encoder->clear();
    child<QSpinBox>("spinBox")->setValue(1);
    m_dlg->onApply();
    // The number changes while the first write is still queued. Ids 1 and 2 arriving in that order
    // show that each message is fixed at onApply(), not when it is sent.
    child<QSpinBox>("spinBox")->setValue(2);
    m_dlg->onApply();
    waitForCommands({"setrtmpconfig", "getrtmpconfig", "setrtmpconfig", "getrtmpconfig"});
    const auto got = m_encoder->received();
    QCOMPARE(got[0].object().value("id").toInt(), 1);
    QCOMPARE(got[2].object().value("id").toInt(), 2);
    for (int i = 1; i < got.size(); ++i)
        QVERIFY(got[i].monotonicMs - got[i - 1].monotonicMs >= 80);
}

void TstEncoderRtmpDlg::numberLimits_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("write 11") << "pushButton" << 11 << "超出编号限制" << QStringList();
    QTest::newRow("write 9999") << "pushButton" << 9999 << "超出编号限制" << QStringList();
    QTest::newRow("delete 0") << "pushButton_2" << 0 << "默认rtmp设置无法删除,请设置为禁用" << QStringList();
    // The limit of 10 does not hold for deleting: 42 is sent although it is above it and not among
    // the table's numbers 0 and 3. The empty message marks the accepted case.
    QTest::newRow("delete a number the table lacks") << "pushButton_2" << 42 << ""
                                                     << QStringList {"deletertmpconfig", "getrtmpconfig"};
}

void TstEncoderRtmpDlg::numberLimits()
{
    QFETCH(QString, button);
    QFETCH(int, id);
    QFETCH(QString, message);
    QFETCH(QStringList, commands);
    openAndFill();
    m_encoder->clear();
    child<QSpinBox>("spinBox")->setValue(id);
    QTest::mouseClick(child<QPushButton>(qPrintable(button)), Qt::LeftButton);
    if (message.isEmpty()) {
        waitForCommands(commands);
        QCOMPARE(m_encoder->received()[0].object().value("id").toInt(), id);
        QCOMPARE(m_encoder->received()[0].data, QByteArray(R"({"cmd":"deletertmpconfig","id":42})"));
        QVERIFY(m_notifier->boxes.isEmpty());
        return;
    }
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes[0].title, QString("提示"));
    QCOMPARE(m_notifier->boxes[0].text, message);
    QCOMPARE(m_notifier->boxes[0].buttons, int(Notifier::Ok));
    // A queued message would leave within a tick: a later read shows that
    // nothing went before it.
    m_dlg->findChild<QSpinBox *>("spinBox")->setValue(5);
    // onClose() queues a delete and a read here. Had the refused command been queued as well, it
    // would stand before them in the encoder's list.
    m_dlg->onClose();
    waitForCommands({"deletertmpconfig", "getrtmpconfig"});
}

void TstEncoderRtmpDlg::failedReadEmptiesTheTable()
{
    openAndFill();
    // The entry with id 4 must not show: with code 1 the data is ignored and the two old rows go.
    QVERIFY(m_encoder->replyToLast(R"({"cmd":"getrtmpconfig","code":1,"data":[{"id":4}]})"));
    QTRY_COMPARE(table()->rowCount(), 0);
}

void TstEncoderRtmpDlg::foreignOrMalformedRepliesChangeNothing_data()
{
    QTest::addColumn<bool>("fromStranger");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray empty = R"({"cmd":"getrtmpconfig","code":0,"data":[]})";
    QTest::newRow("another address") << true << empty;
    QTest::newRow("first byte a space") << false << QByteArray(" ") + empty;
    QTest::newRow("not JSON") << false << QByteArray("{cmd:getrtmpconfig}");
    QTest::newRow("repeated key") << false << QByteArray(R"({"cmd":"getrtmpconfig","code":0,"code":0,"data":[]})");
    QTest::newRow("an array") << false << QByteArray("[1]");
    QTest::newRow("answer to a write") << false << QByteArray(R"({"cmd":"setrtmpconfig","code":0})");
}

void TstEncoderRtmpDlg::foreignOrMalformedRepliesChangeNothing()
{
    QFETCH(bool, fromStranger);
    QFETCH(QByteArray, reply);
    openAndFill();
    // Address and port the dialog sent its read from; sendTo() needs them because the stranger
    // never got a request to answer.
    const QHostAddress to = m_encoder->lastSender();
    const quint16 port = m_encoder->lastSenderPort();
    FakeJsonDevice *from = fromStranger ? m_stranger : m_encoder;
    QVERIFY(from->sendTo(reply, to, port));
    // A good reply sent after it arrives after it: by then the bad one has
    // been seen and dropped.
    QVERIFY(m_encoder->sendTo(R"({"cmd":"getrtmpconfig","code":0,"data":[{"id":1},{"id":2},{"id":5}]})", to, port));
    // Three rows differ from the two already there and from none, so this wait ends only with the
    // good reply.
    QTRY_COMPARE(table()->rowCount(), 3);
}

void TstEncoderRtmpDlg::streamKeysNeverReachTheLog()
{
    // The capture has to start before the dialog talks, or the lines of the opening read would be
    // missed.
    LogCapture log;
    openAndFill();
    child<QSpinBox>("spinBox")->setValue(4);
    child<QLineEdit>("lineEdit_2")->setText("rtmp://push.example/live/OTHERKEY?token=T0KEN");
    m_dlg->onApply();
    waitForCommands({"getrtmpconfig", "setrtmpconfig", "getrtmpconfig"});
    QTRY_VERIFY(!log.starting("HDMI: ").isEmpty() && log.starting("HDMI: ").size() == 3);
    QVERIFY(!log.starting("onReturnData ").isEmpty());
    const QString all = log.lines().join('\n');
    QVERIFY2(!all.contains("SECRETKEY") && !all.contains("OTHERKEY") && !all.contains("T0KEN"), qPrintable(all));
    // The stream key becomes ***, while host and path stay readable. Without this check, a log
    // that left the addresses out altogether would pass too.
    QVERIFY2(all.contains("rtmp://push.example/live/***"), qPrintable(all));
}

void TstEncoderRtmpDlg::waitsAndSaysWhenTheEncoderIsSilent()
{
    const QString waiting = QStringLiteral("正在等待设备应答…");
    const QString silent = QStringLiteral("设备未应答，所示内容并非读自设备");
    auto *status = m_dlg->findChild<ReplyWaitLabel *>();
    QVERIFY(status);
    // isHidden() tells whether the label itself is hidden; isVisible() would be false anyway, as
    // the dialog is not shown.
    QVERIFY(status->isHidden());
    m_dlg->setIp(m_encoder->ip());
    // Waiting from the moment the read goes out.
    QTRY_COMPARE(m_encoder->count(), 1);
    QTRY_COMPARE(status->text(), waiting);
    QVERIFY(!status->isHidden());
    // The stranger's list is no answer.
    QVERIFY(m_stranger->sendTo(kListReply, m_encoder->lastSender(), m_encoder->lastSenderPort()));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), silent, 5000);
    QVERIFY(!status->isHidden());
    QCOMPARE(table()->rowCount(), 0);
    // The encoder's late answer fills the table and the line goes.
    QVERIFY(m_encoder->replyToLast(kListReply));
    QTRY_COMPARE(table()->rowCount(), 2);
    QVERIFY(status->isHidden());
    // Each write is followed by a read, which is waited for again.
    child<QSpinBox>("spinBox")->setValue(3);
    m_dlg->onApply();
    // Opening read, write and the read after it make three.
    QTRY_COMPARE(m_encoder->count(), 3);
    QTRY_COMPARE(status->text(), waiting);
    QVERIFY(!status->isHidden());
}

QTEST_MAIN(TstEncoderRtmpDlg)
#include "tst_encoderrtmpdlg.moc"
