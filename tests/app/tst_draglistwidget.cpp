/*
 * Checks dragging devices into, out of and between DragListWidget lists without a real drag loop.
 * TestList overrides execDrag() and either hands the drag to a target through simulateDrop() or
 * returns a preset answer. The list under test then acts on that action: an accepted move takes
 * the device out and emits bindNode, while the receiving list adds it and emits unBindNode. Spies
 * records these signals, and is created after the list is filled so that it counts the drag alone.
 */
#include <QtTest>

#include <QDrag>

#include "app/draglistwidget.h"
#include "app/mymimedata.h"
#include "tests/support/dropsimulator.h"
#include "tests/support/testworkdir.h"

namespace {
// A list whose drags are delivered to `target` by the drop simulator, or
// answered with `answer` when there is no target (a wall cell, a cancel).
class TestList : public DragListWidget
{
public:
    using DragListWidget::DragListWidget;
    // Takes precedence over answer: with a target set, the action comes from the simulated drop.
    QWidget *target = nullptr;
    Qt::DropAction answer = Qt::IgnoreAction;
    QString targetExtraText; // what a wall cell writes when the move is no binding
    QImage dragImage;
    QPoint hotSpot;
    int drags = 0;

    void dragCurrent()
    {
        const QRect r = visualItemRect(currentItem());
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        // Two pixels past the distance at which Qt counts a movement as a drag, so the list starts
        // one on this single move.
        const QPoint far = r.center() + QPoint(QApplication::startDragDistance() + 2, 0);
        // Built by hand so that it reports the left button as held. The drag runs inside
        // sendEvent(), so it is over, with its signals sent, before the release.
        QMouseEvent move(QEvent::MouseMove, far, viewport()->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, far);
    }

protected:
    Qt::DropAction execDrag(QDrag *drag) override
    {
        ++drags;
        dragImage = drag->pixmap().toImage();
        hotSpot = drag->hotSpot();
        // Written before the action is returned, because the list looks at the extra text once the
        // drag has ended. The cast relies on the list putting a MyMimeData into its drags.
        if (!targetExtraText.isEmpty())
            static_cast<MyMimeData *>(drag->mimeData())->setExtraText(targetExtraText);
        if (target)
            return simulateDrop(target, QPoint(5, 5), drag->mimeData(), Qt::MoveAction);
        return answer;
    }
};

struct Spies
{
    explicit Spies(DragListWidget *l)
        : start(l, &DragListWidget::startDrag), end(l, &DragListWidget::endDrag), unbind(l, &DragListWidget::unBindNode),
          bind(l, &DragListWidget::bindNode)
    {
    }
    // Built in this order from the list given to the constructor. The list must outlive the drag
    // being observed.
    QSignalSpy start, end, unbind, bind;
};

MyMimeData *deviceData(const QString &ip, const QString &name)
{
    // The caller owns the result; simulateDrop() only borrows it.
    auto *d = new MyMimeData;
    d->setDevice(ip, name);
    return d;
}
} // namespace

class TstDragListWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dropAddsDeviceAndUnbinds();
    void refusedDrops_data();
    void refusedDrops();
    void dragBetweenLists();
    void dragOntoWallCell_data();
    void dragOntoWallCell();
    void dragPicture();
    void shortMoveStartsNoDrag();
    void dragRunnerOfAFormsList();

private:
    // Kept for the whole run, so the work folder made in initTestCase() is there for all tests.
    std::unique_ptr<TestWorkDir> m_work;
};

void TstDragListWidget::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

void TstDragListWidget::dropAddsDeviceAndUnbinds()
{
    DragListWidget list;
    list.resize(200, 200);
    list.show();
    QVERIFY(list.acceptDrops());
    Spies spies(&list);
    std::unique_ptr<MyMimeData> data(deviceData("10.0.0.7", "拼接屏 1"));
    QCOMPARE(simulateDrop(list.viewport(), QPoint(10, 10), data.get()), Qt::MoveAction);
    QCOMPARE(list.count(), 1);
    QListWidgetItem *item = list.item(0);
    QCOMPARE(item->text(), QString("拼接屏 1"));
    QCOMPARE(item->data(DragListWidget::kKindRole).toInt(), 0);
    QCOMPARE(item->data(DragListWidget::kIpRole).toString(), QString("10.0.0.7"));
    QCOMPARE(item->data(DragListWidget::kNameRole).toString(), QString("拼接屏 1"));
    // The receiving list reports the device as unbound from where it was. bindNode belongs to the
    // list a device is dragged out of, so it stays silent here.
    QCOMPARE(spies.unbind.count(), 1);
    QCOMPARE(spies.unbind.at(0), (QVariantList{"10.0.0.7", "拼接屏 1"}));
    QCOMPARE(spies.bind.count(), 0);
}

