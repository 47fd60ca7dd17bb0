/*
 * Drives a CellFrame through its child labels and its button with simulated drops, hand-made
 * events and mouse presses, then reads the outcome from getters, signals, the drag's data and
 * grabbed pixels. Every test builds its own cell, so no binding carries over from one to the next;
 * the shared work directory is made once, before the first test. A drop normally travels from
 * MyMimeData through a label's signalDrop into the cell, which then shows its unbind button and
 * stops accepting drops. ListDraggingOnto adds the sending side, so one test covers the whole way
 * from list to cell.
 */
#include <QtTest>

#include <QDrag>
#include <QPushButton>

#include <memory>

#include "app/draglistwidget.h"
#include "app/mymimedata.h"
#include "tests/support/dropsimulator.h"
#include "tests/support/paintcounter.h"
#include "tests/support/testworkdir.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/celllabel.h"

namespace {

// The caller keeps ownership while drops receive a raw pointer. The data therefore has to outlive
// the drop, and can be read afterwards for what the cell wrote into it.
std::unique_ptr<MyMimeData> deviceData(const QString &ip, const QString &name)
{
    std::unique_ptr<MyMimeData> d(new MyMimeData);
    d->setDevice(ip, name);
    return d;
}

CellLabel *label(CellFrame &cell, const char *name)
{
    auto *l = cell.findChild<CellLabel *>(QString::fromLatin1(name));
    Q_ASSERT(l);
    return l;
}

QPushButton *unbindButton(CellFrame &cell)
{
    auto *b = cell.findChild<QPushButton *>(QStringLiteral("pushButton"));
    Q_ASSERT(b);
    return b;
}

// Straight to the widget: the application would hand a drop to the target
// of the last accepted drag instead.
void deliver(QWidget *widget, QEvent *event)
{
    // QWidget narrows event() to protected while QObject has it public, so the cast gives access
    // and the virtual call still reaches the widget's own handler. This also skips the acceptDrops
    // check.
    static_cast<QObject *>(widget)->event(event);
}

// Not the opposite of refusesDrops(): if the labels disagree, both return false, so a cell that
// was switched only partly fails whichever one is verified.
bool acceptsDrops(CellFrame &cell)
{
    return label(cell, "label")->acceptDrops() && label(cell, "label_2")->acceptDrops()
           && label(cell, "label_3")->acceptDrops();
}

bool refusesDrops(CellFrame &cell)
{
    return !label(cell, "label")->acceptDrops() && !label(cell, "label_2")->acceptDrops()
           && !label(cell, "label_3")->acceptDrops();
}

// A device list whose drags land on `target` through the drop simulator.
class ListDraggingOnto : public DragListWidget
{
public:
    // Not owned. Must be set before dragItem(), because execDrag() drops onto it.
    QWidget *target = nullptr;

    // Plays press, move and release on one row. The move ends two pixels beyond the start
    // distance, so with a distance of 10 the pointer travels 12 pixels and the list takes it as a
    // drag, not a click.
    void dragItem(int row)
    {
        setCurrentRow(row);
        const QRect r = visualItemRect(currentItem());
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        const QPoint far = r.center() + QPoint(QApplication::startDragDistance() + 2, 0);
        // A move has no causing button, hence NoButton, but the held buttons must include the left
        // one for the list to see a drag in progress.
        QMouseEvent move(QEvent::MouseMove, far, viewport()->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, far);
    }

protected:
    // Replaces the real drag, which would run its own loop and wait for a pointer. The action
    // returned here is what the list goes by: after MoveAction the item is gone, after
    // IgnoreAction it stays.
    Qt::DropAction execDrag(QDrag *drag) override
    {
        return simulateDrop(target, QPoint(3, 3), drag->mimeData(), Qt::MoveAction);
    }
};

} // namespace

class TstCellFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void newCellIsFree();
    void dropBindsAFreeCell_data();
    void dropBindsAFreeCell();
    void foreignAndClaimedDragsAreRefused_data();
    void foreignAndClaimedDragsAreRefused();
    void dropReachingABoundCellKeepsItsNode();
    void setNodeBindsAndFrees();
    void dragFromTheDeviceList();
    void pressesReportThePosition_data();
    void pressesReportThePosition();
    void unbindButtonOnlyReportsItself();
    void selectionPainting();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstCellFrame::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

