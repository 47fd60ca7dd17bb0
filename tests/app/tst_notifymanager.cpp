/*
 * Runs the notification manager with real windows on the primary screen. A message passed to
 * notify() gets a window in a numbered slot while there is room, otherwise it waits and a count
 * window shows how many are waiting; when a window goes, the others move up and a waiting message
 * takes the free slot. The tests follow that path through clicks, expiry, styles and destruction.
 * Much of it happens in animations and deferred deletion, so results that need the event loop are
 * awaited with the QTRY macros, and windows that may vanish are held in QPointer.
 */
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "app/globaldata.h"
#include "app/notifycountwnd.h"
#include "app/notifymanager.h"
#include "app/notifywnd.h"
#include "app/widgetnotifier.h"
#include "tests/support/testworkdir.h"

namespace {
// 600000 ms is ten minutes, so during a test a window goes only when the test closes it.
const int kLong = 600000; // display time no test waits for

QRect area()
{
    // Expected positions are computed from the usable part of the real screen, so they hold for
    // whatever resolution and task bar the machine has.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QImage iconImage(const QString &path)
{
    // Repeats the 32 x 32 smooth scaling expected of the icon labels, so that pictures can be
    // compared pixel by pixel.
    return QPixmap(path).scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
}
} // namespace

class TstNotifyManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void slotsPerCorner_data();
    void slotsPerCorner();
    void twelveMessages();
    void closingSlot2MovesOthersUp();
    void clicks();
    void displayTimeOfMessage();
    void body_data();
    void body();
    void styleOfMessage();
    void countWindowComesBackDuringFadeOut();
    void widgetNotifierConfiguration();
    void globalDataNotifyShowsWindow();
    void windowsGoWithManager();

private:
    // Held as a member so that the directory lasts from initTestCase() until the test object is
    // destroyed.
    std::unique_ptr<TestWorkDir> m_work;
};

void TstNotifyManager::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
    // area() dereferences the primary screen without a check. A failure here makes Qt Test skip
    // the other functions instead of letting them crash.
    QVERIFY(QGuiApplication::primaryScreen());
}

void TstNotifyManager::slotsPerCorner_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QPoint>("slot1");
    QTest::addColumn<QPoint>("slot2");
    const QRect a = area();
    const int l = a.left(), t = a.top(), r = a.right(), b = a.bottom();
    // The anchor is (l + 10, t + 10); the top corners take one spacing of 10 off again, so slot 1
    // starts at t. Slot 2 is 80 + 10 lower.
    QTest::newRow("top-left") << 0 << QPoint(l + 10, t) << QPoint(l + 10, t + 90);
    QTest::newRow("top-right") << 1 << QPoint(r - 330, t) << QPoint(r - 330, t + 90);
    QTest::newRow("bottom-left") << 2 << QPoint(l + 10, b - 90) << QPoint(l + 10, b - 180);
    // From the anchor (r - 10, b - 10) the window size is subtracted: r - 10 - 320 = r - 330 and b
    // - 10 - 80 = b - 90. The next slot up is another 90 less.
    QTest::newRow("bottom-right") << 3 << QPoint(r - 330, b - 90) << QPoint(r - 330, b - 180);
}

void TstNotifyManager::slotsPerCorner()
{
    QFETCH(int, corner);
    QFETCH(QPoint, slot1);
    QFETCH(QPoint, slot2);
    NotifyManager manager;
    manager.setCorner(corner, 10, 10);
    manager.setDisplayTime(kLong);
    manager.notify("one", "first");
    manager.notify("two", "second");
    // The list is in slot order, oldest message first, and is already filled when notify()
    // returns; only the fades need the event loop.
    const QList<NotifyWnd *> shown = manager.shownWindows();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0)->currentSlot(), 1);
    QCOMPARE(shown.at(1)->currentSlot(), 2);
    QCOMPARE(shown.at(0)->pos(), slot1);
    QCOMPARE(shown.at(1)->pos(), slot2);
    QCOMPARE(shown.at(0)->size(), QSize(320, 80));
    QVERIFY(shown.at(0)->isVisible());
    QCOMPARE(shown.at(0)->titleLabel()->text(), QString("one"));
    QCOMPARE(shown.at(1)->bodyLabel()->text(), QString("second"));
}

