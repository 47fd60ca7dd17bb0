/*
 * Checks a slider drawn from pictures, and the video progress bar that adds a time label and a
 * counting timer to it. Both turn a value into a thumb offset and a mouse position back into a
 * value, in four directions: 0 right, 1 down, 2 left, 3 up. The helpers give a slider 190 px of
 * travel, and most expected numbers follow from that. The bounds and margins are public fields
 * that the tests set directly; a changed bound takes effect with the next use of the value. Mouse
 * events go straight to the widget, so many tests never show a window.
 */
#include <QtTest>

#include <QLabel>

#include "app/pixmapslider.h"
#include "app/videoprogress.h"
#include "tests/support/paintcounter.h"
#include "tests/support/testworkdir.h"

namespace {
class TestSlider : public PixmapSlider
{
public:
    using PixmapSlider::PixmapSlider;
    // Counts calls of the release hook, which the slider offers as a virtual function.
    int releases = 0;

protected:
    void onSliderReleased() override { ++releases; }
};

// A slider of 200 px along its direction and 20 px across, thumb 10 x 10,
// range 0..100: the thumb travels 190 px.
void shape(PixmapSlider &s, int direction)
{
    s.m_direction = direction;
    const bool vertical = direction == 1 || direction == 3;
    s.resize(vertical ? QSize(20, 200) : QSize(200, 20));
}

QPoint at(int direction, int along)
{
    // The coordinate across the slider is always 10, the middle of its 20 px, so only the position
    // along it matters.
    return (direction == 1 || direction == 3) ? QPoint(10, along) : QPoint(along, 10);
}

// A mouse move with the left button held, delivered straight to the widget
// (QTest::mouseMove only moves the cursor).
void drag(QWidget *w, const QPoint &pos)
{
    // A move event names no button of its own; the held one has to be in the second button
    // argument, or the slider would see a move without a press.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

QString picture(const TestWorkDir &dir, const QString &name, const QColor &colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}
} // namespace

class TstPixmapSlider : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void setValue_data();
    void setValue();
    void layout_data();
    void layout();
    void pressNearThumb_data();
    void pressNearThumb();
    void pressFarFromThumb_data();
    void pressFarFromThumb();
    void dragOutsideGrooveIgnored();
    void lockedAndActiveThumb();
    void degenerateRanges_data();
    void degenerateRanges();
    void paintsPictures();
    void timeText_data();
    void timeText();
    void videoProgressCounts();
    void videoProgressWraps();
    void videoProgressStops();

private:
    // The pictures for the painting tests are written here, so the directory has to last as long
    // as the test object.
    std::unique_ptr<TestWorkDir> m_work;
};

void TstPixmapSlider::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

void TstPixmapSlider::setValue_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("inside") << 0 << 100 << 10 << 55 << 55;
    QTest::newRow("above the maximum") << 0 << 100 << 10 << 150 << 100;
    QTest::newRow("below the minimum") << 0 << 100 << 10 << -5 << 0;
    // The upper bound is applied first and the lower one last: 7 becomes 5 and then 10.
    QTest::newRow("crossed range: the minimum wins") << 10 << 5 << 0 << 7 << 10;
    QTest::newRow("equal to the current value") << 0 << 100 << 10 << 10 << 10;
    QTest::newRow("clamped to the current value") << 0 << 100 << 100 << 120 << 100;
}

void TstPixmapSlider::setValue()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(int, value);
    QFETCH(int, expected);
    QWidget window;
    TestSlider s(&window);
    s.resize(200, 20);
    window.show();
    // Paint events reach only an exposed window, and the paint counts below depend on them.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Done with the initial range and without a signal. The bounds set next do not touch the
    // value, so in the crossed row it is still 0 when the call under test starts.
    s.setValue(start, false);
    s.m_minimum = minimum;
    s.m_maximum = maximum;
    // Gets pending paints out of the way before counting starts.
    QCoreApplication::processEvents();
    PaintCounter paints(&s);
    QSignalSpy spy(&s, &PixmapSlider::valueChanged);
    s.setValue(value);
    QCOMPARE(s.value(), expected);
    QCoreApplication::processEvents();
    // What counts is the value after clamping: 120 clamped to a current 100 is no change, so
    // neither a signal nor a repaint may follow.
    if (expected == start) {
        QCOMPARE(spy.count(), 0);
        QCOMPARE(paints.count, 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), expected);
        // The second argument is the change, for example 55 - 10 = 45.
        QCOMPARE(spy.at(0).at(1).toInt(), expected - start);
        QTRY_VERIFY(paints.count > 0);
    }
    // Passing false moves the value silently, so the number of signals stays as it was.
    s.setValue(start, false);
    QCOMPARE(spy.count(), expected == start ? 0 : 1);
}