void TstCellFrame::newCellIsFree()
{
    CellFrame cell;
    QCOMPARE(cell.objectName(), QStringLiteral("CellFrame"));
    QCOMPARE(cell.posText(), QStringLiteral("TextLabel"));
    QCOMPARE(cell.getNodeText(), QStringLiteral("TextLabel"));
    QCOMPARE(cell.sizeText(), QString());
    QVERIFY(cell.getNodeIp().isEmpty());
    // isHidden() is used because the cell is never shown here, and isVisible() would be false for
    // any child whatever the cell had set.
    QVERIFY(unbindButton(cell)->isHidden());
    QVERIFY(!unbindButton(cell)->icon().isNull());
    QVERIFY(acceptsDrops(cell));
    QCOMPARE(cell.nodeWidth, 1920);
    QCOMPARE(cell.nodeHeight, 1080);
    QCOMPARE(cell.unitW, 0);
    QCOMPARE(cell.unitH, 0);
    QCOMPARE(cell.selectState(), 0);
    QVERIFY(!cell.isSelectEnabled());
}

void TstCellFrame::dropBindsAFreeCell_data()
{
    QTest::addColumn<QByteArray>("labelName");
    QTest::newRow("position label") << QByteArray("label");
    QTest::newRow("IP label") << QByteArray("label_2");
    QTest::newRow("size label") << QByteArray("label_3");
}

void TstCellFrame::dropBindsAFreeCell()
{
    QFETCH(QByteArray, labelName);
    CellFrame cell;
    cell.setSizeText("1920x1080");
    // Only the label that receives the drop is watched, so one emission with IP and name is
    // expected from it.
    QSignalSpy drops(label(cell, labelName.constData()), &CellLabel::signalDrop);
    auto data = deviceData("127.0.0.2", "解码器 2");
    QCOMPARE(simulateDrop(label(cell, labelName.constData()), QPoint(2, 2), data.get()), Qt::MoveAction);
    QCOMPARE(drops.count(), 1);
    QCOMPARE(drops.at(0), (QVariantList{"127.0.0.2", "解码器 2"}));
    // Empty extra text is the sign that the node was taken; a bound cell that keeps its own node
    // writes that node's IP here instead.
    QVERIFY(data->extraText().isEmpty());
    QCOMPARE(cell.getNodeIp(), QStringLiteral("127.0.0.2"));
    QCOMPARE(cell.getNodeText(), QStringLiteral("127.0.0.2"));
    // All three labels must learn the IP, whichever of them took the drop.
    for (const char *name : {"label", "label_2", "label_3"})
        QCOMPARE(label(cell, name)->ip(), QStringLiteral("127.0.0.2"));
    QCOMPARE(cell.sizeText(), QStringLiteral("1920x1080"));
    QVERIFY(!unbindButton(cell)->isHidden());
    QVERIFY(refusesDrops(cell));

    // A second node is refused everywhere; the first stays.
    auto other = deviceData("127.0.0.3", "解码器 3");
    for (const char *name : {"label", "label_2", "label_3"})
        QCOMPARE(simulateDrop(label(cell, name), QPoint(2, 2), other.get()), Qt::IgnoreAction);
    QCOMPARE(cell.getNodeIp(), QStringLiteral("127.0.0.2"));
    QCOMPARE(drops.count(), 1);
}

void TstCellFrame::foreignAndClaimedDragsAreRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("plain mime data with the device formats") << 0;
    QTest::newRow("device data already claimed (flag set)") << 1;
    QTest::newRow("device data without text") << 2;
    QTest::newRow("device data without an IP") << 3;
}

