/*
 * Drives the preview list of the preset-layout page and the buttons beside it as real widgets. The
 * frame is given sources and a page size, and the tests turn pages by slot or mouse click and read
 * back labels, tiles and the chosen source. A click on an item also writes the choice to the
 * UIData singleton, which outlives a test and is therefore zeroed in init(). The mode and call
 * buttons are driven through the slots the page would call.
 */
#include <QtTest>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstring>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/recordfield.h"
#include "scenes/callprelayoutbutton.h"
#include "scenes/prelayoutmodebutton.h"
#include "scenes/prelayoutpreviewframe.h"
#include "video/previewitemwidget.h"

namespace {

// Source i gets the id "si" and the name "Source i", so a label tells which index the pager
// picked.
QList<SourceInfo> sources(int n)
{
    QList<SourceInfo> list;
    for (int i = 0; i < n; ++i) {
        SourceInfo s;
        std::memset(&s, 0, sizeof s);
        SQLiteDB::setField(s.id, "s" + QByteArray::number(i));
        SQLiteDB::setField(s.name, "Source " + QByteArray::number(i));
        SQLiteDB::setField(s.ip, "127.0.0.40");
        SQLiteDB::setField(s.media_url, "rtsp://127.0.0.40/" + QByteArray::number(i));
        s.type = 5;
        list << s;
    }
    return list;
}

// What the list shows: the visible items' labels, "*" marking the selected.
QStringList shown(const PreLayoutPreviewFrame &frame)
{
    QStringList out;
    for (int i = 0; i < frame.itemsPerPage(); ++i) {
        // Items beyond the last source are hidden rather than emptied, so a short page gives a
        // shorter list.
        if (frame.item(i)->isHidden())
            continue;
        const QLabel *label = frame.nameLabel(i);
        out << label->text() + (label->objectName() == PreLayoutPreviewFrame::kNameSelected ? "*" : "");
    }
    return out;
}

} // namespace

class TstPreLayoutPreviewFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pages();
    void selection();
    void modeButtons();
    void callButton();
};

void TstPreLayoutPreviewFrame::init()
{
    // Selections live in a process-wide singleton, so without this the choice of one test would be
    // seen by the next.
    std::memset(&UIData::getInstance()->m_selectedLayoutSource, 0, sizeof(SourceInfo));
    std::memset(&UIData::getInstance()->m_selectedSource, 0, sizeof(SourceInfo));
}

void TstPreLayoutPreviewFrame::pages()
{
    PreLayoutPreviewFrame frame(4);
    // Keeps the tiles from subscribing to the made-up addresses.
    frame.setPreviewsOn(false);
    frame.setSources(sources(10));
    // Ten sources at four a page make pages of 4, 4 and 2.
    QCOMPARE(frame.pageCount(), 3);
    QCOMPARE(shown(frame), (QStringList{"Source 0", "Source 1", "Source 2", "Source 3"}));
    // Going back from the first page is ignored, as is going on from the last one further down.
    frame.onPrevBtnClicked();
    QCOMPARE(frame.currentPage(), 0);
    QTest::mouseClick(frame.nextButton(), Qt::LeftButton);
    QCOMPARE(shown(frame), (QStringList{"Source 4", "Source 5", "Source 6", "Source 7"}));
    QCOMPARE(frame.tile(1)->name(), QStringLiteral("Source 5"));
    QCOMPARE(QByteArray(frame.tile(1)->sourceInfo().id), QByteArray("s5"));
    frame.onNextBtnClicked();
    QCOMPARE(frame.currentPage(), 2);
    QCOMPARE(shown(frame), (QStringList{"Source 8", "Source 9"}));
    QVERIFY(frame.item(2)->isHidden());
    QVERIFY(frame.item(3)->isHidden());
    frame.onNextBtnClicked();
    QCOMPARE(frame.currentPage(), 2);
    QCOMPARE(shown(frame), (QStringList{"Source 8", "Source 9"}));
    QTest::mouseClick(frame.prevButton(), Qt::LeftButton);
    QCOMPARE(frame.currentPage(), 1);
    QCOMPARE(shown(frame), (QStringList{"Source 4", "Source 5", "Source 6", "Source 7"}));

    // The tiles of the page shown preview; with previews on they subscribe.
    PreLayoutPreviewFrame live(2);
    live.setSources(sources(3));
    // Waits on the event loop for the first subscription. The checks after it are immediate.
    QTRY_VERIFY(live.tile(0)->isSubscribed());
    QVERIFY(live.tile(1)->isSubscribed());
    live.onNextBtnClicked();
    QVERIFY(live.tile(0)->isSubscribed());
    // Three sources at two a page leave the second page with one, so the tile without a source
    // must give up its subscription.
    QVERIFY(!live.tile(1)->isSubscribed());
}

