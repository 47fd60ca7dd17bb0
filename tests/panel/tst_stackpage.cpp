/*
 * Checks which pages a StackPage builds for a place, which one it shows, and how links, outside
 * requests, a second load and deletion change that. Tests write small page files into a temporary
 * directory, wrap them with entry() and pass them to loadPages(); built() and visible() then
 * reduce the stack to strings that can be compared in one step. The notifier, the sync manager and
 * the screen size are shared by the program, so init() sets them up and cleanup() takes them down
 * around each test, and a stack has to be gone before its test returns.
 */
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstring>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "net/thirddatamanager.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "panel/stackpage.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/recordingsyncmanager.h"
#include "tests/support/testworkdir.h"

namespace {

PageInfo entry(const QString &path, int placeId, int mainPage = 0)
{
    PageInfo info;
    // The path is stored as UTF-8, so its length in bytes, not in characters, has to fit into
    // pageFile.
    const QByteArray utf8 = path.toUtf8();
    std::memcpy(info.pageFile, utf8.constData(), size_t(utf8.size()));
    info.placeId = placeId;
    info.mainPage = mainPage;
    return info;
}

// Gives one "file@place" text per built page, in list order, for example "p0.json@5".
QStringList built(const StackPage &stack)
{
    QStringList out;
    for (const PageWidget *page : stack.pageList())
        out << QStringLiteral("%1@%2").arg(page->pageFileName()).arg(page->placeId());
    return out;
}

QStringList visible(const StackPage &stack)
{
    QStringList out;
    for (const PageWidget *page : stack.pageList()) {
        // The tests never show the stack itself, so isVisible() would be false for each page.
        // isVisibleTo() asks whether the page would appear if the stack were shown.
        if (page->isVisibleTo(&stack))
            out << page->pageFileName();
    }
    return out;
}

// Emits a service signal that reaches pages queued, from its own thread,
// until stopped.
class ServiceEmitter : public QThread
{
public:
    // Set by the test's thread while run() reads it, hence atomic.
    std::atomic<bool> stop{false};

protected:
    void run() override
    {
        // Loops without a pause, so that deliveries are still waiting in the queue when the stack
        // is deleted.
        while (!stop)
            emit SyncTcpJsonDataProcManager::getInstance()->signalThirdIntDataChangeProcess(
                QStringLiteral("a.json"), 0, QStringLiteral("x"), 1);
    }
};

} // namespace

class TstStackPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowOfTheForm();
    void pagesOfThePlace();
    void mainPageShownFirst_data();
    void mainPageShownFirst();
    void pageLinks();
    void externalPageChange_data();
    void externalPageChange();
    void secondLoadReplacesThePages();
    void deletingTheStackWhileServicesEmit();

private:
    // Writes a page with a single element and returns its full path, or an empty string if the
    // write failed.
    QString file(const QString &name);

    TestWorkDir *m_dir = nullptr;
    RecordingNotifier *m_notifier = nullptr;
    RecordingSyncManager *m_sync = nullptr;
};

void TstStackPage::init()
{
    m_dir = new TestWorkDir;
    QVERIFY(m_dir->isValid());
    m_notifier = new RecordingNotifier;
    m_notifier->install();
    m_sync = new RecordingSyncManager;
    m_sync->install();
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1920, 1040));
    // Mode 1 gives a window with a frame; windowOfTheForm changes the value, so it is set again
    // before each test.
    UIData::getInstance()->m_appWindowMode = 1;
}

