/*
 * Checks how an element's "feedback" object becomes a binding and how answers then change a
 * label's selection. The parsing is tested alone on the fields it fills; the binding case attaches
 * one label and emits the manager's signal by hand; the last case starts the query thread and lets
 * a fake box answer over UDP. The work folder with definitions and page script is written once,
 * while client and manager are made anew for each row, and the script runs in the process-wide
 * JsManager.
 */
#include <QtTest>

#include <QJsonDocument>

#include "app/imglabel.h"
#include "app/myqlabel.h"
#include "panel/feedback/feedbackattach.h"
#include "panel/feedback/feedbackmessageclient.h"
#include "panel/feedback/feedbackworker.h"
#include "panel/jsmanager.h"
#include "tests/support/fakecontrolbox.h"
#include "tests/support/logcapture.h"
#include "tests/support/testworkdir.h"

namespace {
// The page script of the installation under test, as "feedback.js".
const char kScript[] = R"(
function isOn(h, i) { return h.substr(i * 2, 2) == "01" ? 1 : 0; }
function isOff(h, i) { return h.substr(i * 2, 2) == "01" ? 0 : 1; }
function intArgs(h, a, b, c) {
    return (arguments.length === 4 && h === "01" && a === 1 && b === 0 && c === 0) ? 1 : 0;
}
function textArgs(h, a, b) {
    return (arguments.length === 3 && h === "01" && a === "on" && b === "off") ? 1 : 0;
}
function always(h) { return 1; }
function text(h) { return "1"; }
function yes(h) { return true; }
function nothing(h) { return null; }
)";

// Both commands repeat (send_type 1), so a changed answer is noticed without binding again.
const char kDefinitions[] = R"({"MidCtrls":[
 {"uuid":3,"ip":"127.0.0.2","port":5000,"protocol":0,"cmds":[
  {"uuid":12,"name":"a","data":"AA 01","data_type":0,"ms":100,"send_type":1},
  {"uuid":13,"name":"b","data":"AA 02","data_type":0,"ms":100,"send_type":1}]}]})";

// The feedback text is pasted in as raw JSON, so a row can pass an array or a value of the wrong
// type.
QJsonObject element(const QByteArray &feedback)
{
    return QJsonDocument::fromJson("{\"type\":\"Label\",\"feedback\":" + feedback + "}").object();
}

// The two ids are inserted without quotes, so the caller picks their JSON type: 3 gives a number,
// "\"3\"" a text. The first arg() call fills %1 to %4 in one pass; the next two fill the lowest
// markers left, %5 and then %6, so their order matters.
QByteArray feedback(const QString &name, const QString &args, const QString &uuid, const QString &event,
                    int inType = 0, int outType = 0)
{
    return QStringLiteral(R"({"function_name":"%1","function_args":"%2","feedback_uuid":%3,)"
                          R"("feedback_event_uuid":%4,"in_args_type":%5,"out_args_type":%6})")
        .arg(name, args, uuid, event)
        .arg(inType)
        .arg(outType)
        .toUtf8();
}
} // namespace

class TstFeedBackAttach : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readFeedBack_data();
    void readFeedBack();
    void binding_data();
    void binding();
    void endToEnd();

private:
    std::unique_ptr<TestWorkDir> m_work;
    std::unique_ptr<FeedBackMessageClient> m_client;
    std::unique_ptr<FeedBackManager> m_manager;
};

void TstFeedBackAttach::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    QVERIFY(m_work->writeFile("cfg/mid_ctrl.dat", kDefinitions));
    QVERIFY(m_work->writeFile("cfg/feedback.js", kScript));
}

void TstFeedBackAttach::init()
{
    m_client.reset(new FeedBackMessageClient);
    m_manager.reset(new FeedBackManager(m_work->filePath("cfg"), m_client.get(), JsManager::getInstance()));
    // Building the manager loads feedback.js from its folder into the shared JsManager. Without a
    // script the selection checks would test nothing.
    QVERIFY(JsManager::getInstance()->hasScript());
}

void TstFeedBackAttach::cleanup()
{
    // The manager was given the client as a plain pointer, so it goes first.
    m_manager.reset();
    m_client.reset();
}