void TstPreLayoutPreviewFrame::selection()
{
    PreLayoutPreviewFrame frame(4);
    frame.setPreviewsOn(false);
    frame.setSources(sources(10));
    frame.onNextBtnClicked();
    // A null item is accepted and selects nothing.
    frame.onItemClicked(nullptr);
    QCOMPARE(frame.selectedIndex(), -1);
    frame.onItemClicked(frame.item(1));
    // Item 1 on page 1 is source 1 * 4 + 1 = 5. The index counts sources, not items.
    QCOMPARE(frame.selectedIndex(), 5);
    QCOMPARE(QByteArray(UIData::getInstance()->m_selectedLayoutSource.id), QByteArray("s5"));
    // The layout editor has its own selection; the one in m_selectedSource stays empty.
    QCOMPARE(QByteArray(UIData::getInstance()->m_selectedSource.id), QByteArray());
    QCOMPARE(shown(frame), (QStringList{"Source 4", "Source 5*", "Source 6", "Source 7"}));
    // The same item again keeps it selected.
    frame.onItemClicked(frame.item(1));
    QCOMPARE(shown(frame), (QStringList{"Source 4", "Source 5*", "Source 6", "Source 7"}));
    frame.onItemClicked(frame.item(2));
    QCOMPARE(shown(frame), (QStringList{"Source 4", "Source 5", "Source 6*", "Source 7"}));
    QCOMPARE(frame.selectedName(), QStringLiteral("Source 6"));

    // The selection stays with its source across pages; the tiles follow on
    // the next page.
    frame.onNextBtnClicked();
    QCOMPARE(shown(frame), (QStringList{"Source 8", "Source 9"}));
    QCOMPARE(frame.tile(0)->objectName(), QString(PreLayoutPreviewFrame::kTileUnselected));
    frame.onPrevBtnClicked();
    QCOMPARE(shown(frame), (QStringList{"Source 4", "Source 5", "Source 6*", "Source 7"}));
    // Leaves the page and returns, because the tile marks are checked after a page has been
    // rebuilt.
    frame.onPrevBtnClicked();
    frame.onNextBtnClicked();
    QCOMPARE(frame.tile(2)->objectName(), QString(PreLayoutPreviewFrame::kTileSelected));
    QCOMPARE(frame.tile(1)->objectName(), QString(PreLayoutPreviewFrame::kTileUnselected));
}

void TstPreLayoutPreviewFrame::modeButtons()
{
    // The page's side of the contract: its mode signal reaches every button;
    // a click selects the sender only.
    QWidget page;
    PreLayoutModeButton two(&page);
    PreLayoutModeButton three(&page);
    two.setMode(2);
    three.setMode(3);
    two.setGroupId(7);
    three.setGroupId(7);
    QCOMPARE(three.pressEffect(), 0);

    // The page hands the wall's preset-layout number to every button: one
    // lights up.
    for (int reported : {3, 2, 5}) {
        // The value 5 belongs to neither button, so both go dark and the cases below start from an
        // unselected button.
        two.onGetModeData(reported);
        three.onGetModeData(reported);
        QCOMPARE(two.isSelected(), reported == 2);
        QCOMPARE(three.isSelected(), reported == 3);
    }

    struct Case
    {
        int group;
        int mode;
        bool selected;
    };
    // The order matters, as each case starts from the state the last one left. Group 7 mode 3
    // selects the button, group 8 is ignored, group 7 mode 2 clears it, and its own mode 3 from
    // group 8 does not light it again.
    for (const Case &c : {Case{7, 3, true}, Case{8, 2, true}, Case{7, 2, false}, Case{8, 3, false}}) {
        three.onModeChange(c.group, c.mode);
        QVERIFY2(three.isSelected() == c.selected, qPrintable(QStringLiteral("%1/%2").arg(c.group).arg(c.mode)));
    }

    // isVisible() is true only if the parent is shown too, so the page comes first.
    page.show();
    three.onWallChange(1, 3);
    QVERIFY(three.isVisible());
    // Visibility follows the first argument. The second is 3 throughout, and the button with mode
    // 2 reacts in the same way.
    three.onWallChange(0, 3);
    QVERIFY(!three.isVisible());
    two.onWallChange(0, 3);
    QVERIFY(!two.isVisible());
    two.onWallChange(1, 3);
    QVERIFY(two.isVisible());
}

void TstPreLayoutPreviewFrame::callButton()
{
    QWidget page;
    CallPreLayoutButton button(&page);
    page.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    button.onWallChange(0, 1);
    // isHidden() reads the button's own state, whatever the page's is.
    QVERIFY(button.isHidden());
    button.onWallChange(1, 1);
    QVERIFY(!button.isHidden());
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TstPreLayoutPreviewFrame)
#include "tst_prelayoutpreviewframe.moc"