void TstStackPage::cleanup()
{
    // deletingTheStackWhileServicesEmit registers a creator that refers to its local variables, so
    // it must not outlive that test.
    PageWidget::creators().clear();
    PageScreen::instance()->setAvailableGeometry(QRect());
    delete m_sync;
    m_sync = nullptr;
    delete m_notifier;
    m_notifier = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

QString TstStackPage::file(const QString &name)
{
    const QString relative = QStringLiteral("Resources/data/Project/config/en/") + name;
    if (!m_dir->writeFile(relative, R"({"Control": [{"type": "Page"}]})"))
        return QString();
    return m_dir->filePath(relative);
}

void TstStackPage::windowOfTheForm()
{
    GlobalData::getInstance()->m_appName = QStringLiteral("Panel app");
    // The mode is set before each stack is constructed, as the window flags are checked on the new
    // object straight away.
    UIData::getInstance()->m_appWindowMode = 0;
    StackPage frameless;
    QCOMPARE(frameless.objectName(), QStringLiteral("StackPage"));
    QCOMPARE(frameless.windowTitle(), QStringLiteral("Panel app"));
    // Asks for all bits of the mask together; other window flags may differ.
    QCOMPARE(int(frameless.windowFlags() & 0xC800), 0xC800);
    UIData::getInstance()->m_appWindowMode = 1;
    StackPage framed;
    QVERIFY(!(framed.windowFlags() & Qt::FramelessWindowHint));
}

void TstStackPage::pagesOfThePlace()
{
    StackPage stack;
    // For place 5, the entries with place 0 and -1 are built as well and take over the stack's
    // place. The entry for place 7 is not built, yet it stays in pages(), which is why that holds
    // four.
    stack.loadPages(5, {entry(file("p0.json"), 0), entry(file("pm.json"), -1), entry(file("p5.json"), 5),
                        entry(file("p7.json"), 7)});
    QCOMPARE(built(stack), QStringList({"p0.json@5", "pm.json@5", "p5.json@5"}));
    QCOMPARE(stack.pages().size(), 4);
    for (PageWidget *page : stack.pageList()) {
        QCOMPARE(page->parentWidget(), &stack);
        QCOMPARE(page->geometry(), QRect(0, 0, 1920, 1040));
    }
    // No entry is flagged as main page, so the first one built is shown.
    QCOMPARE(visible(stack), QStringList({"p0.json"}));
}

// In the third flag, 2 is a code of this test: a main page that belongs to place 9 instead of 3.
void TstStackPage::mainPageShownFirst_data()
{
    QTest::addColumn<QList<int>>("mainFlags");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two flagged: the first built") << QList<int>{0, 1, 1} << "b.json";
    QTest::newRow("none flagged: the first built") << QList<int>{0, 0, 0} << "a.json";
    QTest::newRow("flagged entry of another place skipped") << QList<int>{0, 0, 2} << "a.json";
}

void TstStackPage::mainPageShownFirst()
{
    QFETCH(QList<int>, mainFlags);
    QFETCH(QString, shown);
    StackPage stack;
    // With {0, 0, 2} the third entry becomes place 9 with mainPage 1. It is not built for place 3,
    // so its flag has no effect and a.json is shown.
    stack.loadPages(3, {entry(file("a.json"), 3, mainFlags[0]), entry(file("b.json"), 3, mainFlags[1]),
                        entry(file("c.json"), mainFlags[2] == 2 ? 9 : 3, mainFlags[2] ? 1 : 0)});
    QCOMPARE(visible(stack), QStringList({shown}));
}

void TstStackPage::pageLinks()
{
    StackPage stack;
    stack.loadPages(5, {entry(file("a.json"), 5, 1), entry(file("b.json"), 5), entry(file("p7.json"), 7)});
    PageWidget *a = stack.pageList().at(0);
    QCOMPARE(visible(stack), QStringList({"a.json"}));

    // Case matters; a target that is nowhere leaves the asking page up.
    emit a->signalSwitchPage(QStringLiteral("B.json"));
    emit a->signalSwitchPage(QStringLiteral("none.json"));
    QCOMPARE(visible(stack), QStringList({"a.json"}));
    QCOMPARE(stack.pageList().size(), 2);

    emit a->signalSwitchPage(QStringLiteral("b.json"));
    QCOMPARE(visible(stack), QStringList({"b.json"}));

    // A page of another place is built on the first link, with its place.
    PageWidget *b = stack.pageList().at(1);
    // The new page keeps its own place 7, unlike the entries with place 0 or -1, which take the
    // stack's.
    emit b->signalSwitchPage(QStringLiteral("p7.json"));
    QCOMPARE(built(stack), QStringList({"a.json@5", "b.json@5", "p7.json@7"}));
    QCOMPARE(visible(stack), QStringList({"p7.json"}));
    // Going back and following the link again has to reuse the page already built, so the list
    // stays at three.
    emit stack.pageList().at(2)->signalSwitchPage(QStringLiteral("a.json"));
    emit a->signalSwitchPage(QStringLiteral("p7.json"));
    QCOMPARE(stack.pageList().size(), 3);
    QCOMPARE(visible(stack), QStringList({"p7.json"}));

    QVERIFY(m_notifier->boxes.isEmpty());
    emit stack.pageList().at(2)->signalSwitchPage(QString());
    // Runs the event loop while waiting, so the message box may come after the emit has returned.
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.at(0).title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.at(0).text, QStringLiteral("跳转页不能为空!"));
    QCOMPARE(visible(stack), QStringList({"p7.json"}));

    QSignalSpy home(&stack, &StackPage::signalShowMainWindow);
    // The page that emits is hidden at this point; the stack passes the request on all the same.
    emit b->signalShowMainWindow();
    QCOMPARE(home.count(), 1);
}

