/*
 * Exercises the search box, the stacked pages, the dialog background and the input controls as
 * live widgets. Signals are counted with QSignalSpy, and input is sent as synthetic key, mouse and
 * wheel events. The helpers at the top supply a page that records searches, a way to read one
 * painted pixel and a wheel turn. Tests build their own widgets, so they do not depend on each
 * other's state; the work folder alone is shared, made once before the first of them.
 */
#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/commonstackedwidget.h"
#include "app/dialogbgwidget.h"
#include "app/gridbtn.h"
#include "app/mybasewidget.h"
#include "app/mycombobox.h"
#include "app/myqbutton.h"
#include "app/myslider.h"
#include "app/myspinbox.h"
#include "app/searchwidget.h"
#include "tests/support/testworkdir.h"

namespace {
class Page : public MyBaseWidget
{
public:
    using MyBaseWidget::MyBaseWidget;
    QStringList searches;
    // Records the text and does nothing else, so that a test can tell which page was reached, and
    // how often.
    void searchText(const QString &text) override { searches << text; }
};

// The widget's own painting only, over a transparent image.
QColor paintedAt(QWidget *w, const QPoint &p)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the default window background out of the
    // image. A pixel with alpha 0 therefore means that the widget painted nothing there itself.
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(p);
}

void wheel(QWidget *w, int delta)
{
    const QPoint pos = w->rect().center();
    // The delta goes in as the angle delta, where 120 is one notch of a common mouse wheel;
    // positive turns away from the user. The pixel delta stays empty.
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
} // namespace

class TstSearchWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void form();
    void typingAndErasing();
    void clearAction_data();
    void clearAction();
    void buttonStyleAndLayout_data();
    void buttonStyleAndLayout();
    void stackedWidget();
    void dialogBackground();
    void wheelIgnored();
    void gridButton_data();
    void gridButton();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TstSearchWidget::initTestCase()
{
    m_work.reset(new TestWorkDir);
    QVERIFY(m_work->isValid());
}

void TstSearchWidget::form()
{
    SearchWidget w;
    QCOMPARE(w.objectName(), QString("SearchWidget"));
    QCOMPARE(w.size(), QSize(339, 46));
    QCOMPARE(w.lineEdit()->objectName(), QString("lineEdit"));
    QCOMPARE(w.lineEdit()->geometry(), QRect(108, 12, 171, 21));
    QCOMPARE(w.button()->objectName(), QString("pushButton"));
    QCOMPARE(w.button()->geometry(), QRect(9, 9, 93, 28));
    QCOMPARE(w.button()->text(), QString("搜索"));
    QVERIFY(w.clearAction());
    QVERIFY(!w.clearAction()->icon().isNull());
    QVERIFY(w.lineEdit()->actions().contains(w.clearAction()));
    // The child widgets stand at the fixed geometry above until setBtnPosition puts them in a
    // layout.
    QVERIFY(!w.layout());
}

void TstSearchWidget::typingAndErasing()
{
    SearchWidget w;
    QSignalSpy search(&w, &SearchWidget::signalSearch);
    QTest::keyClicks(w.lineEdit(), "ab");
    // Typing alone does not search; the button sends the text.
    QCOMPARE(search.count(), 0);
    QTest::mouseClick(w.button(), Qt::LeftButton);
    QCOMPARE(search.count(), 1);
    QCOMPARE(search.at(0).at(0).toString(), QString("ab"));
    // From "ab" to "a" nothing is sent. The second Backspace empties the field, and that alone
    // sends a search for the empty text, with no click.
    QTest::keyClick(w.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(search.count(), 1);
    QTest::keyClick(w.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(search.count(), 2);
    QCOMPARE(search.at(1).at(0).toString(), QString());
}

void TstSearchWidget::clearAction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("emitted");
    // One signal comes from the text becoming empty, as in typingAndErasing, and one from the
    // action. With an empty field the text does not change, so just the action's own signal is
    // left.
    QTest::newRow("non-empty text: twice") << "源" << 2;
    QTest::newRow("empty text: once") << "" << 1;
}

void TstSearchWidget::clearAction()
{
    QFETCH(QString, text);
    QFETCH(int, emitted);

    SearchWidget w;
    w.lineEdit()->setText(text);
    // The spy starts after setText, so whatever the preparation emits is not counted.
    QSignalSpy search(&w, &SearchWidget::signalSearch);
    w.clearAction()->trigger();
    QCOMPARE(w.lineEdit()->text(), QString());
    QCOMPARE(search.count(), emitted);
    for (const QVariantList &args : search)
        QCOMPARE(args.at(0).toString(), QString());
}

void TstSearchWidget::buttonStyleAndLayout_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("buttonFirst");
    QTest::addColumn<bool>("hasLayout");
    QTest::newRow("0: button, line edit") << 0 << true << true;
    QTest::newRow("1: line edit, button") << 1 << false << true;
    QTest::newRow("2: no layout") << 2 << false << false;
}

