/*
 * Checks how a label's selected state decides its text, colours and picture, and how an answer
 * sent through FeedBackManager changes that state. A test binds a label to a pair of ids and a
 * script function, connects it to the manager's signal and emits an answer; a numeric result then
 * selects or unselects the label, and other results leave it as it was. The script functions are
 * loaded once, in initTestCase, into the shared JsManager, so the feedback tests depend on that
 * step. Outcomes are read from the label's getters or from single pixels of a grab.
 */
#include <QtTest>

#include <QImage>

#include "app/globaldata.h"
#include "app/imglabel.h"
#include "app/myqlabel.h"
#include "panel/feedbackmanager.h"
#include "panel/jsmanager.h"
#include "tests/support/paintcounter.h"
#include "tests/support/testworkdir.h"

namespace {
// Functions as a page installation would give them: each turns an answer
// (upper-case hex) and the element's arguments into a number.
const char kScript[] = R"(
function state(hex) { return parseInt(hex, 16); }
function five(hex) { return 5; }
function zero(hex) { return 0; }
function text(hex) { return "1"; }
function yes(hex) { return true; }
function nothing(hex) { return null; }
function forever(hex) { for (;;) {} }
function intArgs(hex, a, b, c) {
    return (arguments.length === 4 && hex === "0AFF" && a === 1 && b === 0 && c === 0) ? 1 : 0;
}
function textArgs(hex, a, b) {
    return (arguments.length === 3 && hex === "0AFF" && a === "on" && b === "off") ? 1 : 0;
}
)";

// The two type defaults of 0 are the ordinary case: arguments are converted to integers and the
// result is applied. An inType of 1 passes the arguments as texts, and an outType of 1 makes the
// label ignore the answer.
FeedbackInfo binding(int uuid, int eventUuid, const QString &function, const QString &args = QString(),
                     int inType = 0, int outType = 0)
{
    FeedbackInfo f;
    f.feedbackUuid = uuid;
    f.feedbackEventUuid = eventUuid;
    f.inArgsType = inType;
    f.outArgsType = outType;
    f.setFunctionName(function);
    f.setFunctionArgs(args);
    return f;
}

// Emits the manager's signal directly, so no real sender is needed. The labels live in the same
// thread, so their slots have finished when this returns and callers can check isSelected() on the
// next line.
void answer(int uuid, int eventUuid, const QByteArray &bytes)
{
    emit FeedBackManager::getInstance()->signalFeedBackByteArray(uuid, eventUuid, bytes);
}

// Samples the middle column but only row 2, for example (80, 2) in a 160 x 40 label, where a glyph
// in the vertical middle cannot cover the background.
QColor centre(QWidget *w)
{
    return w->grab().toImage().pixelColor(w->width() / 2, 2);
}
} // namespace

class TstMyQLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void looksAndTexts();
    void textStyleDefaults();
    void feedbackRule_data();
    void feedbackRule();
    void feedbackArguments_data();
    void feedbackArguments();
    void selectedTwiceRepaintsOnce();
    void twoLabelsOnePair();
    void imgLabel();
    void bindingTextsStayTerminated();

private:
    // Declared outside the slots section because Qt Test would otherwise run it as a test of its
    // own.
    void connectLabel(QObject *label);
    std::unique_ptr<TestWorkDir> m_work;
};

// Qt Test runs this once before the other slots, and a failure here keeps all of them from
// running.
void TstMyQLabel::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    // Bounds a single script call. Without it the row that calls "forever" would never return.
    JsManager::getInstance()->setCallTimeLimit(100);
    QVERIFY(JsManager::getInstance()->loadScript(kScript, "feedback.js"));
}

// m_scale belongs to a singleton, so it is put back before each test and each data row; a value
// left by one could otherwise change the sizes seen by the next.
void TstMyQLabel::init()
{
    GlobalData::getInstance()->m_scale = 1.0;
}

// Takes a plain QObject so that MyQLabel and ImgLabel can both be passed. The string form of
// connect looks the slot up at run time, so a wrong signature shows only in the returned
// connection, which is why it is verified.
void TstMyQLabel::connectLabel(QObject *label)
{
    // As the page builders do: every label hears every answer.
    QVERIFY(connect(FeedBackManager::getInstance(), SIGNAL(signalFeedBackByteArray(int, int, QByteArray)), label,
                    SLOT(onFeedBackByteArray(int, int, QByteArray))));
}