void TstPixmapSlider::layout_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QRect>("active");
    QTest::addColumn<QRect>("thumb");
    // Value 50 of 0..100 on 190 px of travel: offset 95.
    QTest::newRow("0 right") << 0 << QRect(0, 0, 95, 20) << QRect(95, 5, 10, 10);
    QTest::newRow("1 down") << 1 << QRect(0, 0, 20, 95) << QRect(5, 95, 10, 10);
    // The value grows from the right end here. 199 is the last pixel and the filled part is 95 px
    // long, so it starts at 199 - 95 = 104.
    QTest::newRow("2 left") << 2 << QRect(104, 0, 95, 20) << QRect(95, 5, 10, 10);
    QTest::newRow("3 up") << 3 << QRect(0, 104, 20, 95) << QRect(5, 95, 10, 10);
}

void TstPixmapSlider::layout()
{
    QFETCH(int, direction);
    QFETCH(QRect, active);
    QFETCH(QRect, thumb);
    TestSlider s;
    shape(s, direction);
    s.setValue(50, false);
    QCOMPARE(s.activeRect(), active);
    QCOMPARE(s.thumbRect(), thumb);

    // Margins move the groove in from the edges.
    s.m_grooveMarginLeft = 4;
    s.m_grooveMarginTop = 2;
    s.m_grooveMarginRight = 6;
    s.m_grooveMarginBottom = 8;
    const QRect groove = s.sliderGeometry().groove;
    // Opposite margins add up: 4 + 6 and 2 + 8 each take 10 px off the size.
    QCOMPARE(groove, QRect(4, 2, s.width() - 10, s.height() - 10));
    QPoint handle;
    s.getHandlePos(handle);
    // The handle point is a corner of the groove and does not follow the thumb. The progress bar's
    // label is placed from it.
    QCOMPARE(handle, (direction == 1 || direction == 3) ? groove.topRight() : groove.bottomLeft());
}

void TstPixmapSlider::pressNearThumb_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("afterDrag");
    // Value 50: the thumb centre is at 100 in every direction. Dragging 19 px
    // moves the value by 10 (19 / 190 of the range).
    QTest::newRow("0") << 0 << 19 << 60;
    // The two reversed directions lose value when the mouse moves right or down, so the same 19 px
    // give 40 instead of 60.
    QTest::newRow("1") << 1 << 19 << 60;
    QTest::newRow("2") << 2 << 19 << 40;
    QTest::newRow("3") << 3 << 19 << 40;
}

void TstPixmapSlider::pressNearThumb()
{
    QFETCH(int, direction);
    QFETCH(int, distance);
    QFETCH(int, afterDrag);
    TestSlider s;
    shape(s, direction);
    s.setValue(50, false);
    QSignalSpy changed(&s, &PixmapSlider::valueChanged);
    QSignalSpy clicked(&s, &PixmapSlider::sliderClicked);
    // Grabbing the thumb anywhere on it keeps the value.
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, at(direction, 103));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(s.value(), 50);
    drag(&s, at(direction, 103));
    QCOMPARE(s.value(), 50);
    QCOMPARE(changed.count(), 0);
    drag(&s, at(direction, 103 + distance));
    // The mouse is now at 122 and the centre at 119, so the thumb starts at 114: 114 * 100 / 190 =
    // 60. Directions 2 and 3 count from the other end, (190 - 114) * 100 / 190 = 40.
    QCOMPARE(s.value(), afterDrag);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(1).toInt(), afterDrag - 50);
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, at(direction, 103 + distance));
    QCOMPARE(s.releases, 1);
    QVERIFY(!s.isSliderPressed());
    // After the release, moving the mouse changes nothing.
    drag(&s, at(direction, 30));
    QCOMPARE(s.value(), afterDrag);
}

void TstPixmapSlider::pressFarFromThumb_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("onPress");
    QTest::addColumn<int>("onMove");
    // A press at 150 stands for 76 (right, down) or 23 (left, up).
    QTest::newRow("0 jumps at once") << 0 << 76 << 76;
    QTest::newRow("1 jumps at once") << 1 << 76 << 76;
    // In directions 2 and 3 the press alone leaves the value at 0; it follows with the first move,
    // even one to the same point.
    QTest::newRow("2 waits for a move") << 2 << 0 << 23;
    QTest::newRow("3 waits for a move") << 3 << 0 << 23;
}

