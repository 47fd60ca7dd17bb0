/*
 * Sends mouse events to the viewport of the list and records what its two drag signals carry. A
 * press selects the tile, a held move beyond the start distance reports a drag start, and a
 * release reports the end. Both signals hand out the tile's frame buffer and its size, and the
 * start adds the tile size. A release over an empty list is still reported, with a null buffer and
 * size 0.
 */
#include <QtTest>

#include <QApplication>

#include "sources/siganllistwidget.h"
#include "video/previewitemwidget.h"

namespace {

// What the list reported (a spy cannot hold a char pointer).
struct Reports
{
    struct Report
    {
        char *buffer = nullptr;
        int size = 0;
        QSize tileSize;
    };
    QList<Report> starts;
    QList<Report> ends;

    // The lambdas keep this while the connections last as long as the list, so the object must
    // stay at one address and no signal may come after it is destroyed.
    explicit Reports(SiganlListWidget *list)
    {
        QObject::connect(list, &SiganlListWidget::signalDragStart, list, [this](char *b, int n, QSize s) {
            starts.append({b, n, s});
        });
        QObject::connect(list, &SiganlListWidget::signalDragEnd, list, [this](char *b, int n) {
            ends.append({b, n, QSize()});
        });
    }
};

} // namespace

class TstSiganlListWidget : public QObject
{
    Q_OBJECT
private slots:
    void dragReportsThePicture();
    void releaseWithoutItem();
};

void TstSiganlListWidget::dragReportsThePicture()
{
    SiganlListWidget list;
    list.resize(400, 300);
    auto *tile = new PreviewItemWidget(QStringLiteral("127.0.0.2"));
    tile->resize(256, 170);
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::white);
    tile->fillImage(picture);
    QListWidgetItem *item = list.addTile(tile);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.tileOf(item), tile);

    Reports r(&list);
    const auto &start = r.starts;
    const auto &end = r.ends;
    QWidget *viewport = list.viewport();
    const QPoint press = list.visualItemRect(item).center();
    const int distance = QApplication::startDragDistance();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(list.currentItem(), item);
    // One pixel short of the start distance, so no drag may begin yet.
    QMouseEvent near(QEvent::MouseMove, press + QPoint(distance - 1, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &near);
    QCOMPARE(start.size(), 0);
    // The distance is measured as the sum of both directions.
    QMouseEvent far(QEvent::MouseMove, press + QPoint(distance / 2 + 1, distance / 2 + 1), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    // With a start distance of 10 this moves 6 + 6 = 12, although neither direction reaches 10
    // alone. Sending it twice gives two reports, as the start is repeated for further moves.
    QApplication::sendEvent(viewport, &far);
    QApplication::sendEvent(viewport, &far);
    QCOMPARE(start.size(), 2);
    int bytes = 0;
    char *buffer = tile->getFrame(bytes);
    // The frame takes one and a half bytes per pixel, 3456 for 64 x 36, and not the four of the
    // RGB32 picture passed in.
    QCOMPARE(bytes, 64 * 36 * 3 / 2);
    QCOMPARE(start.first().size, bytes);
    QCOMPARE(start.first().tileSize, tile->size());
    // Compares addresses, not contents: the signal passes the very buffer that getFrame() returns.
    QVERIFY(start.first().buffer == buffer);
    // A move without the button held reports nothing.
    QMouseEvent free(QEvent::MouseMove, press + QPoint(40, 40), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &free);
    QCOMPARE(start.size(), 2);

    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, press + QPoint(distance, distance));
    QCOMPARE(end.size(), 1);
    QCOMPARE(end.first().size, bytes);
    QVERIFY(end.first().buffer == buffer);
    // A plain click reports the end too.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(end.size(), 2);
    QCOMPARE(start.size(), 2);
}

void TstSiganlListWidget::releaseWithoutItem()
{
    SiganlListWidget list;
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    Reports r(&list);
    // The list has no items, so there is no tile under the click to take a buffer from.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(r.ends.size(), 1);
    QVERIFY(r.ends.first().buffer == nullptr);
    QCOMPARE(r.ends.first().size, 0);
}

QTEST_MAIN(TstSiganlListWidget)
#include "tst_siganllistwidget.moc"
