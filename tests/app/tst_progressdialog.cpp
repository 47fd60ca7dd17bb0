/*
 * Drives the spinner and the dialog around it as real widgets, checking bar sizes, timer and
 * angle, painted pixels, child layout, message text, the cancel signal and the covering of a page.
 * What is painted is judged by rendering into a transparent image or by comparing window grabs.
 * The slots share no state, but order matters inside a slot, since later checks rest on the angle,
 * text or size left by earlier steps. The angle moves on timer events, so checks on its progress
 * poll while the event loop runs.
 */
#include <QtTest>

#include <QLabel>
#include <QPushButton>

#include "app/progressdialog.h"
#include "app/qprogressindicator.h"
#include "app/spinnergeometry.h"

namespace {
// Pixels of an image rendered without any background.
QImage shot(QWidget *w)
{
    // The format must carry alpha, because the callers tell painted pixels from untouched ones by
    // it.
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; without the fill, leftover memory would count as paint.
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves out the widget's background, which would
    // otherwise make every pixel opaque.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts each pixel with alpha above 0, so a faint, half-transparent one weighs as much as a solid
// one. A result of 0 means that nothing at all was painted.
int opaquePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}
} // namespace

class TstProgressDialog : public QObject
{
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void startTwiceKeepsOneTimer();
    void stopAndDisplayedWhenStopped();
    void animationDelay();
    void dialogLayout();
    void dialogTexts();
    void cancelAndCentre();
    void overAPage();
};

// Bars are about a third of the side (80 gives 27, 33 gives 11) and the radius is half the bar
// width rounded down (3 gives 1). The width does not simply grow with the side: 30 gives 3 but 33
// gives 2, so those two rows pin the change between them.
void TstProgressDialog::geometry_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("radius");
    QTest::newRow("80 px") << 80 << 27 << 6 << 3;
    QTest::newRow("30 px, thicker bars") << 30 << 10 << 3 << 1;
    QTest::newRow("33 px, thin bars") << 33 << 11 << 2 << 1;
    QTest::newRow("empty") << 0 << 0 << 0 << 0;
}

void TstProgressDialog::geometry()
{
    QFETCH(int, side);
    QFETCH(int, length);
    QFETCH(int, width);
    QFETCH(int, radius);
    const SpinnerGeometry g = SpinnerGeometry::forSide(side);
    QCOMPARE(g.barLength, length);
    QCOMPARE(g.barWidth, width);
    QCOMPARE(g.cornerRadius, radius);
}

void TstProgressDialog::startTwiceKeepsOneTimer()
{
    QProgressIndicator spinner;
    QCOMPARE(spinner.sizeHint(), QSize(80, 80));
    QCOMPARE(spinner.heightForWidth(55), 55);
    // -1 stands for no running timer, both before the first start and after a stop.
    QCOMPARE(spinner.animationTimerId(), -1);
    spinner.startAnimation();
    const int id = spinner.animationTimerId();
    QVERIFY(id != -1);
    QTRY_VERIFY(spinner.angle() != 0);
    // The angle advances in steps of 30 degrees, twelve to a turn.
    QCOMPARE(spinner.angle() % 30, 0);
    spinner.startAnimation();
    // A second start rewinds to 0. No events run between the two lines, so no tick can move the
    // angle first.
    QCOMPARE(spinner.angle(), 0);
    // The same id shows that the timer was kept. A second timer would double the speed, and one of
    // them would go on after the stop.
    QCOMPARE(spinner.animationTimerId(), id);
    spinner.stopAnimation();
    QVERIFY(!spinner.isAnimated());
}

