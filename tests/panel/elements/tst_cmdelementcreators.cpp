/*
 * Builds pages from small JSON snippets, works their command elements with simulated mouse events
 * and checks what is sent, stored and mirrored to the sync manager. The helpers compose the JSON,
 * and makePage() writes it to main.json in the test database's directory and loads it as a
 * PageWidget. init() empties the stored values and installs a sink and two hooks, so that sent
 * lists, query starts and query delays land in m_sent, m_starts and m_delays; cleanup() removes
 * them. Two tests take the sink out and receive real datagrams on loopback. Feedback is simulated
 * by emitting the manager's signal directly.
 */
#include <QLabel>
#include <QtTest>

#include "db/uidata.h"
#include "panel/elements/cmdbutton.h"
#include "panel/elements/cmdelementsender.h"
#include "panel/elements/cmdprogress.h"
#include "panel/elements/cmdrelativebutton.h"
#include "panel/elements/cmdstatusbutton.h"
#include "panel/elements/matrixbutton.h"
#include "panel/elements/matrixpagebutton.h"
#include "panel/feedbackmanager.h"
#include "panel/jsmanager.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "tests/support/datagramrecorder.h"
#include "tests/support/recordingsyncmanager.h"
#include "tests/support/testdatabase.h"
#include "walleditor/shownumbutton.h"

namespace {

// Default target of cmd() and the address the loopback tests listen on, so a datagram arrives only
// if the element used the address from its JSON.
const char kDevice[] = "127.0.0.2";
// Has to equal the literal 5000 inside cmd(); the recorder listens on this constant while the JSON
// carries the literal.
constexpr int kPort = 5000;

// One entry of a command list. A dataType of 1 sends the data as text, 0 reads it as hexadecimal
// numbers. The data goes into the JSON unescaped, so it must hold no quotes or backslashes.
QByteArray cmd(const QByteArray &data, int ms = 0, const QByteArray &ip = kDevice, int dataType = 1)
{
    return R"({"ip": ")" + ip + R"(", "port": 5000, "protocol": 0, "ms": )" + QByteArray::number(ms)
           + R"(, "data_type": )" + QByteArray::number(dataType) + R"(, "data": ")" + data + R"("})";
}

// Returns two members without enclosing braces or a trailing comma, so it goes last in an
// element's object. Several entries are passed as one argument, joined with commas; an empty
// argument gives an empty list, not a missing key.
QByteArray lists(const QByteArray &on, const QByteArray &off = QByteArray())
{
    return R"("on_cmd_data_list": [)" + on + R"(], "off_cmd_data_list": [)" + off + "]";
}

// The keys are placed between a comma and the closing brace: they must not be empty and must not
// end in a comma, or the page file is no longer valid JSON.
QByteArray cmdButton(const QByteArray &name, const QByteArray &keys, int x = 0)
{
    return R"({"type": "CmdButton", "name": ")" + name + R"(", "x": )" + QByteArray::number(x)
           + R"(, "y": 0, "w": 100, "h": 40, )" + keys + "}";
}

// One result per sent list, with the entries of a list joined by "|". A list of "a" and "b" gives
// the single item "a|b", while two lists of one entry give two items, so a comparison also checks
// how the entries were grouped.
QList<QByteArray> payloads(const QList<CmdMessageList> &sent)
{
    QList<QByteArray> out;
    for (const CmdMessageList &list : sent) {
        QByteArray joined;
        for (const CmdMessageNode &n : list)
            joined += (joined.isEmpty() ? "" : "|") + n.data;
        out << joined;
    }
    return out;
}

// The element's binding to query 9 of feedback definition 4.
const QByteArray kFeedback = R"("feedback": {"feedback_uuid": 4, "feedback_event_uuid": 9, "function_name": "decode",
    "function_args": "", "in_args_type": 0, "out_args_type": 0}, )";

// A drag with the button held, as the window system delivers it.
void mouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    // buttons() of a Qt mouse event is the state after the event, so a release of the left button
    // reports none held, while press and move report the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Plays the reply to query 9 of definition 4, the same pair that kFeedback binds to; with other
// numbers the bound elements would not be addressed. The hex text becomes raw bytes first, so "1E"
// is the single byte 0x1E.
void answer(const QByteArray &hex)
{
    emit FeedBackManager::getInstance()->signalFeedBackByteArray(4, 9, QByteArray::fromHex(hex));
}

} // namespace

using ByteList = QList<QByteArray>;

// Qt Test runs init() and cleanup() around each test function and each data row, so the members
// below start empty every time. The database and the script from initTestCase() are shared by all
// tests.
class TstCmdElementCreators : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void plainButtonSendsOnPressAndOffOnRelease();
    void selfLockingButtonTogglesAndStores();
    void groupedButtonsSelectOneAtATime();
    void storedSelectionStartsSelectedSilently();
    void boundButtonPostponesAndPausesFeedback();
    void relativeButtonQueriesItsFeedback();
    void relativeButtonTarget_data();
    void relativeButtonTarget();
    void sliderSendsStoresAndFollowsFeedback();
    void sliderLabelFollowsTheDrag();
    void sliderKeyDefaultsAndStepZero();
    void switchSendsStoresAndFollowsFeedback();
    void switchWithoutTextsShowsNone();
    void matrixSwitchSendsOneListPerPress();
    void matrixSelection();
    void matrixDivisionAndPageButtons();
    void samplePageBuildsEveryCommandElement_data();
    void samplePageBuildsEveryCommandElement();

