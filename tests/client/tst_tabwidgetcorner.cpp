/*
 * Tests a corner widget that shows a connected or disconnected picture and has an upload and a
 * download button. The online state comes from a probe that the test replaces, and calling the
 * timer slot by hand stands in for waiting out the interval.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "client/tabwidgetcorner.h"

class TstTabWidgetCorner : public QObject
{
    Q_OBJECT
private slots:
    void pictureFollowsTheState();
    void buttonsSignal();
};

void TstTabWidgetCorner::pictureFollowsTheState()
{
    TabWidgetCorner corner;
    bool online = false;
    // The lambda reads online by reference, so an assignment further down is what the next
    // onTimeout() sees.
    corner.setOnlineProbe([&] { return online; });
    QCOMPARE(corner.timer()->interval(), TabWidgetCorner::kIntervalMs);
    QVERIFY(corner.timer()->isActive());
    // The first look shows a picture whatever the state.
    QTRY_COMPARE(corner.picture(), QStringLiteral(":/Resources/img/disconnected.png"));
    QVERIFY(!corner.statusLabel()->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!corner.isOnline());
    online = true;
    corner.onTimeout();
    QCOMPARE(corner.picture(), QStringLiteral(":/Resources/img/connected.png"));
    QVERIFY(!corner.statusLabel()->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(corner.isOnline());
    online = false;
    corner.onTimeout();
    QCOMPARE(corner.picture(), QStringLiteral(":/Resources/img/disconnected.png"));
}

void TstTabWidgetCorner::buttonsSignal()
{
    TabWidgetCorner corner;
    QSignalSpy up(&corner, &TabWidgetCorner::onUploadBtnClicked);
    QSignalSpy down(&corner, &TabWidgetCorner::onDownloadBtnClicked);
    // The buttons are looked up by object name, so renaming them in the widget breaks this test.
    corner.findChild<QToolButton *>("uploadBtn")->click();
    corner.findChild<QToolButton *>("downloadBtn")->click();
    QCOMPARE(up.count(), 1);
    QCOMPARE(down.count(), 1);
    // Inside the test's own network namespace only the loopback interface is up.
    QVERIFY(!TabWidgetCorner::machineOnline());
}

QTEST_MAIN(TstTabWidgetCorner)
#include "tst_tabwidgetcorner.moc"
