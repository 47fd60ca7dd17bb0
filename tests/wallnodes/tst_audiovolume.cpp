/*
 * Checks a volume slider that shows its value in a small label while it is dragged. The label
 * belongs to the slider's parent, so its expected positions are in page coordinates. One test sets
 * the value from code and expects neither a signal nor the label; the data-driven one presses,
 * drags and releases in each of four directions.
 */
#include <QtTest>

#include <QLabel>

#include "wallnodes/audiovolume.h"

namespace {
// A mouse move with the left button held, delivered straight to the widget
// (QTest::mouseMove only moves the cursor).
void drag(QWidget *w, const QPoint &pos)
{
    // A move is caused by no button, hence NoButton, while the held button goes in the buttons
    // state. sendEvent returns after delivery, so the caller can check at once.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}
} // namespace

class TstAudioVolume : public QObject
{
    Q_OBJECT
private slots:
    void valueLabel();
    void setSilently();
    void dragShowsTheValue_data();
    void dragShowsTheValue();
};

void TstAudioVolume::valueLabel()
{
    QWidget page;
    AudioVolume volume(&page);
    QLabel *label = volume.valueLabel();
    // Beside the slider, not on it.
    QCOMPARE(label->parentWidget(), &page);
    QCOMPARE(label->size(), QSize(24, 20));
    QCOMPARE(label->minimumSize(), label->maximumSize());
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->palette().color(QPalette::Inactive, QPalette::Window), QColor(Qt::white));
    QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::Window), QColor(Qt::white));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QVERIFY(label->isHidden());
    QCOMPARE(volume.shownValue(), 0);
}

void TstAudioVolume::setSilently()
{
    QWidget page;
    page.resize(300, 100);
    AudioVolume volume(&page);
    volume.setGeometry(10, 20, 200, 20);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The spy exists before the value is set, so a count of 0 proves that slotSetVal emits
    // nothing.
    QSignalSpy changes(&volume, &PixmapSlider::valueChanged);
    volume.slotSetVal(40);
    QCOMPARE(volume.value(), 40);
    QCOMPARE(changes.count(), 0);
    QVERIFY(volume.valueLabel()->isHidden());
    QCOMPARE(volume.shownValue(), 0);
}

// The sliders are 20 pixels thick, so their last pixel is at offset 19, and the label stands 2
// further on. For a horizontal slider at y 20 that gives 20 + 19 + 2 = 41.
void TstAudioVolume::dragShowsTheValue_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("labelAt"); // in the page
    // Slider at (10, 20); the handle end is the groove's bottom-left corner
    // of a horizontal slider, its top-right corner of a vertical one.
    QTest::newRow("left to right: below") << 0 << QPoint(10, 20 + 19 + 2);
    QTest::newRow("top to bottom: right") << 1 << QPoint(10 + 19 + 2, 20);
    QTest::newRow("right to left: below") << 2 << QPoint(10, 20 + 19 + 2);
    QTest::newRow("bottom to top: right") << 3 << QPoint(10 + 19 + 2, 20);
}

void TstAudioVolume::dragShowsTheValue()
{
    QFETCH(int, direction);
    QFETCH(QPoint, labelAt);
    QWidget page;
    page.resize(300, 300);
    AudioVolume volume(&page);
    volume.m_direction = direction;
    const bool vertical = direction == 1 || direction == 3;
    volume.setGeometry(QRect(QPoint(10, 20), vertical ? QSize(20, 200) : QSize(200, 20)));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    volume.slotSetVal(40);
    QSignalSpy changes(&volume, &PixmapSlider::valueChanged);

    const SliderGeometry g = volume.sliderGeometry();
    const auto point = [vertical](int along) { return vertical ? QPoint(10, along) : QPoint(along, 10); };
    // Where the pointer stands for 55.
    int to = g.lowestCentre();
    // Walks pixel by pixel to the first position that maps to 55. If none did, it would stop at
    // the highest centre and the value check below would fail.
    while (to < g.highestCentre() && g.valueAt(to) != 55)
        ++to;
    // Pressed on the centre of the thumb at its current value 40, so the press changes nothing and
    // the single counted change is the drag's.
    QTest::mousePress(&volume, Qt::LeftButton, Qt::NoModifier, point(g.thumbCentre(40)));
    drag(&volume, point(to));
    QCOMPARE(volume.value(), 55);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toInt(), 55);
    QLabel *label = volume.valueLabel();
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("55"));
    QCOMPARE(volume.shownValue(), 55);
    QCOMPARE(label->pos(), labelAt);

    // Releasing hides the label but keeps the dragged value.
    QTest::mouseRelease(&volume, Qt::LeftButton, Qt::NoModifier, point(to));
    QVERIFY(label->isHidden());
    QCOMPARE(volume.value(), 55);
}

QTEST_MAIN(TstAudioVolume)
#include "tst_audiovolume.moc"