private:
    // The caller owns the returned page. It is null if the page file could not be written.
    PageWidget *makePage(const QByteArray &controls);
    // Reads the value kept for an element of main.json. The group is part of the key: a button in
    // group 2 is not found under the default 0.
    int stored(const QString &name, int group = 0) const;

    TestDatabase *m_db = nullptr;
    // Replaced for each test; its commands list collects the states that elements mirror.
    RecordingSyncManager *m_sync = nullptr;
    // One item per list handed to the sender, not per entry.
    QList<CmdMessageList> m_sent;
    // Each item is the two feedback numbers and the delay in milliseconds, such as {4, 9, 1000}.
    QList<QVector<int>> m_delays;
    // Each item is the two feedback numbers of a started query, such as {4, 9}.
    QList<QVector<int>> m_starts;
};

void TstCmdElementCreators::initTestCase()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->isValid());
    // The same size as the page that makePage() writes; the label test compares a size from the
    // JSON with the widget's size directly.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1080));
    // The function name must match function_name in kFeedback. "01" gives 1 and "00" gives 0 for
    // the buttons; other replies are read in base 16 for the slider, so "1E" gives 30.
    QVERIFY(JsManager::getInstance()->loadScript(QStringLiteral(R"(
        function decode(hex) { return hex === "01" ? 1 : hex === "00" ? 0 : parseInt(hex, 16); })"),
                                                 QStringLiteral("feedback.js")));
}

void TstCmdElementCreators::init()
{
    // Stored values live in the table and in a list in memory, and both must go. Every page is
    // called main.json and tests reuse element names such as "lock", so a leftover 1 would make a
    // later button start selected.
    QVERIFY(m_db->exec("DELETE FROM dp_thirdparty_data"));
    UIData::getInstance()->m_thirdPartyDataList.clear();
    m_sync = new RecordingSyncManager;
    m_sync->install();
    m_sent.clear();
    m_delays.clear();
    m_starts.clear();
    // The hooks and the sink capture this and write to its lists, which is why cleanup() has to
    // take them out again.
    CmdFeedbackGate::setStartHook([this](int a, int b) { m_starts.append({a, b}); });
    CmdElementSender::setSink([this](const CmdMessageList &list) { m_sent.append(list); });
    CmdFeedbackGate::setDelayHook([this](int a, int b, int ms) { m_delays.append({a, b, ms}); });
}

void TstCmdElementCreators::cleanup()
{
    // The sink and hooks go first, then the sync manager is deleted and its pointer cleared.
    // cleanup() also runs after a failed test, so a failure does not leave them installed for the
    // next one.
    CmdElementSender::setSink(nullptr);
    CmdFeedbackGate::setDelayHook(nullptr);
    CmdFeedbackGate::setStartHook(nullptr);
    delete m_sync;
    m_sync = nullptr;
}

// Takes one or more element objects separated by commas and puts them after a page object of 1920
// x 1080. A second call overwrites the file of the first, which lets a test load a changed page
// under the same name and find the values stored before.
PageWidget *TstCmdElementCreators::makePage(const QByteArray &controls)
{
    // The file name matters: stored() and the mirrored commands identify the page as "main.json".
    const QString relative = QStringLiteral("Resources/data/Project/config/en/main.json");
    if (!m_db->dir().writeFile(relative, R"({"Control": [{"type": "Page", "w": 1920, "h": 1080}, )" + controls + "]}"))
        return nullptr;
    return new PageWidget(1, 1, m_db->dir().filePath(relative));
}

int TstCmdElementCreators::stored(const QString &name, int group) const
{
    return UIData::getInstance()->getThirdPartyData(QStringLiteral("main.json"), group, name);
}

// A button without group or self-locking acts twice per click: the on list goes out with the press
// and the off list with the release. It keeps no state, so nothing is selected, stored or
// mirrored.
void TstCmdElementCreators::plainButtonSendsOnPressAndOffOnRelease()
{
    // Through the real sender thread to a device on loopback.
    CmdElementSender::setSink(nullptr);
    DatagramRecorder device;
    // The recorder must listen before the first press, because a datagram sent to a port nobody
    // listens on is lost.
    QVERIFY(device.start(kDevice, kPort));
    QScopedPointer<PageWidget> page(makePage(cmdButton("plain", lists(cmd("on"), cmd("off")))));
    auto *button = page->findChild<CmdButton *>(QStringLiteral("plain"));
    QVERIFY(button);
    QCOMPARE(button->parentWidget(), page.data());
    QTest::mousePress(button, Qt::LeftButton);
    // Sending happens on another thread, so the payloads may be compared only after waiting for
    // the datagram.
    QVERIFY(device.waitForCount(1, 5000));
    QCOMPARE(device.payloads(), ByteList({"on"}));
    QTest::mouseRelease(button, Qt::LeftButton);
    QVERIFY(device.waitForCount(2, 5000));
    // The recorder's payloads add up, so the earlier "on" is still in front.
    QCOMPARE(device.payloads(), ByteList({"on", "off"}));
    QVERIFY(!button->isSelected());
    QVERIFY(m_sync->commands.isEmpty());
    QVERIFY(UIData::getInstance()->m_thirdPartyDataList.isEmpty());
}