void TstMyQLabel::looksAndTexts()
{
    MyQLabel label;
    QCOMPARE(label.objectName(), QString("MyQLabel"));
    QVERIFY(label.testAttribute(Qt::WA_TranslucentBackground));
    label.resize(160, 40);
    // The first colour belongs to the normal look and the second to the selected one; the two
    // empty strings mean no picture for either.
    label.setBgStyle("#ff0000", "#0000ff", "", "");
    label.setTextStyle("开", 20, 1, "#00ff00", "#ffff00");
    label.setPressText("关");
    QCOMPARE(centre(&label).name(), QString("#ff0000"));
    label.onSelect(true);
    QCOMPARE(label.currentText(), QString("关"));
    QCOMPARE(label.currentTextColor(), QString("#ffff00"));
    QCOMPARE(centre(&label).name(), QString("#0000ff"));
    label.onSelect(false);
    QCOMPARE(label.currentText(), QString("开"));
    QCOMPARE(centre(&label).name(), QString("#ff0000"));

    label.appendText("门");
    QCOMPARE(label.currentText(), QString("开门"));
    label.deleteText("门");
    QCOMPARE(label.currentText(), QString("开"));
    label.deleteText(QString());
    QCOMPARE(label.currentText(), QString("开"));
    label.setLabelText("新");
    QCOMPARE(label.currentText(), QString("新"));
    label.onSelect(true);
    QCOMPARE(label.currentText(), QString("新")); // setLabelText sets the selected text too
    // The label is still selected here, so this shows that the selected text is emptied as well.
    label.clearText();
    QCOMPARE(label.currentText(), QString());

    // No colour at all: transparent, not black.
    MyQLabel bare;
    bare.resize(40, 20);
    QCOMPARE(bare.grab().toImage().pixelColor(5, 5).alpha(), 0);
}

// The font size has three sources: the program's size while no style was set, 12 when the style
// gives 0, and otherwise the size given.
void TstMyQLabel::textStyleDefaults()
{
    MyQLabel label;
    QCOMPARE(label.fontPixelSize(), GlobalData::getInstance()->getFontSize());
    label.setTextStyle("x", 0, 0, "#000000", "#000000");
    QCOMPARE(label.fontPixelSize(), 12);
    label.setTextStyle("x", 30, 0, "#000000", "#000000");
    QCOMPARE(label.fontPixelSize(), 30);
}

// Each row gives a binding, the state before, the pair and bytes of the answer, and the state
// after. Rows that expect no change would pass if nothing were delivered at all, so the first two
// rows, which do change the state, give them their meaning.
void TstMyQLabel::feedbackRule_data()
{
    QTest::addColumn<FeedbackInfo>("info");
    QTest::addColumn<bool>("selectedBefore");
    QTest::addColumn<int>("uuid");
    QTest::addColumn<int>("eventUuid");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("selectedAfter");

    const QByteArray one("\x01", 1);
    QTest::newRow("nonzero selects") << binding(3, 12, "state") << false << 3 << 12 << one << true;
    QTest::newRow("0 gives the normal look") << binding(3, 12, "zero") << true << 3 << 12 << one << false;
    QTest::newRow("5 while selected changes nothing") << binding(3, 12, "five") << true << 3 << 12 << one << true;
    // The text "1" and the value true would both convert to 1, so this row and the next prove that
    // the type of the result counts and not just its value.
    QTest::newRow("text result changes nothing") << binding(3, 12, "text") << false << 3 << 12 << one << false;
    QTest::newRow("bool result changes nothing") << binding(3, 12, "yes") << false << 3 << 12 << one << false;
    QTest::newRow("null result changes nothing") << binding(3, 12, "nothing") << true << 3 << 12 << one << true;
    // The answer carries the same 0 as the binding, so comparing the pairs alone would accept it.
    // A 0 in either id means that the label is not bound.
    QTest::newRow("uuid 0 ignores everything") << binding(0, 12, "state") << false << 0 << 12 << one << false;
    QTest::newRow("event uuid 0 ignores everything") << binding(3, 0, "state") << false << 3 << 0 << one << false;
    QTest::newRow("another pair") << binding(3, 12, "state") << false << 3 << 13 << one << false;
    QTest::newRow("another definition") << binding(3, 12, "state") << false << 4 << 12 << one << false;
    QTest::newRow("empty function name") << binding(3, 12, "") << false << 3 << 12 << one << false;
    QTest::newRow("output type 1") << binding(3, 12, "state", "", 0, 1) << false << 3 << 12 << one << false;
    QTest::newRow("missing function") << binding(3, 12, "nope") << false << 3 << 12 << one << false;
    QTest::newRow("endless script is cut off") << binding(3, 12, "forever") << false << 3 << 12 << one << false;
}

void TstMyQLabel::feedbackRule()
{
    QFETCH(FeedbackInfo, info);
    QFETCH(bool, selectedBefore);
    QFETCH(int, uuid);
    QFETCH(int, eventUuid);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, selectedAfter);

    MyQLabel label;
    label.setBgStyle("#ff0000", "#0000ff", "", "");
    label.setTextStyle("开", 20, 0, "#00ff00", "#ffff00");
    label.setPressText("关");
    label.setFeedbackInfo(info);
    label.onSelect(selectedBefore);
    // Connected only after the binding and the starting state are in place, so the answer below
    // meets a fully prepared label.
    connectLabel(&label);
    answer(uuid, eventUuid, bytes);
    QCOMPARE(label.isSelected(), selectedAfter);
    QCOMPARE(label.currentText(), QString(selectedAfter ? "关" : "开"));
    QCOMPARE(label.currentBkColor(), QString(selectedAfter ? "#0000ff" : "#ff0000"));
}

