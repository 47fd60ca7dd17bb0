/*
 * Checks two things about the shared widgets: building and showing them leaves application-wide
 * settings as they were, and a question box answers Enter with its default button. The first
 * compares ProcessState snapshots taken before and while the widgets exist; the second lets a
 * repeating timer press Enter inside the box's own modal loop, since the call that opens it blocks
 * the test.
 */
#include <QtTest>

#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QPixmapCache>
#include <QTimer>

#include "app/commonstackedwidget.h"
#include "app/dialogbgwidget.h"
#include "app/directionbutton.h"
#include "app/draglistwidget.h"
#include "app/featurebutton.h"
#include "app/filepageturnbutton.h"
#include "app/globaldata.h"
#include "app/gridbtn.h"
#include "app/homebutton.h"
#include "app/imglabel.h"
#include "app/moveswaptablewidget.h"
#include "app/mycombobox.h"
#include "app/mylistitemwidget.h"
#include "app/myqlabel.h"
#include "app/myslider.h"
#include "app/myspinbox.h"
#include "app/mystatusbutton.h"
#include "app/myswitchbutton.h"
#include "app/mytreewidget.h"
#include "app/newtabwidget.h"
#include "app/noticewidget.h"
#include "app/notifymanager.h"
#include "app/progressdialog.h"
#include "app/qprogressindicator.h"
#include "app/searchwidget.h"
#include "app/switchbtn.h"
#include "app/totopbutton.h"
#include "app/videobutton.h"
#include "app/videoprogress.h"
#include "app/widgetnotifier.h"
#include "tests/support/testworkdir.h"

namespace {
// Values that belong to the whole process, so a widget changing one would affect windows that have
// nothing to do with it.
struct ProcessState
{
    int pixmapCacheLimit = 0;
    QFont font;
    QPalette palette;
    QString styleSheet;
    double scale = 0;
    bool overrideCursor = false;

    static ProcessState now()
    {
        ProcessState s;
        s.pixmapCacheLimit = QPixmapCache::cacheLimit();
        s.font = QApplication::font();
        s.palette = QApplication::palette();
        s.styleSheet = qApp->styleSheet();
        s.scale = GlobalData::getInstance()->m_scale;
        // Only whether a cursor is set is kept, since the pointer is Qt's own and may go stale.
        s.overrideCursor = QApplication::overrideCursor() != nullptr;
        return s;
    }
};

class Slider : public PixmapSlider
{
public:
    using PixmapSlider::PixmapSlider;

protected:
    // Nothing to do on release; the slider is only built and shown.
    void onSliderReleased() override {}
};
} // namespace

class TstCommonWidgets : public QObject
{
    Q_OBJECT
private slots:
    void constructionLeavesProcessStateAlone();
    void questionAnswersItsDefaultOnEnter_data();
    void questionAnswersItsDefaultOnEnter();
};

void TstCommonWidgets::constructionLeavesProcessStateAlone()
{
    TestWorkDir work;
    QVERIFY(work.isValid());
    // Taken before the first widget is built, or a change made by a constructor would count as the
    // starting state.
    const ProcessState before = ProcessState::now();
    {
        // Declared first and so destroyed last: the widgets below sit on the stack and must leave
        // page before its destructor, which deletes the children it still has.
        QWidget page;
        Slider slider(&page);
        VideoProgress progress(&page);
        MyQButton button(&page);
        DirectionButton direction(&page);
        FeatureButton feature(&page);
        FilePageTurnButton pageTurn(&page);
        HomeButton home(&page);
        ToTopButton toTop(&page);
        MyStatusButton status(&page);
        VideoButton video(&page);
        MySwitchButton sw(&page);
        SwitchBtn styled(&page);
        QProgressIndicator spinner(&page);
        ProgressDialog dialog;
        NoticeWidget notice(&page);
        NotifyManager manager;
        WidgetNotifier notifier;
        MyQLabel label(&page);
        ImgLabel imgLabel(&page);
        NewTabWidget tabs(&page);
        DragListWidget dragList(&page);
        MoveSwapTableWidget table(&page);
        MyTreeWidget tree(&page);
        MyListItemWidget listItem(&page);
        CommonStackedWidget stack(&page);
        DialogBGWidget background(&page);
        SearchWidget search(&page);
        MyComboBox combo(&page);
        MySlider plainSlider(&page);
        MySpinBox spin(&page);
        GridBtn grid(&page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Taken with the page exposed, so changes made on first show are caught as well as those
        // of constructors.
        const ProcessState during = ProcessState::now();
        QCOMPARE(during.pixmapCacheLimit, before.pixmapCacheLimit);
        QCOMPARE(during.font, before.font);
        QCOMPARE(during.palette, before.palette);
        QCOMPARE(during.styleSheet, before.styleSheet);
        QCOMPARE(during.scale, before.scale);
        QCOMPARE(during.overrideCursor, before.overrideCursor);
    }
    // Destruction must not move the limit either.
    QCOMPARE(QPixmapCache::cacheLimit(), before.pixmapCacheLimit);
}

void TstCommonWidgets::questionAnswersItsDefaultOnEnter_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("answer");
    QTest::newRow("default Yes") << int(Notifier::Yes) << int(Notifier::Yes);
    QTest::newRow("default No: Enter sends nothing") << int(Notifier::No) << int(Notifier::No);
}

void TstCommonWidgets::questionAnswersItsDefaultOnEnter()
{
    QFETCH(int, defaultButton);
    QFETCH(int, answer);
    WidgetNotifier notifier;
    bool pressed = false;
    // Enter goes to the box once its modal loop runs.
    std::function<void()> pressEnter = [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Other windows are skipped, and a box not yet shown is left for a later try.
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                QTest::keyClick(box, Qt::Key_Return);
                pressed = true;
                // Ends the chain of timers, whose function refers to locals of this test.
                return;
            }
        }
        QTimer::singleShot(10, pressEnter);
    };
    // Started before messageBox(), which returns only after the answer; the timer fires inside its
    // loop.
    QTimer::singleShot(0, pressEnter);
    const int got = notifier.messageBox(QStringLiteral("提示"), QStringLiteral("?"), Notifier::Yes | Notifier::No,
                                        defaultButton);
    // Shows that the answer came after the key press and not from a call that returned without
    // showing a box.
    QVERIFY(pressed);
    QCOMPARE(got, answer);
}

QTEST_MAIN(TstCommonWidgets)
#include "tst_commonwidgets.moc"