void TstCellFrame::foreignAndClaimedDragsAreRefused()
{
    QFETCH(int, kind);
    std::unique_ptr<QMimeData> data;
    if (kind == 0) {
        // Formats and text match a device drag, but the object is a plain QMimeData, so the row
        // shows that matching contents are not enough.
        data.reset(new QMimeData);
        data->setText("解码器 2");
        data->setData("ip", "127.0.0.2");
        data->setData("name", "解码器 2");
    } else if (kind == 2) {
        // setDevice() is bypassed so that both formats are present while the text stays unset.
        auto *device = new MyMimeData;
        device->setData("ip", "127.0.0.2");
        device->setData("name", "解码器 2");
        data.reset(device);
    } else {
        auto device = deviceData(kind == 3 ? QString() : QStringLiteral("127.0.0.2"), "解码器 2");
        if (kind == 1)
            device->setExtraInt(1);
        data = std::move(device);
    }
    CellFrame cell;
    QCOMPARE(simulateDrop(label(cell, "label_2"), QPoint(2, 2), data.get()), Qt::IgnoreAction);
    // Nor does a drop that arrives without its drag entering first.
    QDropEvent drop(QPointF(2, 2), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    deliver(label(cell, "label_2"), &drop);
    // A QDropEvent starts out ignored, so this holds as long as no handler accepts it.
    QVERIFY(!drop.isAccepted());
    QVERIFY(cell.getNodeIp().isEmpty());
    QVERIFY(acceptsDrops(cell));
}

void TstCellFrame::dropReachingABoundCellKeepsItsNode()
{
    // A drop delivered to a bound cell anyway tells the list, through the
    // drag's data, that its node was not taken.
    CellFrame cell;
    cell.setNode("127.0.0.2", "127.0.0.2");
    auto data = deviceData("127.0.0.3", "解码器 3");
    QDropEvent drop(QPointF(2, 2), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The labels of a bound cell no longer accept drops, so the simulator would end in
    // IgnoreAction; direct delivery is what reaches the handler.
    deliver(label(cell, "label_2"), &drop);
    QVERIFY(drop.isAccepted());
    // The text names the node the cell kept, .2, and not the offered .3.
    QCOMPARE(data->extraText(), QStringLiteral("127.0.0.2"));
    QCOMPARE(cell.getNodeIp(), QStringLiteral("127.0.0.2"));
}

void TstCellFrame::setNodeBindsAndFrees()
{
    CellFrame cell;
    cell.setNode("127.0.0.2", "a");
    cell.setNode("127.0.0.4", "b"); // a bound cell is rebound directly
    QCOMPARE(cell.getNodeIp(), QStringLiteral("127.0.0.4"));
    QVERIFY(!unbindButton(cell)->isHidden());
    QVERIFY(refusesDrops(cell));
    // An empty IP frees the cell. Its node text then becomes empty and does not return to the
    // "TextLabel" of a new cell.
    cell.setNode(QString(), QString());
    QVERIFY(cell.getNodeIp().isEmpty());
    QCOMPARE(cell.getNodeText(), QString());
    for (const char *name : {"label", "label_2", "label_3"})
        QVERIFY(label(cell, name)->ip().isEmpty());
    QVERIFY(unbindButton(cell)->isHidden());
    QVERIFY(acceptsDrops(cell));
    // A freed cell has to be usable again, so a real drop follows the state checks.
    auto data = deviceData("127.0.0.5", "c");
    QCOMPARE(simulateDrop(label(cell, "label"), QPoint(2, 2), data.get()), Qt::MoveAction);
    QCOMPARE(cell.getNodeIp(), QStringLiteral("127.0.0.5"));
}

void TstCellFrame::dragFromTheDeviceList()
{
    CellFrame cell;
    ListDraggingOnto list;
    list.resize(200, 200);
    list.addDevice("127.0.0.2", "解码器 2");
    list.addDevice("127.0.0.3", "解码器 3");
    list.show();
    list.target = label(cell, "label_2");
    QSignalSpy bind(&list, &DragListWidget::bindNode);
    // Row 0 is .2 at first. Once it is taken its item leaves the list, so the second dragItem(0)
    // carries .3.
    list.dragItem(0);
    QCOMPARE(bind.count(), 1);
    QCOMPARE(bind.at(0), (QVariantList{"127.0.0.2", "解码器 2"}));
    QCOMPARE(list.count(), 1);
    QCOMPARE(cell.getNodeIp(), QStringLiteral("127.0.0.2"));
    // The bound cell refuses the next node, which stays in the list.
    list.dragItem(0);
    QCOMPARE(bind.count(), 1);
    QCOMPARE(list.count(), 1);
    QCOMPARE(cell.getNodeIp(), QStringLiteral("127.0.0.2"));
}

void TstCellFrame::pressesReportThePosition_data()
{
    // An empty name stands for the frame itself; otherwise it is the object name of the label to
    // press.
    QTest::addColumn<QByteArray>("where");
    QTest::addColumn<int>("button");
    QTest::newRow("frame, left button") << QByteArray() << int(Qt::LeftButton);
    QTest::newRow("frame, right button") << QByteArray() << int(Qt::RightButton);
    QTest::newRow("position label") << QByteArray("label") << int(Qt::LeftButton);
    QTest::newRow("IP label") << QByteArray("label_2") << int(Qt::LeftButton);
    QTest::newRow("size label, middle button") << QByteArray("label_3") << int(Qt::MiddleButton);
}

void TstCellFrame::pressesReportThePosition()
{
    QFETCH(QByteArray, where);
    QFETCH(int, button);
    CellFrame cell;
    cell.resize(240, 160);
    // Row and column differ, so swapped arguments in the signal would be noticed.
    cell.setRowCol(2, 7);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    QSignalSpy clicked(&cell, &CellFrame::signalClicked);
    QWidget *target = where.isEmpty() ? static_cast<QWidget *>(&cell) : label(cell, where.constData());
    // On a frame 160 high this is (1, 158), close to the bottom left corner.
    const QPoint at = where.isEmpty() ? QPoint(1, cell.height() - 2) : target->rect().center();
    QTest::mousePress(target, Qt::MouseButton(button), Qt::NoModifier, at);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0), (QVariantList{2, 7}));
}