void TstProgressDialog::stopAndDisplayedWhenStopped()
{
    QProgressIndicator spinner;
    spinner.resize(80, 80);
    spinner.setColor(QColor("#00BB9E"));
    spinner.stopAnimation(); // on a stopped spinner: nothing but a repaint
    QCOMPARE(spinner.animationTimerId(), -1);
    QCOMPARE(opaquePixels(shot(&spinner)), 0);

    spinner.startAnimation();
    // Two steps at least, so the angle kept by the stop differs from the 0 that a start sets.
    QTRY_VERIFY(spinner.angle() >= 60);
    spinner.stopAnimation();
    const int angle = spinner.angle();
    QCOMPARE(opaquePixels(shot(&spinner)), 0);
    spinner.setDisplayedWhenStopped(true);
    QVERIFY(spinner.property("displayedWhenStopped").toBool());
    const QImage stopped = shot(&spinner);
    QVERIFY(opaquePixels(stopped) > 100);
    // Painting the stopped spinner must not move or rewind it.
    QCOMPARE(spinner.angle(), angle);
    // The first bar (pointing up at angle 0) is drawn in the full colour.
    spinner.startAnimation();
    // Stopping before any event is handled freezes the spinner at angle 0, which gives a picture
    // with a known bar on top.
    spinner.stopAnimation();
    const QImage atZero = shot(&spinner);
    // (40, 6) is on the vertical middle line of the 80-pixel square, close to its top edge, and so
    // inside the upward bar.
    const QColor top = atZero.pixelColor(40, 6);
    // The mask drops alpha, which is checked by itself on the next line.
    QCOMPARE(top.rgb() & 0xffffff, QColor("#00BB9E").rgb() & 0xffffff);
    QCOMPARE(top.alpha(), 255);
}

void TstProgressDialog::animationDelay()
{
    QProgressIndicator spinner;
    spinner.setAnimationDelay(100);
    // Setting a delay on a stopped spinner only stores it; no timer starts.
    QCOMPARE(spinner.animationTimerId(), -1);
    QCOMPARE(spinner.animationDelay(), 100);
    spinner.startAnimation();
    // The property is named "delay", unlike its getter. Changing it during a run must keep the
    // animation going.
    spinner.setProperty("delay", 10);
    QVERIFY(spinner.isAnimated());
    QCOMPARE(spinner.animationDelay(), 10);
    QTRY_VERIFY(spinner.angle() >= 90);
}

void TstProgressDialog::dialogLayout()
{
    ProgressDialog dialog;
    // The odd width shows the rounding: the centre is (201 / 2, 300 / 2) = (100, 150), and the
    // three child rectangles are placed from that point.
    dialog.resize(201, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.indicator()->geometry(), QRect(100 - 40, 150 - 40, 80, 80));
    QCOMPARE(dialog.textLabel()->geometry(), QRect(100 - 50, 150 + 40, 100, 30));
    QCOMPARE(dialog.cancelButton()->geometry(), QRect(100 - 40, 150 + 80, 80, 30));
    QVERIFY(!dialog.textLabel()->isVisible());
    QVERIFY(!dialog.cancelButton()->isVisible());
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.cancelButton()->text(), QString("取消"));
    QCOMPARE(dialog.cancelButton()->toolTip(), QString("取消"));
    // Only the children show: a corner of the dialog stays see-through.
    dialog.startAnimation();
    QVERIFY(dialog.indicator()->isAnimated());
    const QImage image = shot(&dialog);
    QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
    QVERIFY(opaquePixels(image) > 100);
    dialog.stopAnimation();
    QVERIFY(!dialog.indicator()->isAnimated());
}

void TstProgressDialog::dialogTexts()
{
    ProgressDialog dialog;
    dialog.show();
    dialog.appendText("第一行");
    // The line break goes in front even when the label was empty, and appending alone does not
    // show the label; setText() does.
    QCOMPARE(dialog.textLabel()->text(), QString("\n第一行"));
    QVERIFY(!dialog.textLabel()->isVisible());
    dialog.setText("正在传输");
    QVERIFY(dialog.textLabel()->isVisible());
    dialog.appendText("50%");
    QCOMPARE(dialog.textLabel()->text(), QString("正在传输\n50%"));
    QCOMPARE(dialog.textLabel()->palette().color(QPalette::WindowText), QColor("#0240E7"));

    // A message wider than the 100-pixel label grows it, centred, never past the dialog.
    dialog.resize(500, 500);
    dialog.setText(QStringLiteral("Synchronising the node's data, please wait!"));
    const QRect r = dialog.textLabel()->geometry();
    QVERIFY(r.width() >= dialog.textLabel()->sizeHint().width());
    QVERIFY(r.width() > 100 && r.width() <= 500);
    // QRect::center() rounds down for even widths. Centred on 250, a width of 200 spans 150 to 349
    // and gives 249, while 201 spans 150 to 350 and gives 250.
    QCOMPARE(r.center().x(), 250 - (r.width() % 2 == 0 ? 1 : 0));
    // Narrowing the dialog refits the label without a new setText(), cutting it to the dialog's
    // width.
    dialog.resize(120, 300);
    QCOMPARE(dialog.textLabel()->width(), 120);
}

