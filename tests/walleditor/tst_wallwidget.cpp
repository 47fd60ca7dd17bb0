/*
 * Checks the two overlays of a wall view: the mask that lies over it while a polling plan runs on
 * its wall, and the guard that catches presses just after the view is shown. The tests show small
 * views, drive them through the signals of the one shared PollManager or through mouse presses
 * sent to the window, and read the overlays back. A last test pins the list of signals the view
 * class declares. Since the manager is shared by all views, a test that starts a plan also ends it
 * before it returns.
 */
#include <QtTest>

#include <QLabel>
#include <QMetaMethod>

#include <memory>

#include "scenes/pollmanager.h"
#include "walleditor/wallwidget.h"

namespace {

// A wall view and a window on it that both count the presses they get.
class CountingWall : public WallWidget
{
public:
    // The inherited type and id are set directly here, so they are in place before the first plan
    // signal reaches the view.
    CountingWall(int type, int id)
    {
        m_wallType = type;
        m_wallID = id;
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

class CountingWindow : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // An accepted press is not passed on to the parent, so a press on the window does not
        // count for the view as well.
        event->accept();
    }
};

} // namespace

class TstWallWidget : public QObject
{
    Q_OBJECT
private slots:
    void planMaskFollowsItsOwnWall();
    void maskCoversTheResizedView();
    void entryGuardTakesTheFirstSecond();
    void signalVocabulary();
};

void TstWallWidget::planMaskFollowsItsOwnWall()
{
    // Type and id name a wall together: the splicing view shares only the id 5 with the matrix
    // views, and the last view shares only the type, so a match on one half alone would fail
    // below.
    CountingWall splicing(1, 5);
    CountingWall matrixPage(0, 5);
    CountingWall matrixCell(0, 5);
    CountingWall otherMatrix(0, 6);
    for (CountingWall *w : {&splicing, &matrixPage, &matrixCell, &otherMatrix}) {
        w->resize(400, 300);
        w->show();
    }
    PollManager *poll = PollManager::getInstance();

    // The slots run before emit returns, as sender and views live in one thread, so the state can
    // be read at once without an event loop.
    emit poll->signalStartWallPlan(0, 5);
    QVERIFY(matrixPage.pollingMask()->isVisible());
    QVERIFY(matrixCell.pollingMask()->isVisible());
    QCOMPARE(matrixPage.m_planRunning, 1);
    QCOMPARE(matrixCell.m_planRunning, 1);
    QVERIFY(!splicing.pollingMask()->isVisible());
    QCOMPARE(splicing.m_planRunning, 0);
    QVERIFY(!otherMatrix.pollingMask()->isVisible());
    QCOMPARE(matrixPage.pollingMask()->geometry(), QRect(0, 0, 400, 300));
    // Alpha 127 of 255 lets the wall show through at about half strength. The colour is only
    // painted with autoFillBackground, which is checked next.
    QCOMPARE(matrixPage.pollingMask()->palette().color(QPalette::Window), QColor(80, 80, 80, 127));
    QVERIFY(matrixPage.pollingMask()->autoFillBackground());

    // A second start and one end: the mask is gone.
    emit poll->signalStartWallPlan(0, 5);
    emit poll->signalEndWallPlan(0, 6);
    QVERIFY(matrixPage.pollingMask()->isVisible());
    emit poll->signalEndWallPlan(0, 5);
    QVERIFY(!matrixPage.pollingMask()->isVisible());
    QVERIFY(!matrixCell.pollingMask()->isVisible());
    // Two starts and a single end give 0, so the member works as a flag and not as a count of
    // starts.
    QCOMPARE(matrixPage.m_planRunning, 0);
    QCOMPARE(matrixCell.m_planRunning, 0);

    // The splicing wall 5 reacts to its own pair only.
    emit poll->signalStartWallPlan(1, 5);
    QVERIFY(splicing.pollingMask()->isVisible());
    QVERIFY(!matrixPage.pollingMask()->isVisible());
    emit poll->signalEndWallPlan(1, 5);
    QVERIFY(!splicing.pollingMask()->isVisible());

    // The manager's own start tells the views the same way.
    poll->startWallPlan(0, 5, 1, {});
    QCOMPARE(matrixCell.m_planRunning, 1);
    poll->endWallPlan(0, 5);
    QCOMPARE(matrixCell.m_planRunning, 0);
}