void TstFeedBackAttach::readFeedBack_data()
{
    QTest::addColumn<QByteArray>("feedback");
    QTest::addColumn<QString>("expected"); // uuid event in out name|args

    QTest::newRow("all six keys") << feedback("isOn", "0", "3", "12", 1, 2) << "3 12 1 2 isOn|0";
    QTest::newRow("fractions read 0") << feedback("f", "", "3.5", "12", 0.5, 1) << "0 12 0 1 f|";
    // One key of the wrong type voids the whole binding: the name f and the event id 12 are
    // dropped too, not just the uuid.
    QTest::newRow("feedback_uuid a text") << feedback("f", "", "\"3\"", "12") << "0 0 0 0 |";
    QTest::newRow("function_args a number")
        << QByteArray(R"({"function_name":"f","function_args":1,"feedback_uuid":3,"feedback_event_uuid":12,)"
                      R"("in_args_type":0,"out_args_type":0})")
        << "0 0 0 0 |";
    QTest::newRow("a key missing")
        << QByteArray(R"({"function_name":"f","function_args":"","feedback_uuid":3,"feedback_event_uuid":12,)"
                      R"("in_args_type":0})")
        << "0 0 0 0 |";
    QTest::newRow("feedback not an object") << QByteArray("[1,2]") << "0 0 0 0 |";
    // Long texts are cut, not refused: 200 characters of name come back as 127 and 300 of
    // arguments as 255, with the ids intact.
    QTest::newRow("texts cut to their fields") << feedback(QString(200, 'n'), QString(300, 'a'), "1", "2")
                                               << QString("1 2 0 0 %1|%2").arg(QString(127, 'n'), QString(255, 'a'));
}

void TstFeedBackAttach::readFeedBack()
{
    QFETCH(QByteArray, feedback);
    QFETCH(QString, expected);
    // The call below needs its leading :: because this test method has the same name and would
    // hide the free function.
    FeedBackBinding b;
    ::readFeedBack(element(feedback), &b);
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5|%6")
                 .arg(b.feedbackUuid)
                 .arg(b.feedbackEventUuid)
                 .arg(b.inArgsType)
                 .arg(b.outArgsType)
                 .arg(b.functionNameText(), b.functionArgsText()),
             expected);
    // An element without the key keeps its binding zeroed.
    FeedBackBinding none;
    ::readFeedBack(QJsonObject(), &none);
    QCOMPARE(none.feedbackUuid, 0);
}

void TstFeedBackAttach::binding_data()
{
    QTest::addColumn<QByteArray>("feedback");
    QTest::addColumn<bool>("polled");
    QTest::addColumn<bool>("selected"); // after the answer 01 of pair 3_12
    QTest::addColumn<QString>("debugLine");

    QTest::newRow("bound") << feedback("isOn", "0", "3", "12") << true << true << "";
    // Without in_args_type the binding stays zeroed, so the manager is asked for pair 0 0, logs
    // that and makes no worker.
    QTest::newRow("a key missing: unbound")
        << QByteArray(R"({"function_name":"isOn","function_args":"0","feedback_uuid":3,"feedback_event_uuid":12,)"
                      R"("out_args_type":0})")
        << false << false << "startWork empty 0 0";
    QTest::newRow("feedback_uuid \"3\": unbound") << feedback("isOn", "0", "\"3\"", "12") << false << false
                                                  << "startWork empty 0 0";
    // "1,x," gives three parts; x and the empty last one read as 0, so the script sees
    // intArgs("01", 1, 0, 0), four arguments with the hex text.
    QTest::newRow("integer arguments 1,x,") << feedback("intArgs", "1,x,", "3", "12") << true << true << "";
    // in_args_type 1 hands the parts over as texts: textArgs("01", "on", "off").
    QTest::newRow("text arguments on,off") << feedback("textArgs", "on,off", "3", "12", 1) << true << true << "";
    // always returns 1 whatever the answer, so a label left unselected shows that the result is
    // not applied.
    QTest::newRow("out_args_type 1: polled, never changed") << feedback("always", "", "3", "12", 0, 1) << true
                                                            << false << "";
    QTest::newRow("empty function_name: polled, never changed") << feedback("", "", "3", "12") << true << false
                                                                << "";
}