void TstProgressDialog::cancelAndCentre()
{
    ProgressDialog dialog;
    dialog.resize(100, 100);
    dialog.move(7, 9);
    dialog.show();
    QSignalSpy cancel(&dialog, &ProgressDialog::signalOnCancel);
    dialog.setCancelBtnVisible(true);
    QVERIFY(dialog.cancelButton()->isVisible());
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QCOMPARE(cancel.count(), 1);

    // A null area leaves the dialog where it was.
    dialog.moveToCenter(nullptr);
    QCOMPARE(dialog.pos(), QPoint(7, 9));
    QWidget area;
    area.resize(400, 301);
    dialog.moveToCenter(&area);
    // Half of the leftover space, rounded down: (400 - 100) / 2 = 150 and (301 - 100) / 2 = 100.
    QCOMPARE(dialog.pos(), QPoint(150, 100));
}

void TstProgressDialog::overAPage()
{
    // A window with a page in it and a button beside the page.
    QWidget window;
    window.resize(600, 400);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 0, 600, 340);
    auto *table = new QWidget(page);
    table->setGeometry(100, 40, 300, 200);
    auto *exit = new QPushButton(QStringLiteral("退出"), &window);
    exit->setGeometry(250, 350, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage before = window.grab().toImage();
    // Declared after the window so that it is destroyed first and leaves the page's child list.
    // The other way round, the page would delete an object that lives on the stack.
    ProgressDialog busy;
    busy.showOver(table, 100, page);
    // A see-through child over the page, the wheel on the table's centre:
    // painted by the window itself, and nothing outside the page is blocked.
    QVERIFY(!busy.isWindow());
    QCOMPARE(busy.parentWidget(), page);
    QCOMPARE(busy.geometry(), page->rect());
    // The table's centre in page coordinates is (100 + 300 / 2, 40 + 200 / 2) = (250, 140).
    QCOMPARE(busy.indicator()->geometry(), QRect(250 - 40, 140 - 40, 80, 80));
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(nullptr));
    QCOMPARE(window.childAt(QPoint(300, 365)), static_cast<QWidget *>(exit));
    QCOMPARE(window.childAt(QPoint(300, 140))->window(), &window);
    QVERIFY(busy.isAncestorOf(window.childAt(QPoint(300, 140))) || window.childAt(QPoint(300, 140)) == &busy);
    // See-through where the wheel draws nothing: the page shows there, not
    // a black square (the wheel's hollow middle, the corners of its square,
    // the page around it).
    const QImage over = window.grab().toImage();
    // The wheel's square covers 210 to 289 across and 100 to 179 down, so (211, 101) and (288,
    // 178) lie one pixel inside two opposite corners.
    for (const QPoint &at : {QPoint(250, 140), QPoint(211, 101), QPoint(288, 178), QPoint(150, 60), QPoint(5, 330)})
        QCOMPARE(over.pixel(at), before.pixel(at));
    // It follows the page's size, and Escape does not end the wait.
    page->resize(500, 300);
    QCOMPARE(busy.geometry(), page->rect());
    QTest::keyClick(&busy, Qt::Key_Escape);
    QVERIFY(busy.isVisible());
    busy.finish();
    QVERIFY(!busy.isVisible());
}

QTEST_MAIN(TstProgressDialog)
#include "tst_progressdialog.moc"