// A self-locking button changes state once per click, on the release, and each change sends one
// list, stores the new state and mirrors it.
void TstCmdElementCreators::selfLockingButtonTogglesAndStores()
{
    QScopedPointer<PageWidget> page(
        makePage(cmdButton("lock", R"("self_locking": 1, "m_group_id": 3, )" + lists(cmd("on"), cmd("off")))));
    auto *button = page->findChild<CmdButton *>(QStringLiteral("lock"));
    QVERIFY(button);
    // The JSON asks for group 3, but self-locking wins and the button reports group 0. Its value
    // is therefore stored and mirrored under 0 too.
    QCOMPARE(button->groupId(), 0);
    QTest::mousePress(button, Qt::LeftButton);
    // Unlike the plain button, the press alone sends nothing.
    QVERIFY(m_sent.isEmpty());
    QTest::mouseRelease(button, Qt::LeftButton);
    QList<int> states;
    // Together with the press and release above this makes three toggles: on, off, on.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(payloads(m_sent), ByteList({"on", "off", "on"}));
    QVERIFY(button->isSelected());
    QCOMPARE(stored("lock"), 1);
    // One mirrored command per toggle. The loop checks that each names the page, group and
    // element, and collects the states in order.
    QCOMPARE(m_sync->commands.size(), 3);
    for (const QJsonObject &command : qAsConst(m_sync->commands)) {
        const QJsonObject data = command.value("func_data").toObject();
        QCOMPARE(data.value("page_name").toString(), QStringLiteral("main.json"));
        QCOMPARE(data.value("group_id").toInt(), 0);
        QCOMPARE(data.value("element_name").toString(), QStringLiteral("lock"));
        states << data.value("data").toInt();
    }
    QCOMPARE(states, QList<int>({1, 0, 1}));
}

// Three command buttons and one relative button share the id 2. Clicking a command button selects
// it and deselects the others of its kind; the relative button must stay out of that.
void TstCmdElementCreators::groupedButtonsSelectOneAtATime()
{
    QByteArray controls;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The comma after each button is needed because the relative button follows as the last
        // element.
        controls += cmdButton("b" + n, R"("m_group_id": 2, )" + lists(cmd("on" + n), cmd("off" + n)), i * 100) + ",";
    }
    controls += R"({"type": "CmdRelativeButton", "name": "r", "x": 500, "w": 100, "h": 40, "m_group_id": 2, )"
                + lists(cmd("onR"), cmd("offR")) + "}";
    QScopedPointer<PageWidget> page(makePage(controls));
    auto *b1 = page->findChild<CmdButton *>(QStringLiteral("b1"));
    auto *b2 = page->findChild<CmdButton *>(QStringLiteral("b2"));
    auto *b3 = page->findChild<CmdButton *>(QStringLiteral("b3"));
    auto *r = page->findChild<CmdRelativeButton *>(QStringLiteral("r"));
    QVERIFY(b1 && b2 && b3 && r);

    QTest::mouseClick(b1, Qt::LeftButton);
    // Nothing was selected before, so no off list goes out.
    QCOMPARE(payloads(m_sent), ByteList({"on1"}));
    QTest::mouseClick(b2, Qt::LeftButton);
    // The off list of the button losing the selection goes out before the on list of the new one.
    QCOMPARE(payloads(m_sent), ByteList({"on1", "off1", "on2"}));
    // Taken just before the repeated click, so the difference shows what that click alone
    // mirrored.
    const int mirrored = m_sync->commands.size();
    QTest::mouseClick(b2, Qt::LeftButton);
    QCOMPARE(payloads(m_sent), ByteList({"on1", "off1", "on2"}));
    // The states are written again all the same.
    QCOMPARE(m_sync->commands.size(), mirrored + 3);
    QCOMPARE(QList<int>({stored("b1", 2), stored("b2", 2), stored("b3", 2)}), QList<int>({0, 1, 0}));
    QCOMPARE(QList<bool>({b1->isSelected(), b2->isSelected(), b3->isSelected()}),
             QList<bool>({false, true, false}));
    QVERIFY(!r->isSelected());
    QCOMPARE(stored("r", 2), 0);

    // The relative button of the same id is a group of its own.
    QTest::mouseClick(r, Qt::LeftButton);
    QCOMPARE(payloads(m_sent).last(), QByteArray("onR"));
    QVERIFY(r->isSelected());
    QVERIFY(b2->isSelected());
    QCOMPARE(stored("r", 2), 1);
}