void TstPixmapSlider::pressFarFromThumb()
{
    QFETCH(int, direction);
    QFETCH(int, onPress);
    QFETCH(int, onMove);
    TestSlider s;
    shape(s, direction);
    QSignalSpy changed(&s, &PixmapSlider::valueChanged);
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, at(direction, 150));
    QCOMPARE(s.value(), onPress);
    QCOMPARE(changed.count(), onPress ? 1 : 0);
    drag(&s, at(direction, 150));
    QCOMPARE(s.value(), onMove);
    // Beyond the end the value stays at the bound.
    drag(&s, at(direction, direction < 2 ? 500 : -500));
    QCOMPARE(s.value(), 100);
    QTest::mouseRelease(&s, Qt::LeftButton);
}

void TstPixmapSlider::dragOutsideGrooveIgnored()
{
    TestSlider s;
    shape(s, 0);
    // The two margins of 8 leave a groove 4 px high, rows 8 to 11 of the 20, so the mouse at row
    // 18 is below it.
    s.m_grooveMarginTop = 8;
    s.m_grooveMarginBottom = 8;
    // Below the groove: the press still jumps, but moves are not followed.
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(150, 18));
    QCOMPARE(s.value(), 76);
    drag(&s, QPoint(60, 18));
    // If the move were followed, the thumb would start at 55 and the value would be 55 * 100 / 190
    // = 28.
    QCOMPARE(s.value(), 76);
    QTest::mouseRelease(&s, Qt::LeftButton);
}

void TstPixmapSlider::lockedAndActiveThumb()
{
    TestSlider s;
    shape(s, 0);
    s.m_inputLocked = true;
    QSignalSpy clicked(&s, &PixmapSlider::sliderClicked);
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QCOMPARE(s.value(), 0);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!s.isThumbActive());
    QTest::mouseRelease(&s, Qt::LeftButton);

    s.m_inputLocked = false;
    QTest::mousePress(&s, Qt::RightButton, Qt::NoModifier, QPoint(150, 10));
    QCOMPARE(s.value(), 0);
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QVERIFY(s.isThumbActive());
    QTest::mouseRelease(&s, Qt::LeftButton);
    // The thumb stays active after the release and gives it up only when the focus goes. The
    // slider is not shown here, so that event is sent by hand.
    QVERIFY(s.isThumbActive());
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&s, &out);
    QVERIFY(!s.isThumbActive());
}

void TstPixmapSlider::degenerateRanges_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("expected");
    // Here the range is 0, and in the next row the travel is 10 - 10 = 0; both are divisors when
    // converting between value and position. A narrower groove makes the travel negative.
    QTest::newRow("maximum equals minimum") << 5 << 5 << QSize(200, 20) << 5;
    QTest::newRow("groove as wide as the thumb") << 0 << 100 << QSize(10, 20) << 0;
    QTest::newRow("groove narrower than the thumb") << 0 << 100 << QSize(6, 20) << 0;
    QTest::newRow("no size") << 0 << 100 << QSize(0, 0) << 0;
}

void TstPixmapSlider::degenerateRanges()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QSize, size);
    QFETCH(int, expected);
    TestSlider s;
    s.m_minimum = minimum;
    s.m_maximum = maximum;
    s.resize(size);
    s.setValue(minimum, false);
    // With thumb pictures set, the paint code has something to draw at the computed position, even
    // for these sizes.
    s.setThumbPixmaps(picture(*m_work, "t.png", Qt::red), picture(*m_work, "ta.png", Qt::blue));
    // grab() renders at once, without a visible window. For an empty size it returns a null
    // pixmap, which is why that case is let through.
    QVERIFY(!s.grab().isNull() || size.isEmpty());
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(3, 10));
    // Far past one end and then past the other: with no travel or no range, neither move may shift
    // the value from the minimum.
    drag(&s, QPoint(150, 10));
    drag(&s, QPoint(-40, 10));
    QTest::mouseRelease(&s, Qt::LeftButton);
    QCOMPARE(s.value(), expected);
    s.grab();
}