void TstDragListWidget::refusedDrops_data()
{
    QTest::addColumn<QByteArray>("ip");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("withText");

    QTest::newRow("IP already listed") << QByteArray("10.0.0.1") << QByteArray("again") << true;
    QTest::newRow("no text") << QByteArray("10.0.0.9") << QByteArray("n") << false;
    QTest::newRow("text without ip (foreign drag)") << QByteArray() << QByteArray() << true;
    // One byte over the limit is the smallest size that must be refused. The limits count bytes,
    // so the columns hold QByteArray and not text.
    QTest::newRow("oversized ip") << QByteArray(MyMimeData::kMaxIpBytes + 1, '1') << QByteArray("n") << true;
    QTest::newRow("oversized name") << QByteArray("10.0.0.9") << QByteArray(MyMimeData::kMaxNameBytes + 1, 'n')
                                    << true;
}

void TstDragListWidget::refusedDrops()
{
    QFETCH(QByteArray, ip);
    QFETCH(QByteArray, name);
    QFETCH(bool, withText);

    DragListWidget list;
    list.resize(200, 200);
    list.addDevice("10.0.0.1", "first", 1);
    Spies spies(&list);
    // A plain QMimeData, as a foreign drag would bring, lets each row leave out or overfill single
    // fields. An empty column means that the format is not set at all.
    QMimeData data;
    if (withText)
        data.setText("some text");
    if (!ip.isEmpty())
        data.setData("ip", ip);
    if (!name.isEmpty())
        data.setData("name", name);
    // A refusal has to be complete: the action is IgnoreAction, so the source keeps its item, and
    // the list neither grows nor signals.
    QCOMPARE(simulateDrop(list.viewport(), QPoint(10, 10), &data), Qt::IgnoreAction);
    QCOMPARE(list.count(), 1);
    QCOMPARE(spies.unbind.count(), 0);
    QCOMPARE(spies.bind.count(), 0);
}

void TstDragListWidget::dragBetweenLists()
{
    TestList a;
    TestList b;
    a.resize(200, 200);
    b.resize(200, 200);
    a.show();
    b.show();
    a.addDevice("10.0.0.2", "节点 2", 1);
    a.addDevice("10.0.0.3", "节点 3", 1);
    // Drops go to the viewport, the child widget that receives a list's mouse and drop events.
    a.target = b.viewport();
    a.setCurrentRow(0);
    Spies sa(&a);
    Spies sb(&b);

    a.dragCurrent();
    QCOMPARE(a.drags, 1);
    const QVariantList device{"10.0.0.2", "节点 2"};
    QCOMPARE(sa.start.count(), 1);
    QCOMPARE(sa.start.at(0), device);
    QCOMPARE(sa.end.count(), 1);
    QCOMPARE(sb.unbind.count(), 1);
    QCOMPARE(sb.unbind.at(0), device);
    // The source list emits bindNode after the move was accepted, with the same address and name
    // that the target reported through unBindNode.
    QCOMPARE(sa.bind.count(), 1);
    QCOMPARE(sa.bind.at(0), device);
    QCOMPARE(sa.unbind.count(), 0);
    QCOMPARE(sb.bind.count(), 0);
    QCOMPARE(a.count(), 1);
    QCOMPARE(a.item(0)->data(DragListWidget::kIpRole).toString(), QString("10.0.0.3"));
    QCOMPARE(b.count(), 1);
    QVERIFY(b.containsIp("10.0.0.2"));

    // Dragging it back onto a list that holds it already changes nothing.
    b.target = b.viewport();
    b.setCurrentRow(0);
    b.dragCurrent();
    QCOMPARE(b.count(), 1);
    QCOMPARE(sb.bind.count(), 0);
    // Still 1 from the first drop. The list refused its own device because the address was already
    // there, and so did not remove it as the source either.
    QCOMPARE(sb.unbind.count(), 1);
}