void TstSearchWidget::buttonStyleAndLayout()
{
    QFETCH(int, position);
    QFETCH(bool, buttonFirst);
    QFETCH(bool, hasLayout);

    SearchWidget w;
    w.setBtnBgStyle("#ff0000", "#00ff00", "", "");
    w.setBtnTextStyle("查找", 14, 1, "#ffffff", "#000000");
    QCOMPARE(w.button()->currentText(), QString("查找"));
    QCOMPARE(w.button()->currentBkColor(), QString("#ff0000"));
    // A width of 0 does not fix the button's width: minimum and maximum stay apart. With 80 both
    // become 80.
    w.setBtnWidth(0);
    QVERIFY(w.button()->minimumWidth() != w.button()->maximumWidth());
    w.setBtnWidth(80);
    QCOMPARE(w.button()->minimumWidth(), 80);
    QCOMPARE(w.button()->maximumWidth(), 80);

    w.setBtnPosition(position);
    QCOMPARE(w.btnPosition(), position);
    QCOMPARE(w.layout() != nullptr, hasLayout);
    if (!hasLayout)
        return;
    // Position 2 has left the test by now, since there is no layout to ask about.
    QCOMPARE(w.layout()->spacing(), 5);
    QCOMPARE(w.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(w.layout()->indexOf(w.button()), buttonFirst ? 0 : 1);
    QCOMPARE(w.layout()->indexOf(w.lineEdit()), buttonFirst ? 1 : 0);
    w.resize(400, 40);
    w.show();
    // The positions are compared after show(), because the layout is applied by then; before that
    // the x values could still be the fixed ones from the form.
    QCOMPARE(w.button()->x() < w.lineEdit()->x(), buttonFirst);
}

void TstSearchWidget::stackedWidget()
{
    CommonStackedWidget stack;
    stack.resize(50, 50);
    QCOMPARE(stack.contentsMargins(), QMargins(0, 0, 0, 0));
    // With no colour set the stack paints nothing, which the transparent pixel below confirms.
    QVERIFY(stack.bgColor().isNull());
    QCOMPARE(paintedAt(&stack, QPoint(5, 5)).alpha(), 0);
    stack.setBgColor("#336699");
    QCOMPARE(paintedAt(&stack, QPoint(5, 5)).name(), QString("#336699"));

    // Without pages: only the log line.
    QTest::ignoreMessage(QtDebugMsg, "NewTabWidget::onSearch  \"a\"");
    // ignoreMessage makes the test fail if the announced text is not logged, so the exact message,
    // with its two spaces, is part of the check.
    stack.onSearch("a");

    auto *p0 = new Page;
    auto *p1 = new Page;
    stack.addWidget(p0);
    stack.addWidget(p1);
    stack.addWidget(new QWidget); // not searchable: left alone
    // The first widget added becomes the current one, so "b" goes to p0 and p1 does not see it.
    stack.onSearch("b");
    stack.onChnageIndex(1);
    QCOMPARE(stack.currentIndex(), 1);
    stack.onSearch("c");
    // Three widgets give the indexes 0 to 2. Both 3, just past the end, and 7 must leave page 1 in
    // place.
    stack.onChnageIndex(3);
    QCOMPARE(stack.currentIndex(), 1);
    stack.onChnageIndex(7);
    QCOMPARE(stack.currentIndex(), 1);
    // Index 2 is valid but holds a plain QWidget, so "d" must reach neither recording page; the
    // lists below stay at one entry each.
    stack.onChnageIndex(2);
    stack.onSearch("d");
    QCOMPARE(p0->searches, QStringList{"b"});
    QCOMPARE(p1->searches, QStringList{"c"});
}

void TstSearchWidget::dialogBackground()
{
    DialogBGWidget w;
    QCOMPARE(w.objectName(), QString("DialogBGWidget"));
    QCOMPARE(w.size(), QSize(569, 414));
    QCOMPARE(w.windowTitle(), QString("Form"));
    QVERIFY(w.findChildren<QWidget *>().isEmpty());
}

void TstSearchWidget::wheelIgnored()
{
    QScrollArea area;
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *combo = new MyComboBox;
    combo->addItems({"a", "b", "c"});
    auto *slider = new MySlider;
    slider->setRange(0, 100);
    slider->setValue(50);
    auto *spin = new MySpinBox;
    spin->setRange(0, 100);
    spin->setValue(50);
    layout->addWidget(combo);
    layout->addWidget(slider);
    layout->addWidget(spin);
    // Makes the content far taller than the 200 pixel area, so that the scroll bar has a range to
    // move in.
    layout->addSpacing(2000);
    // The area takes ownership of the content, which in turn is the parent of the three controls,
    // so they all go with the area.
    area.setWidget(content);
    area.resize(200, 200);
    area.show();
    const int scroll = area.verticalScrollBar()->value();
    for (QWidget *w : std::initializer_list<QWidget *>{combo, slider, spin}) {
        wheel(w, -120);
        wheel(w, 120);
    }
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(slider->value(), 50);
    QCOMPARE(spin->value(), 50);
    QCOMPARE(area.verticalScrollBar()->value(), scroll);

    // The controls' base classes do react, so the test can tell.
    QSpinBox plain;
    plain.setRange(0, 100);
    plain.setValue(50);
    wheel(&plain, 120);
    QVERIFY(plain.value() != 50);
}

void TstSearchWidget::gridButton_data()
{
    QTest::addColumn<bool>("holdPastInterval");
    QTest::newRow("short press: click") << false;
    QTest::newRow("long press: no click") << true;
}

void TstSearchWidget::gridButton()
{
    QFETCH(bool, holdPastInterval);

    GridBtn b;
    b.resize(40, 20);
    // 60000 ms cannot run out between a simulated press and release, while 10 ms soon does. The
    // wait below allows up to 2000 ms for it on a slow machine.
    b.setLongPressInterval(holdPastInterval ? 10 : 60000);
    QSignalSpy longPress(&b, &GridBtn::signalLongPress);
    QSignalSpy clicked(&b, &GridBtn::signalClicked);
    QTest::mousePress(&b, Qt::LeftButton);
    if (holdPastInterval)
        QVERIFY(longPress.wait(2000));
    QTest::mouseRelease(&b, Qt::LeftButton);
    QCOMPARE(longPress.count(), holdPastInterval ? 1 : 0);
    QCOMPARE(clicked.count(), holdPastInterval ? 0 : 1);
    // The flag outlives the release: after a long press it still reads true here.
    QCOMPARE(b.isLongPressed(), holdPastInterval);
    // A time-out after the release reports nothing.
    b.onTimeOut();
    QCOMPARE(longPress.count(), holdPastInterval ? 1 : 0);
}

// Widgets need a QApplication, which this macro creates; the variant without a GUI would not do.
QTEST_MAIN(TstSearchWidget)
#include "tst_searchwidget.moc"