void TstMyQLabel::feedbackArguments_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("args");
    QTest::addColumn<int>("inType");

    // Splitting at the commas gives "1", "" and "x". The empty part still counts as an argument,
    // and both it and the non-number become 0.
    QTest::newRow("1,,x as integers pass 1, 0, 0") << "intArgs" << "1,,x" << 0;
    QTest::newRow("on,off as texts") << "textArgs" << "on,off" << 1;
}

void TstMyQLabel::feedbackArguments()
{
    QFETCH(QString, function);
    QFETCH(QString, args);
    QFETCH(int, inType);

    // The script selects the label only when it received the answer 0A FF as
    // "0AFF" followed by exactly the expected arguments.
    MyQLabel label;
    label.setFeedbackInfo(binding(7, 8, function, args, inType));
    connectLabel(&label);
    answer(7, 8, QByteArray("\x0A\xFF", 2));
    QVERIFY(label.isSelected());
}

void TstMyQLabel::selectedTwiceRepaintsOnce()
{
    MyQLabel label;
    label.resize(100, 30);
    label.setFeedbackInfo(binding(1, 1, "state"));
    connectLabel(&label);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // Created after the window is exposed, so that the paint caused by showing it is not counted.
    PaintCounter paints(&label);
    answer(1, 1, QByteArray("\x02", 1));
    QTRY_COMPARE(paints.count, 1);
    QVERIFY(label.isSelected());
    answer(1, 1, QByteArray("\x02", 1));
    // Delivers a repaint if one was queued. Without this the count could still be 1 only because
    // the event had not been handled yet.
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);
    // The same delivery does show a real change.
    answer(1, 1, QByteArray("\x00", 1));
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 2);
    QVERIFY(!label.isSelected());
}

void TstMyQLabel::twoLabelsOnePair()
{
    MyQLabel a;
    MyQLabel b;
    a.setFeedbackInfo(binding(2, 5, "state"));
    b.setFeedbackInfo(binding(2, 5, "zero"));
    // Starts selected so that the 0 from its function is visible as a change. One answer then
    // moves the two labels in opposite directions.
    b.onSelect(true);
    connectLabel(&a);
    connectLabel(&b);
    answer(2, 5, QByteArray("\x01", 1));
    QVERIFY(a.isSelected());
    QVERIFY(!b.isSelected());
}

void TstMyQLabel::imgLabel()
{
    ImgLabel label;
    label.resize(60, 30);
    label.setBgStyle("#ff0000", "#0000ff", "", "");
    QCOMPARE(centre(&label).name(), QString("#ff0000"));
    label.setFeedbackInfo(binding(9, 9, "state"));
    connectLabel(&label);
    answer(9, 9, QByteArray("\x01", 1));
    QVERIFY(label.isSelected());
    QCOMPARE(centre(&label).name(), QString("#0000ff"));
    // The explicit length is needed: without it the constructor would stop at the zero byte and
    // the answer would be empty.
    answer(9, 9, QByteArray("\x00", 1));
    QVERIFY(!label.isSelected());
    QCOMPARE(label.currentBkColor(), QString("#ff0000"));
    answer(9, 9, QByteArray("\x01", 1));
    // Replaces the binding without a new connection. "text" returns a string, so the 00 that
    // follows leaves the label selected; the former "state" would have returned 0 and unselected
    // it.
    label.setFeedbackInfo(binding(9, 9, "text"));
    answer(9, 9, QByteArray("\x00", 1));
    QVERIFY(label.isSelected());

    // A picture replaces the colour, stretched over the label.
    QImage green(4, 4, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const QString path = m_work->filePath("green.png");
    QVERIFY(green.save(path));
    ImgLabel pic;
    pic.resize(60, 30);
    // Only the normal look has a picture, so selecting the label must fall back to the blue
    // colour.
    pic.setBgStyle("#ff0000", "#0000ff", path, "");
    QCOMPARE(centre(&pic).name(), QString("#00ff00"));
    pic.onSelect(true);
    QCOMPARE(centre(&pic).name(), QString("#0000ff"));
}

void TstMyQLabel::bindingTextsStayTerminated()
{
    FeedbackInfo f;
    f.setFunctionName(QString(200, QChar(u'状'))); // 3 bytes each
    // qstrnlen returns the full size when it finds no terminator in the array, so a smaller result
    // proves that there is one.
    QVERIFY(qstrnlen(f.functionName, sizeof f.functionName) < sizeof f.functionName);
    QCOMPARE(f.functionNameText(), QString(42, QChar(u'状'))); // 126 bytes, no cut character
    f.setFunctionArgs(QString(300, 'a'));
    // One-byte characters fill the space exactly: 255 of the 300 are kept.
    QCOMPARE(f.functionArgsText().size(), 255);
    FeedbackInfo copy = f;
    QCOMPARE(copy.functionArgsText(), f.functionArgsText());
}

QTEST_MAIN(TstMyQLabel)
#include "tst_myqlabel.moc"