void TstDragListWidget::dragOntoWallCell_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("extraText");
    QTest::addColumn<bool>("bound");

    // Only this row removes the device. A copy or a cancel leaves it in place, and so does a move
    // whose target wrote the extra text "no bind".
    QTest::newRow("cell accepts the move") << int(Qt::MoveAction) << QString() << true;
    QTest::newRow("cancelled") << int(Qt::IgnoreAction) << QString() << false;
    QTest::newRow("copied, not moved") << int(Qt::CopyAction) << QString() << false;
    QTest::newRow("move that is no binding") << int(Qt::MoveAction) << QString("no bind") << false;
}

void TstDragListWidget::dragOntoWallCell()
{
    QFETCH(int, answer);
    QFETCH(QString, extraText);
    QFETCH(bool, bound);

    TestList list;
    list.resize(200, 200);
    list.show();
    list.addDevice("10.0.0.4", "节点 4", 1);
    // A second item with the same IP goes with it.
    list.addDevice("10.0.0.4", "节点 4 副本", 1);
    list.addDevice("10.0.0.5", "节点 5", 1);
    list.answer = Qt::DropAction(answer);
    list.targetExtraText = extraText;
    list.setCurrentRow(0);
    Spies spies(&list);
    list.dragCurrent();
    QCOMPARE(spies.start.count(), 1);
    QCOMPARE(spies.end.count(), 1);
    QCOMPARE(spies.bind.count(), bound ? 1 : 0);
    QCOMPARE(list.count(), bound ? 1 : 3);
    QCOMPARE(list.containsIp("10.0.0.4"), !bound);
}

void TstDragListWidget::dragPicture()
{
    TestList list;
    list.resize(200, 200);
    list.show();
    list.addDevice("10.0.0.6", "", 1);
    list.setCurrentRow(0);
    list.dragCurrent();
    QCOMPARE(list.dragImage.size(), QSize(150, 30));
    QCOMPARE(list.hotSpot, QPoint(60, 12));
    // The pixmap keeps its colours premultiplied: compare with some slack.
    const QColor c = list.dragImage.pixelColor(2, 2);
    QCOMPARE(c.alpha(), 100);
    // At alpha 100 a stored channel has only 100 steps, each worth 255/100 = 2.55. Green 167 is
    // stored as about 65 or 66 and reads back near 166 or 168, so a difference of up to 3 is
    // rounding.
    QVERIFY(qAbs(c.red() - 3) <= 3 && qAbs(c.green() - 167) <= 3 && qAbs(c.blue() - 212) <= 3);
}

void TstDragListWidget::shortMoveStartsNoDrag()
{
    TestList list;
    list.resize(200, 200);
    list.show();
    list.addDevice("10.0.0.8", "n", 1);
    list.setCurrentRow(0);
    const QPoint p = list.visualItemRect(list.item(0)).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    // A single pixel stays below the drag distance, so the press and release count as a click and
    // execDrag() must not run.
    const QPoint near = p + QPoint(1, 0);
    QMouseEvent move(QEvent::MouseMove, near, list.viewport()->mapToGlobal(near), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, near);
    QCOMPARE(list.drags, 0);
}

void TstDragListWidget::dragRunnerOfAFormsList()
{
    // A plain list, as a form builds it: the runner takes the drag.
    DragListWidget list;
    DragListWidget other;
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.addDevice("10.0.0.8", "n", 1);
    int runs = 0;
    // The runner stands in for the drag's own execution, and the action it returns is treated as
    // the drag's result. The accepted move therefore empties this list and fills the other.
    list.setDragRunner([&](QDrag *drag) {
        ++runs;
        return simulateDrop(other.viewport(), QPoint(5, 5), drag->mimeData(), Qt::MoveAction);
    });
    Spies spies(&list);
    list.setCurrentRow(0);
    const QPoint p = list.visualItemRect(list.item(0)).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    const QPoint far = p + QPoint(QApplication::startDragDistance() + 2, 0);
    QMouseEvent move(QEvent::MouseMove, far, list.viewport()->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, far);
    QCOMPARE(runs, 1);
    QCOMPARE(spies.bind.count(), 1);
    QCOMPARE(list.count(), 0);
    QCOMPARE(other.count(), 1);
    QCOMPARE(other.item(0)->data(DragListWidget::kIpRole).toString(), QString("10.0.0.8"));
}

// Widgets need a QApplication, so the guiless main would not do here.
QTEST_MAIN(TstDragListWidget)
#include "tst_draglistwidget.moc"