void TstFeedBackAttach::binding()
{
    QFETCH(QByteArray, feedback);
    QFETCH(bool, polled);
    QFETCH(bool, selected);
    QFETCH(QString, debugLine);

    MyQLabel label;
    LogCapture log;
    attachFeedBack(&label, element(feedback), m_manager.get());
    QCOMPARE(log.starting("startWork empty"), debugLine.isEmpty() ? QStringList() : QStringList(debugLine));
    QCOMPARE(m_manager->workerCount(), polled ? 1 : 0);
    // This case never calls start on the client; the answer is emitted by hand instead. In the
    // first row isOn gets "01" and index 0, reads the byte 01 and returns 1, which selects the
    // label. No event loop runs before the check, so the label must react within the emission.
    emit m_manager->signalFeedBackByteArray(3, 12, QByteArray("\x01", 1));
    QCOMPARE(label.isSelected(), selected);
}

void TstFeedBackAttach::endToEnd()
{
    FakeControlBox box;
    QVERIFY(box.listenUdp("127.0.0.2", 5000));
    // Command 12's data "AA 01" is sent as two bytes, and the box looks up its answer by them. The
    // answer's length is given explicitly because a 00 byte, used further down, would end a C
    // string and leave the answer empty.
    box.setAnswer("\xAA\x01", QByteArray("\x01", 1));
    box.setAnswer("\xAA\x02", QByteArray("\x01", 1));
    m_client->start();

    MyQLabel on;
    MyQLabel off;
    MyQLabel other; // bound to 3_13 with a function that unselects on 01
    ImgLabel picture;
    MyQLabel text;
    MyQLabel boolean;
    MyQLabel null;
    attachFeedBack(&on, element(feedback("isOn", "0", "3", "12")), m_manager.get());
    attachFeedBack(&off, element(feedback("isOff", "0", "3", "12")), m_manager.get());
    attachFeedBack(&other, element(feedback("isOff", "0", "3", "13")), m_manager.get());
    attachFeedBack(&picture, element(feedback("isOn", "0", "3", "12")), m_manager.get());
    attachFeedBack(&text, element(feedback("text", "", "3", "12")), m_manager.get());
    attachFeedBack(&boolean, element(feedback("yes", "", "3", "12")), m_manager.get());
    attachFeedBack(&null, element(feedback("nothing", "", "3", "12")), m_manager.get());
    QCOMPARE(m_manager->workerCount(), 2); // one per pair, shared
    // These labels start selected so that a change can be seen: isOff returns 0 on 01 and has to
    // clear off and other. boolean has to stay selected, since a result of true, unlike the number
    // 1 or 0, changes nothing.
    off.onSelect(true);
    other.onSelect(true);
    boolean.onSelect(true);

    // The other labels of pair 3_12 hear the same emission, so once this one has changed they need
    // no wait of their own.
    QTRY_VERIFY_WITH_TIMEOUT(on.isSelected(), 3000);
    QVERIFY(picture.isSelected());
    QVERIFY(!off.isSelected());
    QVERIFY(!text.isSelected());
    QVERIFY(boolean.isSelected());
    QVERIFY(!null.isSelected());

    // The box changes its answer: 00 unselects at the next query; the
    // answers of 3_13 (still 01) leave the 3_12 labels alone.
    box.setAnswer("\xAA\x01", QByteArray("\x00", 1));
    QTRY_VERIFY_WITH_TIMEOUT(!on.isSelected(), 3000);
    QVERIFY(!picture.isSelected());
    QVERIFY(off.isSelected());
    QTRY_VERIFY_WITH_TIMEOUT(!other.isSelected(), 3000);
    QVERIFY(!text.isSelected());
    QVERIFY(boolean.isSelected());
    QVERIFY(!null.isSelected());
    // At least three more queries, counted over both pairs, show that the state holds and was not
    // just caught between two answers.
    const int asked = box.queryCount();
    QTRY_VERIFY_WITH_TIMEOUT(box.queryCount() > asked + 2, 3000);
    QVERIFY(!on.isSelected());
    QVERIFY(off.isSelected());
}

QTEST_MAIN(TstFeedBackAttach)
#include "tst_feedbackattach.moc"