void TstPixmapSlider::paintsPictures()
{
    TestSlider s;
    shape(s, 0);
    s.setGroovePixmaps(picture(*m_work, "g.png", QColor("#808080")), picture(*m_work, "ga.png", QColor("#0000ff")));
    s.setThumbPixmaps(picture(*m_work, "t.png", QColor("#ff0000")), picture(*m_work, "ta.png", QColor("#00ff00")));
    s.setValue(50, false);
    QImage image = s.grab().toImage();
    // At value 50 the filled part covers 0 to 94 and the thumb 95 to 104. Columns 40, 100 and 160
    // therefore lie in the filled part, the thumb and the bare groove.
    QCOMPARE(image.pixelColor(40, 10).name(), QString("#0000ff"));
    QCOMPARE(image.pixelColor(160, 10).name(), QString("#808080"));
    QCOMPARE(image.pixelColor(100, 10).name(), QString("#ff0000"));
    // After a press the thumb takes its active picture.
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    image = s.grab().toImage();
    QCOMPARE(image.pixelColor(100, 10).name(), QString("#00ff00"));
    QTest::mouseRelease(&s, Qt::LeftButton);
}

void TstPixmapSlider::timeText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    QTest::newRow("3725") << 3725 << "01:02:05";
    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("59") << 59 << "00:00:59";
    QTest::newRow("ten hours") << 36000 << "10:00:00";
}

void TstPixmapSlider::timeText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(VideoProgress::timeText(seconds), text);
}

void TstPixmapSlider::videoProgressCounts()
{
    QWidget page;
    page.resize(400, 100);
    VideoProgress progress(&page);
    progress.setGeometry(10, 20, 300, 20);
    QLabel *label = progress.timeLabel();
    // The label belongs to the page and not to the bar, so it can stand below the bar without
    // being clipped, and its position is in page coordinates.
    QCOMPARE(label->parentWidget(), &page);
    QCOMPARE(label->size(), QSize(24, 20));
    QVERIFY(label->isHidden());
    page.show();

    // The arguments are address, status, total seconds and current second. The total becomes the
    // slider's maximum, so a value is a second of the video.
    progress.slotSetVal("rtsp://cam/1", 1, 4000, 3725);
    QCOMPARE(progress.m_maximum, 4000);
    QCOMPARE(progress.value(), 3725);
    QCOMPARE(label->text(), QString("01:02:05"));
    QVERIFY(label->isVisible());
    // At the groove's bottom-left corner in the page, 2 px lower.
    QCOMPARE(label->pos(), QPoint(10, 20 + 19 + 2));
    QVERIFY(progress.isCounting());
    // The first tick follows at once.
    QTRY_COMPARE(progress.currentSecond(), 3726);
    QCOMPARE(label->text(), QString("01:02:06"));

    // A drag reaches the label through the slider's own signal.
    QTest::mousePress(&progress, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    // The press in the middle of the bar moves it well away from second 3726 of 4000, and the
    // current second follows the slider.
    QVERIFY(progress.currentSecond() != 3726);
    QCOMPARE(label->text(), VideoProgress::timeText(progress.value()));
    QTest::mouseRelease(&progress, Qt::LeftButton);

    progress.onSetStatus(0);
    QVERIFY(!progress.isCounting());
    QCOMPARE(progress.playing(), 0);
}

void TstPixmapSlider::videoProgressWraps()
{
    VideoProgress progress;
    progress.resize(300, 20);
    progress.slotSetVal(QString(), 0, 10, 10);
    QVERIFY(!progress.isCounting());
    // Status 0 leaves the timer off, so the tick is called by hand. At the last second, 10 of 10,
    // it starts again from 0 instead of going to 11.
    progress.onTimeOut();
    QCOMPARE(progress.currentSecond(), 0);
    QCOMPARE(progress.value(), 0);
    QCOMPARE(progress.timeLabel()->text(), QString("00:00:00"));
}

void TstPixmapSlider::videoProgressStops()
{
    VideoProgress progress;
    progress.resize(300, 20);
    progress.slotSetVal(QString(), 1, 100, 5);
    QVERIFY(progress.isCounting());
    // Without a length there is nothing to play: a total of 0 stops the count despite status 1,
    // resets the status and hides the label.
    progress.slotSetVal(QString(), 1, 0, 0);
    QVERIFY(!progress.isCounting());
    QCOMPARE(progress.playing(), 0);
    QCOMPARE(progress.totalSeconds(), 0);
    QVERIFY(progress.timeLabel()->isHidden());

    // With this field set, the label stays visible when counting is off and even when the total is
    // negative, as the last call checks.
    progress.m_keepLabelVisible = 1;
    progress.slotSetVal(QString(), 0, 100, 5);
    QVERIFY(!progress.isCounting()); // status 0: nothing to count
    QVERIFY(progress.timeLabel()->isVisible());
    progress.slotSetVal(QString(), 1, -3, 0);
    QVERIFY(progress.timeLabel()->isVisible());
}

QTEST_MAIN(TstPixmapSlider)
#include "tst_pixmapslider.moc"