void TstCellFrame::unbindButtonOnlyReportsItself()
{
    CellFrame cell;
    cell.resize(240, 160);
    cell.setRowCol(1, 1);
    cell.setNode("127.0.0.2", "127.0.0.2");
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    QSignalSpy clicked(&cell, &CellFrame::signalClicked);
    QSignalSpy unbind(&cell, &CellFrame::signalUnbindClicked);
    // The press must stay with the button: had it also reached the frame, the host would get a
    // click on the cell along with the unbind request.
    QTest::mouseClick(unbindButton(cell), Qt::LeftButton);
    QCOMPARE(unbind.count(), 1);
    QCOMPARE(clicked.count(), 0);
    // The cell leaves the unbinding to its host.
    QCOMPARE(cell.getNodeIp(), QStringLiteral("127.0.0.2"));
}

void TstCellFrame::selectionPainting()
{
    CellFrame cell;
    cell.resize(240, 160);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    PaintCounter paints(&cell);
    // With a height of 160 this is (4, 156), off the black edge that is checked at (0, 0).
    const QPoint inside(4, cell.height() - 4);
    const QColor plain = cell.grab().toImage().pixelColor(inside);
    QCOMPARE(cell.grab().toImage().pixelColor(0, 0), QColor(Qt::black));

    // Kept but not shown while selection painting is off.
    cell.setSelectState(2);
    QCOMPARE(cell.selectState(), 2);
    QCOMPARE(cell.grab().toImage().pixelColor(inside), plain);
    QCoreApplication::processEvents();
    // Read only after the grabs, which paint the widget themselves, and after pending events have
    // run, so a late repaint cannot be blamed on the next step.
    const int before = paints.count;

    // Turning it on repaints nothing by itself; the next paint shows it.
    cell.setSelectEnabled(true);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, before);
    // grab() renders at once, so it shows the state 2 that was set earlier without any repaint
    // having been requested.
    const QColor selected = cell.grab().toImage().pixelColor(inside);
    QVERIFY(selected != plain);
    QVERIFY(selected.blue() > selected.red());

    // The same state again never repaints; another one does.
    const int painted = paints.count;
    cell.setSelectState(2);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, painted);
    cell.setSelectState(1);
    // The repaint is scheduled and arrives through the event loop, hence the wait.
    QTRY_VERIFY(paints.count > painted);
    const QColor cross = cell.grab().toImage().pixelColor(inside);
    QVERIFY(cross != selected && cross != plain);
    cell.setSelectState(0);
    QCOMPARE(cell.grab().toImage().pixelColor(inside), plain);
}

// The class is declared in a .cpp file, so its moc output has to be included after it, as done
// below.
QTEST_MAIN(TstCellFrame)
#include "tst_cellframe.moc"