void TstNotifyManager::twelveMessages()
{
    NotifyManager manager;
    manager.setDisplayTime(kLong);
    for (int i = 1; i <= 12; ++i)
        manager.notify(QString("t%1").arg(i), QString("b%1").arg(i));
    // Five windows fill the stack and the other 12 - 5 = 7 messages wait. The count window takes
    // the slot after the last message, number 6.
    QCOMPARE(manager.shownWindows().size(), 5);
    QCOMPARE(manager.pendingCount(), 7);
    NotifyCountWnd *count = manager.countWindow();
    QCOMPARE(count->currentSlot(), 6);
    QCOMPARE(count->countLabel()->text(), QString("7"));
    QVERIFY(count->isVisible());
    QTRY_VERIFY(count->isBlinking());
    // A thirteenth message while seven wait is dropped.
    manager.notify("t13", "b13");
    QCOMPARE(manager.pendingCount(), 7);
    QCOMPARE(count->countLabel()->text(), QString("7"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(manager.shownWindows().at(i)->data().value("title").toString(), QString("t%1").arg(i + 1));
}

void TstNotifyManager::closingSlot2MovesOthersUp()
{
    NotifyManager manager;
    manager.setDisplayTime(kLong);
    for (int i = 1; i <= 6; ++i)
        manager.notify(QString("t%1").arg(i), QString("b%1").arg(i));
    // A copy of the raw pointers taken before the click. Entry 1 dangles once its window is
    // deleted, so afterwards only the other entries may be used.
    const QList<NotifyWnd *> before = manager.shownWindows();
    QCOMPARE(before.size(), 5);
    QPointer<NotifyWnd> second = before.at(1);
    // Positions are noted before anything moves; they are the targets that the windows from slots
    // 3 and 5 must reach.
    const QPoint slot2 = second->pos();
    const QPoint slot4 = before.at(3)->pos();

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(second->closeButton(), Qt::LeftButton);
    // Clicking the close button does not delete the window at once, so its end is awaited through
    // the QPointer.
    QTRY_VERIFY(second.isNull());
    // The windows of slots 3 to 5 slide into 2 to 4; the waiting message stays
    // waiting until the slide is over.
    QCOMPARE(manager.shownWindows().size(), 4);
    QCOMPARE(manager.pendingCount(), 1);
    // Slot numbers change as soon as the gap appears, while the positions follow with the slide;
    // hence a plain compare here and QTRY for the positions.
    QCOMPARE(before.at(2)->currentSlot(), 2);
    QCOMPARE(before.at(4)->currentSlot(), 4);
    QTRY_COMPARE(before.at(2)->pos(), slot2);
    QTRY_COMPARE(before.at(4)->pos(), slot4);

    QTRY_COMPARE(manager.shownWindows().size(), 5);
    // The waiting message may come in only after the slide. With an animation of 300 ms the limit
    // of 295 leaves 5 ms for timer rounding.
    QVERIFY2(clock.elapsed() >= 295, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(manager.pendingCount(), 0);
    NotifyWnd *newest = manager.shownWindows().at(4);
    QCOMPARE(newest->currentSlot(), 5);
    QCOMPARE(newest->titleLabel()->text(), QString("t6"));
    // Nothing waits any more: the count window fades out.
    QCOMPARE(manager.countWindow()->currentSlot(), 0);
    QTRY_VERIFY(!manager.countWindow()->isVisible());
}

// A left click on a window closes it and reports the message through notifyDetail; a right click
// closes it without a report.
void TstNotifyManager::clicks()
{
    NotifyManager manager;
    manager.setDisplayTime(kLong);
    QSignalSpy detail(&manager, &NotifyManager::notifyDetail);
    QVariantMap data;
    data.insert("id", 42);
    manager.notify("left", "body", data);
    manager.notify("right", "body");
    QPointer<NotifyWnd> left = manager.shownWindows().at(0);
    QPointer<NotifyWnd> right = manager.shownWindows().at(1);

    QTest::mouseClick(left, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    QTRY_COMPARE(detail.count(), 1);
    QVERIFY(left.isNull());
    const QVariantMap got = detail.at(0).at(0).toMap();
    // The reported map is the caller's data with the title and body added, so one map is enough to
    // identify the message.
    QCOMPARE(got.value("title").toString(), QString("left"));
    QCOMPARE(got.value("body").toString(), QString("body"));
    QCOMPARE(got.value("id").toInt(), 42);

    QTest::mouseClick(right, Qt::RightButton, Qt::NoModifier, QPoint(100, 40));
    QTRY_VERIFY(right.isNull());
    // Lets a signal that is still queued arrive, so that the unchanged count of 1 proves the right
    // click sent none.
    QCoreApplication::processEvents();
    QCOMPARE(detail.count(), 1);
}

void TstNotifyManager::displayTimeOfMessage()
{
    NotifyManager manager;
    manager.setDisplayTime(kLong);
    QVariantMap data;
    // A displayTime in the message data overrides the manager's time for that message alone: 50 ms
    // here, against ten minutes for its neighbour.
    data.insert("displayTime", 50);
    manager.notify("short", "lived", data);
    manager.notify("long", "lived");
    QPointer<NotifyWnd> shortLived = manager.shownWindows().at(0);
    QPointer<NotifyWnd> longLived = manager.shownWindows().at(1);
    // Attached before the event loop runs again, so the fade-in is counted as well. The spy keeps
    // its records after the window is gone.
    QSignalSpy hidden(shortLived.data(), &ArrangedWnd::visibleChanged);
    QTRY_VERIFY(shortLived.isNull());
    QCOMPARE(hidden.count(), 2); // faded in, then out
    QVERIFY(longLived);
    // The remaining window has moved from slot 2 to slot 1.
    QCOMPARE(longLived->currentSlot(), 1);
}

void TstNotifyManager::body_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("short") << "设备已上线";
    // Seven characters repeated 40 times make 280, meant to be far more than the label can take.
    QTest::newRow("long") << QString("很长的消息正文").repeated(40);
    QTest::newRow("empty") << "";
}

// Works out from the label's real size and font how many characters should fit, then checks that
// the window shortened the body to match.
void TstNotifyManager::body()
{
    QFETCH(QString, body);
    NotifyManager manager;
    manager.setDisplayTime(kLong);
    manager.notify("title", body);
    NotifyWnd *wnd = manager.shownWindows().at(0);
    QLabel *label = wnd->bodyLabel();
    const QFontMetrics metrics(label->font());
    const int tw = metrics.horizontalAdvance(body);
    QVERIFY(label->width() > 0 && label->height() > 0);
    // An empty body measures 0 px, so it has to leave before the division by tw below.
    if (body.isEmpty()) {
        QCOMPARE(label->text(), QString());
        return;
    }
    // Characters per line times whole lines. A body of 30 characters measuring 300 px in a label
    // 200 px wide gives 200 * 30 / 300 = 20 per line. Multiplying first keeps the precision, and
    // 64 bits keep the product from overflowing.
    const qint64 capacity =
        qint64(label->width()) * body.length() / tw * (label->height() / metrics.height());
    if (body.length() < capacity) {
        QCOMPARE(label->text(), body);
    } else {
        QCOMPARE(label->text().length(), int(capacity));
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        // Without the ellipsis, the shown text must be an unchanged beginning of the body.
        QVERIFY(body.startsWith(label->text().chopped(1)));
    }
}

// The sheet is chosen in this order: one carried by the message, then the one registered under its
// theme name, and the default for a missing or unknown theme.
void TstNotifyManager::styleOfMessage()
{
    NotifyManager manager;
    manager.setDisplayTime(kLong);
    manager.setStyleSheet("#notify-title{color: #123456;}", "blue");
    QVariantMap themed;
    themed.insert("theme", "blue");
    QVariantMap unknown;
    unknown.insert("theme", "nope");
    QVariantMap own;
    own.insert("styleSheet", "#notify-title{color: #654321;}");
    manager.notify("a", "b");
    manager.notify("a", "b", themed);
    manager.notify("a", "b", unknown);
    manager.notify("a", "b", own);
    const QList<NotifyWnd *> shown = manager.shownWindows();
    QCOMPARE(shown.at(0)->styleSheet(), manager.styleSheet());
    QCOMPARE(shown.at(1)->styleSheet(), QString("#notify-title{color: #123456;}"));
    QCOMPARE(shown.at(2)->styleSheet(), manager.styleSheet("default"));
    QCOMPARE(shown.at(3)->styleSheet(), QString("#notify-title{color: #654321;}"));
    // Checks that the sheet takes effect on the label, not merely that its text was stored.
    QCOMPARE(shown.at(1)->titleLabel()->palette().color(QPalette::WindowText), QColor("#123456"));
}

void TstNotifyManager::countWindowComesBackDuringFadeOut()
{
    NotifyManager manager;
    manager.setDisplayTime(kLong);
    for (int i = 1; i <= 6; ++i)
        manager.notify(QString("t%1").arg(i), "b");
    NotifyCountWnd *count = manager.countWindow();
    QTRY_VERIFY(count->isBlinking());
    // Deleting the window directly, without its close button, must also free the slot and bring
    // the waiting message in.
    delete manager.shownWindows().at(0);
    // The waiting message moves into the stack and the count window starts to
    // fade out; a message arriving meanwhile must bring it back.
    QTRY_VERIFY(count->isFadingOut());
    manager.notify("t7", "b");
    // The stack is full again with t2 to t6, so t7 has to wait.
    QCOMPARE(manager.pendingCount(), 1);
    QCOMPARE(count->currentSlot(), 6);
    QTRY_VERIFY(count->isBlinking());
    // The end of the interrupted fade must not hide the window that has come back.
    QVERIFY(count->isVisible());
    QCOMPARE(count->countLabel()->text(), QString("1"));
}

void TstNotifyManager::widgetNotifierConfiguration()
{
    WidgetNotifier notifier;
    NotifyManager *m = notifier.notifyManager();
    QCOMPARE(m->parent(), &notifier);
    QCOMPARE(m->defaultIcon(), QString(":/Resources/img/icon/icon-info-2.png"));
    QCOMPARE(m->maxCount(), 5);
    QCOMPARE(m->corner(), 1);
    QCOMPARE(m->cornerPos(), QPoint(area().right() - 10, area().top() + 10));
    QCOMPARE(m->displayTime(), 5000);
    QCOMPARE(m->notifySize(), QSize(320, 80));
    QCOMPARE(m->spacing(), 10);
    QCOMPARE(m->animateTime(), 300);
    QCOMPARE(m->styleSheet("black"),
             QString("#notify-background {background: black;}#notify-title{font: bold 14px 黑体;color: "
                     "#eeeeee;}#notify-body{font: 12px 黑体;color: #dddddd;}#notify-close-btn{ border: 0;color: "
                     "#999999;}#notify-close-btn:hover{ background: #444444;}"));
    QVERIFY(m->styleSheet("default").startsWith("#notify-background {background: white;"));

    // The pictures come from the resources compiled into the program; the
    // count window keeps the icon the manager had when it was built.
    const QImage info = iconImage(":/Resources/img/icon/icon-info-2.png");
    const QImage fill = iconImage(":/Resources/img/icon/message_fill-1.png");
    QVERIFY(!info.isNull());
    QVERIFY(!fill.isNull());
    QVERIFY(info != fill);
    QCOMPARE(m->countWindow()->iconLabel()->pixmap(Qt::ReturnByValue).toImage(), fill);
    // Replaces the configured 5000 ms, so that both windows are still there when their icons are
    // read.
    m->setDisplayTime(kLong);
    m->notify("t", "b");
    QCOMPARE(m->shownWindows().at(0)->iconLabel()->pixmap(Qt::ReturnByValue).toImage(), info);
    QVariantMap data;
    data.insert("icon", "/no/such/picture.png");
    m->notify("t", "b", data);
    // A picture that cannot be loaded leaves the icon empty; the default icon is not put in its
    // place.
    QVERIFY(m->shownWindows().at(1)->iconLabel()->pixmap(Qt::ReturnByValue).isNull());
}

void TstNotifyManager::globalDataNotifyShowsWindow()
{
    WidgetNotifier notifier;
    GlobalData *g = GlobalData::getInstance();
    g->setNotifier(&notifier);
    g->notify("同步", "数据库已更新", 0, 1234);
    // The notifier is a local object, so the pointer is taken back right after the call. A failing
    // QCOMPARE returns from the function and would skip a reset placed further down.
    g->setNotifier(nullptr);
    NotifyManager *m = notifier.notifyManager();
    QCOMPARE(m->corner(), 0);
    QCOMPARE(m->cornerPos(), QPoint(area().left() + 10, area().top() + 10));
    QCOMPARE(m->displayTime(), 1234);
    QCOMPARE(m->shownWindows().size(), 1);
    NotifyWnd *wnd = m->shownWindows().at(0);
    QCOMPARE(wnd->titleLabel()->text(), QString("同步"));
    QCOMPARE(wnd->bodyLabel()->text(), QString("数据库已更新"));
    QCOMPARE(wnd->pos(), QPoint(area().left() + 10, area().top()));
    // Title and body only: the corner and the display time set the manager and are not entered in
    // the message data.
    QCOMPARE(wnd->data().size(), 2);
}

void TstNotifyManager::windowsGoWithManager()
{
    QPointer<NotifyWnd> wnd;
    QPointer<NotifyCountWnd> count;
    {
        NotifyManager manager;
        manager.setDisplayTime(kLong);
        manager.notify("a", "b");
        wnd = manager.shownWindows().at(0);
        count = manager.countWindow();
    }
    // The count window is destroyed together with the manager, whereas message windows may go
    // later through the event loop, hence the QTRY below.
    QVERIFY(count.isNull());
    QTRY_VERIFY(wnd.isNull());
}

QTEST_MAIN(TstNotifyManager)
#include "tst_notifymanager.moc"