// A stored 1 restores the selection when the page is built. Restoring must neither send the on
// list nor mirror the state, or opening a page would switch devices.
void TstCmdElementCreators::storedSelectionStartsSelectedSilently()
{
    UIData::getInstance()->setThirdPartyData(QStringLiteral("main.json"), 0, QStringLiteral("lock"), 1);
    // Stored under group 2 because that is the group of the button below; the self-locking one
    // above is looked up under 0.
    UIData::getInstance()->setThirdPartyData(QStringLiteral("main.json"), 2, QStringLiteral("grouped"), 1);
    // Drops whatever the two calls above mirrored, so the later check sees only what building the
    // page causes.
    m_sync->commands.clear();
    QScopedPointer<PageWidget> page(
        makePage(cmdButton("lock", R"("self_locking": 1, )" + lists(cmd("on"), cmd("off"))) + ","
                 + cmdButton("grouped", R"("m_group_id": 2, )" + lists(cmd("on2"), cmd("off2")))));
    auto *lock = page->findChild<CmdButton *>(QStringLiteral("lock"));
    auto *grouped = page->findChild<CmdButton *>(QStringLiteral("grouped"));
    QVERIFY(lock && grouped);
    QVERIFY(lock->isSelected());
    QVERIFY(grouped->isSelected());
    QVERIFY(m_sent.isEmpty());
    QVERIFY(m_sync->commands.isEmpty());
    // The restored state is the real starting point of the toggle: the first click turns the
    // button off.
    QTest::mouseClick(lock, Qt::LeftButton);
    QCOMPARE(payloads(m_sent), ByteList({"off"}));
    QCOMPARE(stored("lock"), 0);
}

// Sending from a bound button puts off its query and pauses its feedback, so that a late report of
// the old state does not undo the click. After the pause, replies set the selection.
void TstCmdElementCreators::boundButtonPostponesAndPausesFeedback()
{
    QScopedPointer<PageWidget> page(
        makePage(cmdButton("bound", R"("self_locking": 1, )" + kFeedback + lists(cmd("a", 300) + "," + cmd("b", 0)))));
    auto *button = page->findChild<CmdButton *>(QStringLiteral("bound"));
    QVERIFY(button);
    // Building the page is enough to start the query; no click is needed.
    QCOMPARE(m_starts, QList<QVector<int>>({{4, 9}}));
    QTest::mouseClick(button, Qt::LeftButton);
    // One click reports one delay, though the list has two entries.
    QCOMPARE(m_delays, QList<QVector<int>>({{4, 9, 1000}}));
    QVERIFY(button->isSelected());
    // The box still reports the old state: ignored during the pause.
    answer("00");
    QVERIFY(button->isSelected());
    // The pause ends with time, so the test polls for it; answering sooner would only repeat the
    // ignored case above.
    QTRY_VERIFY_WITH_TIMEOUT(!button->feedbackGate()->isPaused(), 5000);
    answer("00");
    QVERIFY(!button->isSelected());
    answer("01");
    QVERIFY(button->isSelected());
    // One list, from the click. The two accepted replies changed the selection without sending
    // anything.
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(stored("bound"), 1);
}

// A relative button starts its query like a bound command button, but the replies do not touch its
// selection and its clicks report no delay.
void TstCmdElementCreators::relativeButtonQueriesItsFeedback()
{
    QScopedPointer<PageWidget> page(makePage(
        R"({"type": "CmdRelativeButton", "name": "rel", "w": 100, "h": 40, "self_locking": 1, )" + kFeedback
        + lists(cmd("on", 0, "127.0.0.9"), cmd("off", 0, "127.0.0.9")) + "}"));
    auto *button = page->findChild<CmdRelativeButton *>(QStringLiteral("rel"));
    QVERIFY(button);
    QVERIFY(button->feedbackGate()->isBound());
    QCOMPARE(m_starts, QList<QVector<int>>({{4, 9}}));
    // Its answers change nothing, and its sending puts off no query.
    answer("01");
    QVERIFY(!button->isSelected());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isSelected());
    QCOMPARE(m_sent.size(), 1);
    QVERIFY(m_delays.isEmpty());
    // With a command button this reply could deselect; here the clicked state has to remain.
    answer("00");
    QVERIFY(button->isSelected());
    // An unbound one starts no queries.
    m_starts.clear();
    QScopedPointer<PageWidget> unbound(makePage(
        R"({"type": "CmdRelativeButton", "name": "free", "w": 100, "h": 40, )" + lists(cmd("on"), cmd("off")) + "}"));
    QVERIFY(unbound->findChild<CmdRelativeButton *>(QStringLiteral("free")));
    QVERIFY(m_starts.isEmpty());
}

// Each row gives the page's wall state, the selected source, the computer related to it and the
// addresses expected from one click. Two equal addresses stand for press and release, which each
// send a list; an empty list means the click sends nothing.
void TstCmdElementCreators::relativeButtonTarget_data()
{
    QTest::addColumn<bool>("wall");
    QTest::addColumn<QByteArray>("sourceId");
    QTest::addColumn<QByteArray>("relIp");
    QTest::addColumn<QByteArray>("selfLocking");
    QTest::addColumn<ByteList>("addresses");
    QTest::newRow("related computer") << true << QByteArray("S") << QByteArray("127.0.0.3") << QByteArray("0")
                                      << ByteList{"127.0.0.3", "127.0.0.3"};
    QTest::newRow("no related computer: the source") << true << QByteArray("S") << QByteArray() << QByteArray("0")
                                                     << ByteList{"127.0.0.4", "127.0.0.4"};
    QTest::newRow("no selected window") << true << QByteArray() << QByteArray() << QByteArray("0") << ByteList{};
    QTest::newRow("no wall") << false << QByteArray("S") << QByteArray("127.0.0.3") << QByteArray("0")
                             << ByteList{};
    // One address, since a self-locking button sends once per click. It is the one written in the
    // JSON, although a related computer is known.
    QTest::newRow("self-locking: the page file's addresses")
        << true << QByteArray("S") << QByteArray("127.0.0.3") << QByteArray("1") << ByteList{"127.0.0.9"};
}