// "p7" is among the entries but belongs to another place: a link would build it, while an outside
// request only reaches pages already built.
void TstStackPage::externalPageChange_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("name") << "main" << QStringList{"main.json"};
    QTest::newRow("file name") << "main.json" << QStringList{"main.json"};
    QTest::newRow("empty") << "" << QStringList{"a.json"};
    QTest::newRow("page not built") << "p7" << QStringList{"a.json"};
    QTest::newRow("case matters") << "Main" << QStringList{"a.json"};
}

void TstStackPage::externalPageChange()
{
    QFETCH(QString, page);
    QFETCH(QStringList, shown);
    StackPage stack;
    stack.loadPages(5, {entry(file("a.json"), 5), entry(file("main.json"), 5), entry(file("p7.json"), 7)});
    QJsonObject obj{{"cmd", "page_change"}, {"page", page}};
    emit ThirdDataManager::getInstance()->signalThirdChangePageProcess(obj);
    // Checked without running the event loop, so the stack has to react during the emit itself.
    QCOMPARE(visible(stack), shown);
    QCOMPARE(stack.pageList().size(), 2);
}

void TstStackPage::secondLoadReplacesThePages()
{
    StackPage stack;
    stack.loadPages(1, {entry(file("a.json"), 1), entry(file("b.json"), 1)});
    QPointer<PageWidget> old = stack.pageList().at(0);
    stack.loadPages(2, {entry(file("c.json"), 2)});
    // QPointer turns null when its object is destroyed. No events are processed in between, so the
    // old pages must be deleted directly and not left for later.
    QVERIFY(!old);
    QCOMPARE(built(stack), QStringList({"c.json@2"}));
    // Looks at the child widgets too, since a page dropped from the list could still be alive
    // under the stack.
    QCOMPARE(stack.findChildren<PageWidget *>().size(), 1);
    QCOMPARE(visible(stack), QStringList({"c.json"}));
}

void TstStackPage::deletingTheStackWhileServicesEmit()
{
    // An element connected to a service, as the element creators connect them.
    std::atomic<int> calls{0};
    std::atomic<bool> deleted{false};
    std::atomic<int> callsAfterDelete{0};
    PageWidget::creators().setCreator(ElementType::Label, [&](PageWidget &page, const QJsonObject &element) {
        const CommonKeys keys = page.readCommonKeys(element);
        auto *label = new QLabel(&page);
        page.placeElement(label, ElementType::Label, keys);
        // The label is the context object: it lives in the test's thread, so emissions from the
        // other thread are queued to it, and Qt discards those still waiting once the label is
        // destroyed.
        QObject::connect(SyncTcpJsonDataProcManager::getInstance(),
                         &SyncTcpJsonDataProcManager::signalThirdIntDataChangeProcess, label,
                         [&, label, pagePtr = &page](const QString &, int, const QString &, int) {
                             ++calls;
                             if (deleted)
                                 ++callsAfterDelete;
                             // Uses the page on purpose: the pointer is good only as long as the
                             // page lives, and the label, being its child, does not outlive it.
                             label->setText(pagePtr->pageFileName());
                         });
    });
    const QString path = m_dir->filePath(QStringLiteral("a.json"));
    QVERIFY(m_dir->writeFile(QStringLiteral("a.json"), R"({"Control": [{"type": "Label", "name": "l"}]})"));

    ServiceEmitter emitter;
    auto *stack = new StackPage;
    // Both entries are built for place 1, so two pages from the same file listen to the service.
    stack->loadPages(1, {entry(path, 1), entry(path, 0)});
    emitter.start();
    // Waits until deliveries are flowing, so that the deletion happens in the middle of them.
    QTRY_VERIFY(calls > 10);
    delete stack;
    // Deliveries run in this same thread, so none can slip in between the deletion and this line.
    deleted = true;
    QJsonObject change{{"page", "a"}};
    emit ThirdDataManager::getInstance()->signalThirdChangePageProcess(change);
    // Gives deliveries left in the queue the chance to run and be counted.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    emitter.stop = true;
    // The thread has to finish before its object goes out of scope, because Qt aborts the program
    // when a running QThread is destroyed.
    emitter.wait();
    QCoreApplication::processEvents();
    QCOMPARE(callsAfterDelete.load(), 0);
}

QTEST_MAIN(TstStackPage)
#include "tst_stackpage.moc"