void TstWallWidget::maskCoversTheResizedView()
{
    CountingWall view(0, 5);
    view.resize(200, 100);
    view.show();
    auto *window = new QWidget(&view);
    window->setGeometry(10, 10, 50, 50);
    window->show();
    // children() runs from the bottom to the top of the stacking order, so a higher index than the
    // window's puts the mask above it.
    emit PollManager::getInstance()->signalStartWallPlan(0, 5);
    // Above the window that was there first.
    QVERIFY(view.children().indexOf(view.pollingMask()) > view.children().indexOf(window));
    // The plan is still running here, so the mask must follow the new size without another start
    // signal.
    view.resize(800, 600);
    QCOMPARE(view.pollingMask()->geometry(), QRect(0, 0, 800, 600));
    QVERIFY(view.pollingMask()->isVisible());
    QCOMPARE(view.enterGuard()->geometry(), QRect(0, 0, 800, 600));
    emit PollManager::getInstance()->signalEndWallPlan(0, 5);
}

void TstWallWidget::entryGuardTakesTheFirstSecond()
{
    CountingWall view(1, 9);
    auto *window = new CountingWindow(&view);
    // The window covers 50 to 149 on both axes, so the press at (100, 100) lies over it and would
    // reach it if the guard were not on top.
    window->setGeometry(50, 50, 100, 100);
    view.resize(300, 200);
    view.show();
    // The guard's time is already running, so nothing slow may come between here and the first
    // press.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.enterGuard()->isVisible());
    // The guard is fully transparent: it counts as visible and takes presses, yet the user sees
    // the wall through it.
    QCOMPARE(view.enterGuard()->palette().color(QPalette::Window).alpha(), 0);

    // Through the window system, so the press goes to what lies under it.
    QTest::mousePress(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The press lands on the guard and goes on to its parent, the view. The window is only a
    // sibling of the guard and gets nothing.
    QCOMPARE(view.presses, 1);
    QCOMPARE(window->presses, 0);

    // This keeps the event loop running while it waits, which lets the guard go away by itself.
    // The same press then reaches the window, and the view's count stays at 1.
    QTRY_VERIFY(!view.enterGuard()->isVisible());
    QTest::mousePress(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(view.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(window->presses, 1);
    QCOMPARE(view.presses, 1);
}

void TstWallWidget::signalVocabulary()
{
    // The page's stack connects these by name, so their types are the
    // contract between the page and every wall view.
    const QStringList expected{
        "signalSetMatrixDiv(int,int,int,int)",
        "signalSetMatrixNext(int,int,int)",
        "signalSetWallGrid(int,int,GridSettingData,QVector<QRect>&,QVector<MarkInfo>&)",
        "signalGetCurrentNode(QString,int)",
        "signalSetBackground(int,int,QString,QString,QString)",
        "signalClearBackground(int,int,QString)",
        "signalCallScene(int,int,int)",
        "signalApplyScene(int,int,int)",
        "signalSaveScene(int,int,int)",
        "signalDeleteScene(int,int,int)",
        "signalApplyPlan(int,int,int)",
        "signalDragSignalEnd(int,int,QRect,char*,int)",
        "signalCleanScreen(QWidget*)",
        "signalCleanAllScreen(QWidget*)",
        "signalHideAllScreen(QWidget*)",
        "signalOpenAllScreen(QWidget*)",
        "signalToTop(QWidget*,int)",
        "signalOpenAudio(int,int)",
        "signalAudioChange(int,int,int,int)",
        "signalGetAudioData(int,int,int,int,int,QString)",
        "signalAudioModeChange(int,int,int)",
        "signalGetAudioModeData(int,int,int)",
        "signalFreeOpenModeChange(int,int,int)",
        "signalGetFreeOpenModeData(int,int,int)",
        "signalOpenOverlayModeChange(int,int,int)",
        "signalGetOpenOverlayModeData(int,int,int)",
        "signalOpenWindowKvmModeChange(int,int,int)",
        "signalGetOpenWindowKvmModeData(int,int,int)",
        "signalAddWindow(int,int,int,int,int,int,int)",
        "signalStopPollScenes(int,int)",
        "signalCallPreLayout(int,int)",
        "signalPreLayoutSelect(int,int,int)",
    };
    // Starting at methodOffset() leaves out the signals inherited from QWidget and QObject.
    const QMetaObject &mo = WallWidget::staticMetaObject;
    QStringList signalList;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        if (mo.method(i).methodType() == QMetaMethod::Signal)
            signalList << QString::fromLatin1(mo.method(i).methodSignature());
    }
    // The lists are compared in order, so moving a signal in the class declaration fails here just
    // as renaming it does.
    QCOMPARE(signalList, expected);
}

QTEST_MAIN(TstWallWidget)
#include "tst_wallwidget.moc"