void TstCmdElementCreators::relativeButtonTarget()
{
    QFETCH(bool, wall);
    QFETCH(QByteArray, sourceId);
    QFETCH(QByteArray, relIp);
    QFETCH(QByteArray, selfLocking);
    QFETCH(ByteList, addresses);
    // init() does not empty this table. Without the delete, the record for S from the first row
    // would still be there in the row that expects none.
    QVERIFY(m_db->exec("DELETE FROM dp_source_extension"));
    if (!relIp.isEmpty())
        QVERIFY(m_db->exec("INSERT INTO dp_source_extension (id, rel_pos_x, rel_pos_y, rel_mode, rel_ip) VALUES "
                           "('S', 0, 0, 0, '" + relIp + "')"));
    QScopedPointer<PageWidget> page(makePage(
        R"({"type": "CmdRelativeButton", "name": "rel", "w": 100, "h": 40, "self_locking": )" + selfLocking + ", "
        + lists(cmd("on", 0, "127.0.0.9"), cmd("off", 0, "127.0.0.9")) + "}"));
    // Stands in for the page's wall: the selected window shows the source.
    page->setCurrentSourceLookup([&](SourceInfo *source) {
        qstrcpy(source->id, sourceId.constData());
        qstrcpy(source->ip, "127.0.0.4");
        return wall;
    });
    auto *button = page->findChild<CmdRelativeButton *>(QStringLiteral("rel"));
    QVERIFY(button);
    // The button stays visible in every row, including those where a click has no target.
    QVERIFY(!button->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    ByteList sentTo;
    for (const CmdMessageList &list : qAsConst(m_sent)) {
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().port, kPort);
        sentTo << list.first().ipText().toUtf8();
    }
    QCOMPARE(sentTo, addresses);
    // The press comes first, so the first list carries the on command with only its address
    // changed.
    if (!addresses.isEmpty())
        QCOMPARE(m_sent.first().first().data, QByteArray("on"));
}

// In this mode the value picks the entry: its distance from the minimum is the index. Each change
// made through setValue() is stored, whether or not it has an entry to send.
void TstCmdElementCreators::sliderSendsStoresAndFollowsFeedback()
{
    QScopedPointer<PageWidget> page(makePage(
        R"({"type": "CmdProgress", "name": "vol", "x": 100, "y": 100, "w": 300, "h": 30, "min": 10, "max": 40, )"
        + kFeedback + lists(cmd("v10") + "," + cmd("bad", 0, "10.0.0.256") + "," + cmd("v11") + "," + cmd("v12") + ","
                + cmd("v13"))
        + "}"));
    auto *slider = page->findChild<CmdProgress *>(QStringLiteral("vol"));
    QVERIFY(slider);
    QCOMPARE(slider->cmdList().size(), 4);
    // 12 - 10 = 2, the third entry kept. Had the bad entry stayed in the list, index 2 would be
    // v11.
    slider->setValue(12);
    QCOMPARE(payloads(m_sent), ByteList({"v12"}));
    QCOMPARE(m_delays, QList<QVector<int>>({{4, 9, 5000}}));
    // 14 - 10 = 4 is past the last index 3: nothing is sent, yet the value is stored.
    slider->setValue(14);
    QCOMPARE(payloads(m_sent), ByteList({"v12"}));
    QCOMPARE(stored("vol"), 14);
    // Feedback sets the value, and sends and stores nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!slider->feedbackGate()->isPaused(), 5000);
    // decode() reads "1E" as 30, which lies within the range 10 to 40. The stored value stays at
    // the 14 set before.
    answer("1E");
    QCOMPARE(slider->value(), 30);
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(stored("vol"), 14);

    // The stored value comes back with the page, without sending.
    page.reset(makePage(R"({"type": "CmdProgress", "name": "vol", "w": 300, "h": 30, "min": 10, "max": 40, )"
                        + lists(cmd("v10") + "," + cmd("v11")) + "}"));
    QCOMPARE(page->findChild<CmdProgress *>(QStringLiteral("vol"))->value(), 14);
    QCOMPARE(m_sent.size(), 1);
}

