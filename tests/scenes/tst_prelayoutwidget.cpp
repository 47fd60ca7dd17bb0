/*
 * Tests a page widget that shows a preview while a layout source is dragged and switches between
 * two stacked pages. Qt Test runs init() before each test function, which blanks the selected
 * source in the UIData singleton that the page reads. A subclass logs the subscribe and
 * unsubscribe hooks, and the tests call the drag slots directly. They then compare the log, the
 * preview geometry and the signals caught by spies.
 */
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <cstring>

#include "db/uidata.h"
#include "db/recordfield.h"
#include "scenes/prelayoutpreviewframe.h"
#include "scenes/prelayoutwidget.h"
#include "video/winvideowidget.h"

namespace {

// Counts the drag preview's subscriptions instead of opening streams.
class CountingPreLayoutWidget : public PreLayoutWidget
{
public:
    // Entries hold the id as text copied at the call, so changing the source record later cannot
    // alter them.
    QStringList calls;

protected:
    void subscribePreview(const SourceInfo &source) override
    {
        calls << QStringLiteral("subscribe %1").arg(QString::fromLatin1(source.id));
    }
    void unsubscribePreview(const SourceInfo &source) override
    {
        calls << QStringLiteral("unsubscribe %1").arg(QString::fromLatin1(source.id));
    }
};

} // namespace

class TstPreLayoutWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void dragPreview();
    void noSourceNoPreview();
    void buttons();
};

void TstPreLayoutWidget::init()
{
    // The singleton outlives each test function. dragPreview() leaves the id "other" in it, while
    // noSourceNoPreview() needs an empty selection.
    std::memset(&UIData::getInstance()->m_selectedLayoutSource, 0, sizeof(SourceInfo));
}

void TstPreLayoutWidget::dragPreview()
{
    CountingPreLayoutWidget page;
    page.resize(600, 720);
    page.show();
    SourceInfo &source = UIData::getInstance()->m_selectedLayoutSource;
    SQLiteDB::setField(source.id, "enc");
    SQLiteDB::setField(source.ip, "127.0.0.40");
    source.type = 1;
    QPoint cursor = page.mapToGlobal(QPoint(300, 200));
    // The lambda holds cursor by reference, so assigning to cursor below moves the simulated
    // pointer.
    page.setCursorSource([&] { return cursor; });
    QSignalSpy ended(&page, &PreLayoutWidget::signalSignalDragEnd);

    QByteArray picture(256 * 144 * 3 / 2, char(80));
    // Half of 161 is 80 and half of 91 is 45, so a cursor at 300, 200 puts the corner at 220, 155.
    const QSize drag(161, 91);
    page.slotOnSignalDragStart(picture.data(), picture.size(), drag);
    QVERIFY(page.dragPreview()->isVisible());
    // Centred with the halves truncated.
    QCOMPARE(page.dragPreview()->geometry(), QRect(220, 155, 161, 91));
    QVERIFY(page.dragPreview()->currentFrame().isValid());
    cursor = page.mapToGlobal(QPoint(100, 50));
    // Repeated starts belong to the same drag: the preview moves to the new cursor, and the log
    // below must still hold a single subscribe.
    page.slotOnSignalDragStart(picture.data(), picture.size(), drag);
    page.slotOnSignalDragStart(picture.data(), picture.size(), drag);
    QCOMPARE(page.dragPreview()->geometry(), QRect(20, 5, 161, 91));
    // Another source picked during the drag does not change the stream left.
    SQLiteDB::setField(source.id, "other");
    page.slotOnSignalDragEnd(picture.data(), picture.size());
    QCOMPARE(page.calls, (QStringList{"subscribe enc", "unsubscribe enc"}));
    QVERIFY(page.dragPreview()->isHidden());
    QCOMPARE(ended.count(), 1);
    // The signal reports the rectangle in global coordinates, unlike geometry().
    QCOMPARE(ended.first().at(0).toRect(), QRect(page.mapToGlobal(QPoint(20, 5)), QSize(161, 91)));
    QCOMPARE(ended.first().at(2).toInt(), picture.size());
}

void TstPreLayoutWidget::noSourceNoPreview()
{
    CountingPreLayoutWidget page;
    page.show();
    QByteArray picture(16, char(1));
    page.slotOnSignalDragStart(picture.data(), picture.size(), QSize(100, 50));
    page.slotOnSignalDragStart(picture.data(), picture.size(), QSize(100, 50));
    QVERIFY(page.dragPreview()->isHidden());
    QVERIFY(page.calls.isEmpty());
    QSignalSpy ended(&page, &PreLayoutWidget::signalSignalDragEnd);
    // The end of the drag is still signalled once, although no preview was shown and nothing was
    // subscribed.
    page.slotOnSignalDragEnd(picture.data(), picture.size());
    QVERIFY(page.calls.isEmpty());
    QCOMPARE(ended.count(), 1);
}

void TstPreLayoutWidget::buttons()
{
    CountingPreLayoutWidget page;
    // Created without a parent; once setGroupTree() has put it into the second stacked page, that
    // parent deletes it.
    auto *tree = new QLabel(QStringLiteral("tree"));
    page.setGroupTree(tree);
    page.show();
    QCOMPARE(page.currentPage(), 0);
    QCOMPARE(page.previewFrame()->parentWidget(), page.stackedWidget()->widget(0));
    QCOMPARE(tree->parentWidget(), page.stackedWidget()->widget(1));
    QTest::mouseClick(page.groupButton(), Qt::LeftButton);
    QCOMPARE(page.currentPage(), 1);
    QTest::mouseClick(page.previewButton(), Qt::LeftButton);
    QCOMPARE(page.currentPage(), 0);

    QSignalSpy hide(&page, &PreLayoutWidget::signalHide);
    QSignalSpy call(&page, &PreLayoutWidget::signalCallPreLayout);
    QSignalSpy ended(&page, &PreLayoutWidget::signalSignalDragEnd);
    QTest::mouseClick(page.cancelButton(), Qt::LeftButton);
    QTest::mouseClick(page.submitButton(), Qt::LeftButton);
    // The two clicks give two hide signals, yet the page stays visible: hiding is left to the
    // receiver.
    QCOMPARE(hide.count(), 2);
    QCOMPARE(call.count(), 0);
    QCOMPARE(ended.count(), 0);
    QVERIFY(page.isVisible());
    QVERIFY(page.calls.isEmpty());
}

QTEST_MAIN(TstPreLayoutWidget)
#include "tst_prelayoutwidget.moc"