// The value label appears while the handle is dragged, shows the current value next to the handle
// and disappears on release.
void TstCmdElementCreators::sliderLabelFollowsTheDrag()
{
    QScopedPointer<PageWidget> page(makePage(
        R"({"type": "CmdProgress", "name": "vol", "x": 100, "y": 100, "w": 300, "h": 30, "label_w": 30, "label_h": 16})"));
    page->show();
    auto *slider = page->findChild<CmdProgress *>(QStringLiteral("vol"));
    QVERIFY(slider);
    QLabel *label = slider->valueLabel();
    // The label belongs to the page, not to the slider, so its position is in page coordinates and
    // can lie outside the slider's rectangle.
    QCOMPARE(label->parentWidget(), page.data());
    QCOMPARE(label->size(), QSize(30, 16));
    QVERIFY(label->isHidden());
    const int y = slider->height() / 2;
    // Uses mouse() rather than the QTest helpers so that the move explicitly carries the held left
    // button.
    mouse(slider, QEvent::MouseButtonPress, QPoint(10, y));
    mouse(slider, QEvent::MouseMove, QPoint(150, y));
    QVERIFY(!label->isHidden());
    QCOMPARE(label->text(), QString::number(slider->value()));
    QPoint handle;
    slider->getHandlePos(handle);
    // The label sits 2 pixels below the point that getHandlePos() reports.
    QCOMPARE(label->pos(), handle + QPoint(0, 2));
    mouse(slider, QEvent::MouseButtonRelease, QPoint(150, y));
    QVERIFY(label->isHidden());
}

void TstCmdElementCreators::sliderKeyDefaultsAndStepZero()
{
    // Has to be announced before the page is built, since the warning comes up then. Qt Test fails
    // the test if the expected message does not appear, so this also checks that a step of 0 is
    // reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("command slider rel .*\"step\" 0"));
    QScopedPointer<PageWidget> page(makePage(
        R"({"type": "CmdProgress", "name": "plain", "w": 300, "h": 30, "thumb_h": 30},
           {"type": "CmdProgress", "name": "rel", "w": 300, "h": 30, "step": 0, "cmd_progress_mode": 1, )"
        + lists(cmd("up") + "," + cmd("down")) + "}"));
    auto *plain = page->findChild<CmdProgress *>(QStringLiteral("plain"));
    QVERIFY(plain);
    // Only the thumb height is given for this slider; the widths, margins and maximum checked here
    // are the defaults.
    QCOMPARE(plain->m_thumbWidth, 20);
    QCOMPARE(plain->m_thumbPressWidth, 20);
    // The pressed thumb is never smaller than the thumb.
    QCOMPARE(plain->m_thumbPressHeight, 30);
    QCOMPARE(plain->m_grooveMarginLeft, 0);
    QCOMPARE(plain->m_grooveMarginTop, 0);
    QCOMPARE(plain->m_maximum, 100);
    auto *rel = page->findChild<CmdProgress *>(QStringLiteral("rel"));
    QVERIFY(rel);
    // From 0 to 3 with a step of 0, which counts as 1, makes three steps up. The relative mode
    // sends the first entry once per step, each in a list of its own.
    rel->setValue(3);
    QCOMPARE(payloads(m_sent), ByteList({"up", "up", "up"}));
}

// The switch changes on the press, without waiting for the release. A user's press sends, stores
// and mirrors; a reply changes the shown state and does none of the three.
void TstCmdElementCreators::switchSendsStoresAndFollowsFeedback()
{
    UIData::getInstance()->setThirdPartyData(QStringLiteral("main.json"), 0, QStringLiteral("power"), 1);
    // Forgets what storing the initial 1 mirrored, so the counts below start at zero.
    m_sync->commands.clear();
    QScopedPointer<PageWidget> page(
        makePage(R"({"type": "CmdStatusButton", "name": "power", "w": 120, "h": 40, "text": "开", "off_text": "关", )"
                 + kFeedback + lists(cmd("on"), cmd("off")) + "}"));
    auto *power = page->findChild<CmdStatusButton *>(QStringLiteral("power"));
    QVERIFY(power);
    // Checked from the stored value, with nothing sent for it.
    QVERIFY(power->isChecked());
    QVERIFY(m_sent.isEmpty());
    QTest::mousePress(power, Qt::LeftButton);
    QVERIFY(!power->isChecked());
    QCOMPARE(payloads(m_sent), ByteList({"off"}));
    QCOMPARE(m_delays, QList<QVector<int>>({{4, 9, 600}}));
    QCOMPARE(stored("power"), 0);
    QCOMPARE(m_sync->commands.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!power->feedbackGate()->isPaused(), 5000);
    answer("01");
    QVERIFY(power->isChecked());
    QCOMPARE(m_sent.size(), 1);
    // Still the 0 from the press, although the reply has checked the switch again.
    QCOMPARE(stored("power"), 0);
    QCOMPARE(m_sync->commands.size(), 1);
}

// Compares rendered images, because an absent text is visible only in what the switch paints.
void TstCmdElementCreators::switchWithoutTextsShowsNone()
{
    QScopedPointer<PageWidget> page(makePage(R"({"type": "CmdStatusButton", "name": "bare", "w": 120, "h": 40})"));
    auto *bare = page->findChild<CmdStatusButton *>(QStringLiteral("bare"));
    QVERIFY(bare);
    // Without animation the state is drawn in its final position at once; otherwise a grab could
    // catch the handle on its way.
    bare->setAnimation(false);
    // Against the same switch with its texts emptied, and unlike one that
    // keeps the built-in texts.
    QWidget holder;
    // The holder is declared first and so destroyed last: both switches, which live on the stack,
    // leave their parent before it would try to delete them.
    MySwitchButton reference(&holder), withTexts(&holder);
    for (MySwitchButton *other : {&reference, &withTexts}) {
        other->setAnimation(false);
        // The images can be equal only if all three switches have the same size.
        other->resize(bare->size());
    }
    reference.setTextOn(QString());
    reference.setTextOff(QString());
    auto image = [](MySwitchButton *button) {
        // One common pixel format, so that the comparison does not depend on the format grab()
        // returns.
        return button->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (bool on : {true, false}) {
        // The cast gives all three list items the same pointer type, which a braced list in a
        // range-based for needs.
        for (MySwitchButton *button : {static_cast<MySwitchButton *>(bare), &reference, &withTexts})
            button->setChecked(on);
        QCOMPARE(image(bare), image(&reference));
        // Guards the check above: if the texts were not painted at all, the image with texts would
        // match as well.
        QVERIFY(image(bare) != image(&withTexts));
    }
}

// Buttons of type 1 choose an input, type 2 outputs, and type 0 sends its commands with {IN} and
// {OUT} replaced by the chosen indexes. Several outputs may be chosen at once, and each gets its
// own command.
void TstCmdElementCreators::matrixSwitchSendsOneListPerPress()
{
    // Through the real sender thread to a device on loopback.
    CmdElementSender::setSink(nullptr);
    DatagramRecorder device;
    QVERIFY(device.start(kDevice, kPort));
    auto matrix = [](const QByteArray &name, int type, const QByteArray &index, const QByteArray &on = {}) {
        return R"({"type": "MatrixButton", "name": ")" + name + R"(", "w": 60, "h": 40, "matrix_id": 1, )"
               R"("matrix_button_type": )" + QByteArray::number(type) + R"(, "matrix_index": ")" + index + R"(", )"
               + lists(on) + "}";
    };
    QScopedPointer<PageWidget> page(makePage(
        matrix("in3", 1, "3") + "," + matrix("out1", 2, "1") + "," + matrix("out4", 2, "4") + ","
        + matrix("in01", 1, "01") + "," + matrix("out0F", 2, "0F") + "," + matrix("text", 0, "", cmd("{IN},{OUT}"))
        + "," + matrix("hex", 0, "", cmd("A5 {IN} {OUT}", 0, kDevice, 0))));
    // A failed QVERIFY in here returns from the lambda only; the test is marked as failed but goes
    // on with the next click.
    auto click = [&](const char *name) {
        auto *button = page->findChild<MatrixButton *>(QString::fromLatin1(name));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    click("in3");
    click("out1");
    click("out4");
    click("text");
    // One press of "text" with input 3 and outputs 1 and 4 chosen gives two datagrams, "3,1" and
    // "3,4".
    QVERIFY(device.waitForCount(2, 5000));
    QCOMPARE(device.payloads(), ByteList({"3,1", "3,4"}));
    // Sending clears the selection, so the next round must choose an input and an output again.
    for (MatrixButton *button : page->findChildren<MatrixButton *>())
        QVERIFY(!button->isSelected());

    click("in01");
    click("out0F");
    click("hex");
    // The third datagram in total. "A5 01 0F" was read as hexadecimal and leaves as three bytes,
    // not as text.
    QVERIFY(device.waitForCount(3, 5000));
    QCOMPARE(device.payloads().last(), QByteArray::fromHex("a5010f"));
}

// Follows the selection rules without a successful send: one input per matrix, outputs that
// toggle, and matrices that do not affect each other.
void TstCmdElementCreators::matrixSelection()
{
    auto matrix = [](const QByteArray &name, int id, int type, const QByteArray &index) {
        return R"({"type": "MatrixButton", "name": ")" + name + R"(", "w": 60, "h": 40, "matrix_id": )"
               + QByteArray::number(id) + R"(, "matrix_button_type": )" + QByteArray::number(type)
               + R"(, "matrix_index": ")" + index + R"(", )" + lists(cmd("{IN}:{OUT}")) + "}";
    };
    QScopedPointer<PageWidget> page(makePage(matrix("a1", 1, 1, "1") + "," + matrix("a2", 1, 1, "2") + ","
                                             + matrix("b1", 2, 1, "1") + "," + matrix("out", 1, 2, "5") + ","
                                             + matrix("go", 1, 0, "") + "," + matrix("odd", 1, 7, "9")));
    auto button = [&](const char *name) { return page->findChild<MatrixButton *>(QString::fromLatin1(name)); };
    // The lookup returns null for an unknown name, so all six buttons are checked here before the
    // clicks use them.
    QVERIFY(button("a1") && button("a2") && button("b1") && button("out") && button("go") && button("odd"));
    QTest::mouseClick(button("b1"), Qt::LeftButton);
    QTest::mouseClick(button("a1"), Qt::LeftButton);
    // Replaces a1 as the input of matrix 1; b1 has the same role in matrix 2 and stays selected.
    QTest::mouseClick(button("a2"), Qt::LeftButton);
    QVERIFY(!button("a1")->isSelected());
    QVERIFY(button("a2")->isSelected());
    QVERIFY(button("b1")->isSelected());
    // A selected input pressed again stays selected.
    QTest::mouseClick(button("a2"), Qt::LeftButton);
    QVERIFY(button("a2")->isSelected());
    // An output, unlike an input, is deselected by a second click. That also leaves matrix 1
    // without an output for the press of "go" below.
    QTest::mouseClick(button("out"), Qt::LeftButton);
    QTest::mouseClick(button("out"), Qt::LeftButton);
    QVERIFY(!button("out")->isSelected());
    // No output: nothing sent, the input deselected; matrix 2 keeps its own.
    QTest::mouseClick(button("go"), Qt::LeftButton);
    QVERIFY(!button("a2")->isSelected());
    QVERIFY(button("b1")->isSelected());
    // No input: nothing sent, the output deselected.
    QTest::mouseClick(button("out"), Qt::LeftButton);
    QTest::mouseClick(button("go"), Qt::LeftButton);
    QVERIFY(!button("out")->isSelected());
    // A type of 7 is neither input, output nor sender: the button is created, but a click does not
    // select it.
    QTest::mouseClick(button("odd"), Qt::LeftButton);
    QVERIFY(!button("odd")->isSelected());
    // Covers the whole test; each press of "go" lacked either an input or an output.
    QVERIFY(m_sent.isEmpty());
}

// These buttons send no commands. A click reaches the page as a signal with the division or the
// page direction, and a change of wall hides or shows them.
void TstCmdElementCreators::matrixDivisionAndPageButtons()
{
    QScopedPointer<PageWidget> page(makePage(R"({"type": "MatrixDivBtn", "name": "div", "w": 60, "h": 40},
        {"type": "MatrixDivBtn", "name": "div3", "w": 60, "h": 40, "row": 3, "col": 4},
        {"type": "MatrixPageBtn", "name": "next", "w": 60, "h": 40, "page_direction": 1})"));
    auto *div = page->findChild<ShowNumButton *>(QStringLiteral("div"));
    auto *div3 = page->findChild<ShowNumButton *>(QStringLiteral("div3"));
    auto *next = page->findChild<MatrixPageButton *>(QStringLiteral("next"));
    QVERIFY(div && div3 && next);
    // Stands in for the page's wall element, which adds the shown wall.
    const int wallType = 0, wallId = 6;
    QList<QVector<int>> divisions, pages;
    connect(page.data(), &PageWidget::signalSetMatrixDiv, this,
            [&](int row, int col) { divisions.append({wallType, wallId, row, col}); });
    connect(page.data(), &PageWidget::signalSetMatrixNext, this,
            [&](int nextPage) { pages.append({wallType, wallId, nextPage}); });
    QTest::mouseClick(div, Qt::LeftButton);
    QTest::mouseClick(div3, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    // "div" has no row or col in the JSON and falls back to 2 x 2; "div3" passes on its 3 and 4.
    QCOMPARE(divisions, QList<QVector<int>>({{0, 6, 2, 2}, {0, 6, 3, 4}}));
    QCOMPARE(pages, QList<QVector<int>>({{0, 6, 1}}));

    QVERIFY(!div->isHidden() && !next->isHidden());
    // The change to (1, 2) hides all three buttons and the change to (0, 6) brings them back, so
    // the hiding is not permanent.
    emit page->signalWallChange(1, 2);
    QVERIFY(div->isHidden() && div3->isHidden() && next->isHidden());
    emit page->signalWallChange(0, 6);
    QVERIFY(!div->isHidden() && !div3->isHidden() && !next->isHidden());
}

// One row per language, because each language has a page file of its own and a mistake may sit in
// just one of them.
void TstCmdElementCreators::samplePageBuildsEveryCommandElement_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"zh_cn", "zh_tw", "en", "ru"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// Loads the shipped page files instead of a snippet. Element names, the number of slider commands
// and the matrix commands are fixed here, so a change to the sample page has to be made in all
// four languages and in this test.
void TstCmdElementCreators::samplePageBuildsEveryCommandElement()
{
    QFETCH(QString, language);
    PageWidget page(0, 1, QStringLiteral(TRIVANE_SHIPPED_DATA_DIR "/Project/config/%1/main.json").arg(language));
    QVERIFY(page.findChild<CmdButton *>(QStringLiteral("projector")));
    QVERIFY(page.findChild<CmdStatusButton *>(QStringLiteral("power")));
    auto *volume = page.findChild<CmdProgress *>(QStringLiteral("volume"));
    QVERIFY(volume);
    QCOMPARE(volume->cmdList().size(), 11);
    QCOMPARE(page.findChildren<MatrixButton *>().size(), 3);
    QVERIFY(page.findChild<ShowNumButton *>(QStringLiteral("division")));
    // The matrix of the sample switches: input 1 to output 1.
    for (const char *name : {"input1", "output1", "switch"})
        QTest::mouseClick(page.findChild<MatrixButton *>(QString::fromLatin1(name)), Qt::LeftButton);
    QCOMPARE(payloads(m_sent), ByteList({"1V1."}));
    // The address written in the sample page, not kDevice. The list ends in the sink from init().
    QCOMPARE(m_sent.first().first().ipText(), QStringLiteral("127.0.0.1"));
}

// Creates the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstCmdElementCreators)
#include "tst_cmdelementcreators.moc"
