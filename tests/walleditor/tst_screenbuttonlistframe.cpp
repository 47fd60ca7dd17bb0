/*
 * Runs ScreenButtonListFrame, a paged strip of wall and matrix buttons, against a test database
 * created anew for each test, and ShowNumButton on its own. The strip tests first insert rows with
 * addWall() and addMatrix(), then call strip(), which configures the frame and loads the place
 * last, so rows added later would not be part of that load. After that they read the entries, list
 * items, buttons and emitted signals back and compare them with literal values.
 */
#include <QtTest>

#include <QListWidget>

#include <memory>

#include "app/myqbutton.h"
#include "app/mystatusbutton.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "tests/support/testdatabase.h"
#include "walleditor/screenbuttonlistframe.h"
#include "walleditor/shownumbutton.h"

namespace {

// Defaults for the rows the helpers insert. init() makes kUser the current user and strip() loads
// kPlace, so a row with any other place or user must stay out of the strip.
constexpr int kPlace = 7;
constexpr int kUser = 3;

} // namespace

class TstScreenButtonListFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void wallsThenMatrices();
    void choosing();
    void selection_data();
    void selection();
    void paging();
    void sizes();
    void longNames();
    void divisionButton();

private:
    void addWall(int id, int sort, const QString &name, int place = kPlace, int user = kUser);
    void addMatrix(int id, int sort, const QString &name, int place = kPlace, int user = kUser);
    std::unique_ptr<ScreenButtonListFrame> strip(int perPage = 5, int classify = 0, const QString &ids = QString());
    QStringList names(const ScreenButtonListFrame &s) const;

    // Replaced in init() and dropped in cleanup(), so ids can repeat from test to test.
    std::unique_ptr<TestDatabase> m_db;
};

void TstScreenButtonListFrame::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    UIData::getInstance()->m_currentUserId = kUser;
}

void TstScreenButtonListFrame::cleanup()
{
    m_db.reset();
}

// A wall needs two rows: its own and the link that gives it to a user. A failed QVERIFY here
// records the failure but returns from this helper only, so the calling test runs on.
void TstScreenButtonListFrame::addWall(int id, int sort, const QString &name, int place, int user)
{
    QVERIFY(m_db->exec("INSERT INTO dp_wall (id, name, sort, place_id) VALUES (?1, ?2, ?3, ?4)", {id, name, sort, place}));
    QVERIFY(m_db->exec("INSERT INTO dp_user_wall (user_id, wall_id) VALUES (?1, ?2)", {user, id}));
}

void TstScreenButtonListFrame::addMatrix(int id, int sort, const QString &name, int place, int user)
{
    QVERIFY(m_db->exec("INSERT INTO dp_matrix (id, name, sort, place_id, row, col, audio_mode, protocol) VALUES (?1, "
                       "?2, ?3, ?4, 1, 1, 0, 0)",
                       {id, name, sort, place}));
    // The link table keeps the matrix id in a column called wall_id.
    QVERIFY(m_db->exec("INSERT INTO dp_user_matrix (user_id, wall_id) VALUES (?1, ?2)", {user, id}));
}

// The filters and sizes are set before loadPlace(), which ends the set-up, so the tests can check
// the result as soon as this returns.
std::unique_ptr<ScreenButtonListFrame> TstScreenButtonListFrame::strip(int perPage, int classify, const QString &ids)
{
    // As the page builds it.
    auto s = std::make_unique<ScreenButtonListFrame>();
    s->setObjectName(QStringLiteral("ScreenButtonListGroup"));
    s->setGeometry(0, 0, 375, 60);
    s->setFrameSize(375, 60);
    s->setTurnButtonSize(30);
    s->m_classify = classify;
    s->setPrevBtnTextStyle(QString(), "#ffffff", "#000000");
    s->setPrevBtnBgStyle("#333333", "#666666", QString(), QString());
    s->setNextBtnTextStyle(QString(), "#ffffff", "#000000");
    s->setNextBtnBgStyle("#333333", "#666666", QString(), QString());
    s->setButtonStyle(14, 0, "#c4c4c4", "#ffffff", "#202020", "#409eff", QString(), QString());
    s->setOrientation(0);
    s->setWallIds(ids);
    s->loadPlace(kPlace, perPage);
    return s;
}

// Gives each entry as a type letter, id and name, for example "w2 W2" or "m7 M7". The name is
// filled in last, so a percent sign in it can't be taken for a placeholder.
QStringList TstScreenButtonListFrame::names(const ScreenButtonListFrame &s) const
{
    QStringList out;
    for (const WallButtonInfo &e : s.entries())
        out << QStringLiteral("%1%2 %3").arg(e.type == 1 ? "w" : "m").arg(e.id).arg(fieldText(e.name));
    return out;
}

// The rows go in out of order on purpose. W1 and W2 share sort 1 and are told apart by id, W3
// follows with sort 2, and the matrices come after all walls although their sort of 0 is lower.
void TstScreenButtonListFrame::wallsThenMatrices()
{
    addMatrix(7, 0, "M7");
    addWall(3, 2, "W3");
    addWall(1, 1, "W1");
    addMatrix(8, 0, "M8");
    addWall(2, 1, "W2");
    // Not this user's, not this place's.
    addWall(9, 0, "other user", kPlace, kUser + 1);
    addMatrix(10, 0, "other place", kPlace + 1);
    auto s = strip();
    QCOMPARE(names(*s), (QStringList{"w1 W1", "w2 W2", "w3 W3", "m7 M7", "m8 M8"}));
    QCOMPARE(s->pageCount(), 1);
    QVERIFY(!s->isHidden());
    QListWidget *list = s->listWidget();
    QCOMPARE(list->count(), 5);
    // Item 3 is M7, the first matrix. Type 0 marks a matrix and 1 a wall; a matrix item carries
    // its place, while a wall item has 0 there.
    QCOMPARE(list->item(3)->data(ScreenButtonListFrame::TypeRole).toInt(), 0);
    QCOMPARE(list->item(3)->data(ScreenButtonListFrame::IdRole).toInt(), 7);
    QCOMPARE(list->item(3)->data(ScreenButtonListFrame::PlaceRole).toInt(), kPlace);
    QCOMPARE(list->item(0)->data(ScreenButtonListFrame::PlaceRole).toInt(), 0);
    QCOMPARE(list->item(1)->data(ScreenButtonListFrame::NameRole).toString(), QString("W2"));
    QCOMPARE(s->button(0)->currentText(), QString("W1"));
}

void TstScreenButtonListFrame::choosing()
{
    addWall(1, 0, "W1");
    addWall(2, 1, "W2");
    addWall(3, 2, "W3");
    addMatrix(7, 0, "M7");
    addMatrix(8, 0, "M8");
    auto s = strip();
    QSignalSpy chosen(s.get(), &ScreenButtonListFrame::signalsSelWall);
    // The first looks chosen although nothing is.
    QCOMPARE(s->button(0)->status(), 0);
    // Status 0 is the chosen look and 1 the normal one. The look alone doesn't make a current
    // item.
    QCOMPARE(s->button(1)->status(), 1);
    QCOMPARE(s->currentItem(), nullptr);
    s->button(1)->click();
    QCOMPARE(chosen.size(), 1);
    // The signal carries type and id, so wall 2 gives {1, 2} and matrix 8, further down, {0, 8}.
    QCOMPARE(chosen.first(), (QList<QVariant>{1, 2}));
    QCOMPARE(s->button(0)->status(), 1);
    QCOMPARE(s->button(1)->status(), 0);
    // Clicking the chosen button again emits nothing and keeps its look, which is why four clicks
    // end in three signals.
    s->button(1)->click();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(s->button(1)->status(), 0);
    s->button(4)->click();
    QCOMPARE(chosen.last(), (QList<QVariant>{0, 8}));
    // The first button's first click reports it.
    s->button(0)->click();
    QCOMPARE(chosen.last(), (QList<QVariant>{1, 1}));
    QCOMPARE(chosen.size(), 3);
}

// Each row pairs a key list and a classify value with the entries left over. The strip hides
// itself at exactly one entry: "matrices only" drops w_2, keeps m_7 alone and is hidden, while the
// upper-case keys match nothing and the strip, though without entries, is not hidden.
void TstScreenButtonListFrame::selection_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("classify");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("list with empty parts") << "w_2,m_7,," << 0 << QStringList{"w2 W2", "m7 M7"} << false;
    QTest::newRow("matrices only") << "w_2,m_7,," << 2 << QStringList{"m7 M7"} << true;
    QTest::newRow("walls only") << "" << 1 << QStringList{"w1 W1", "w2 W2"} << false;
    QTest::newRow("case-sensitive keys") << "W_2,M_7" << 0 << QStringList{} << false;
    QTest::newRow("one entry hides the strip") << "m_8" << 0 << QStringList{"m8 M8"} << true;
}

void TstScreenButtonListFrame::selection()
{
    QFETCH(QString, ids);
    QFETCH(int, classify);
    QFETCH(QStringList, listed);
    QFETCH(bool, hidden);
    addWall(1, 0, "W1");
    addWall(2, 1, "W2");
    addMatrix(7, 0, "M7");
    addMatrix(8, 0, "M8");
    auto s = strip(5, classify, ids);
    QCOMPARE(names(*s), listed);
    QCOMPARE(s->isHidden(), hidden);
    QCOMPARE(s->listWidget()->count(), listed.size());
}

// Twelve walls at five a page make pages of 5, 5 and 2, numbered from 0.
void TstScreenButtonListFrame::paging()
{
    for (int i = 1; i <= 12; ++i)
        addWall(i, i, QStringLiteral("W%1").arg(i));
    auto s = strip(5);
    QListWidget *list = s->listWidget();
    MyQButton *prev = s->prevButton();
    MyQButton *next = s->nextButton();
    QCOMPARE(s->pageCount(), 3);
    // Nothing hidden before the first turn.
    for (int r = 0; r < 12; ++r)
        QVERIFY(!list->isRowHidden(r));
    QCOMPARE(prev->paintDisabled(), 0);
    next->click();
    next->click();
    QCOMPARE(s->currentPage(), 2);
    // On page 2 only rows 10 and 11 stay visible.
    for (int r = 0; r < 12; ++r)
        QCOMPARE(list->isRowHidden(r), r < 10);
    QCOMPARE(next->paintDisabled(), 1);
    QCOMPARE(prev->paintDisabled(), 0);
    // A click past the last page changes nothing, and the same holds for prev on page 0 below.
    next->click();
    QCOMPARE(s->currentPage(), 2);
    prev->click();
    QCOMPARE(next->paintDisabled(), 0);
    prev->click();
    QCOMPARE(s->currentPage(), 0);
    QCOMPARE(prev->paintDisabled(), 1);
    for (int r = 0; r < 12; ++r)
        QCOMPARE(list->isRowHidden(r), r >= 5);
    prev->click();
    QCOMPARE(s->currentPage(), 0);
    // The status slot sets the look of next directly, although two more pages follow page 0.
    s->onButtonStatus(1, 1);
    QCOMPARE(next->paintDisabled(), 1);
    s->onListStatus(0);
    QVERIFY(s->isHidden());
}

void TstScreenButtonListFrame::sizes()
{
    addWall(1, 0, "W1");
    addWall(2, 0, "W2");
    auto s = strip(5);
    // 305 is the frame's 375 less two turn buttons of 30 and another 10; five items of 60 take 300
    // of it. After the resize the same 70 comes off 475 and leaves 405, enough for five items of
    // 80.
    QCOMPARE(s->listWidget()->width(), 305);
    QCOMPARE(s->itemWidth(), 60);
    QCOMPARE(s->itemHeight(), 60);
    QCOMPARE(s->listWidget()->item(0)->sizeHint(), QSize(60, 60));
    QCOMPARE(s->prevButton()->width(), 30);
    // Rescaled by the page.
    s->setGeometry(0, 0, 475, 80);
    s->setFrameSize(475, 80);
    // Needed after the new frame size so that items already in the list get the new size hint too.
    s->updateItemSize();
    QCOMPARE(s->listWidget()->width(), 405);
    QCOMPARE(s->itemWidth(), 80);
    QCOMPARE(s->listWidget()->item(1)->sizeHint(), QSize(80, 80));
}

void TstScreenButtonListFrame::longNames()
{
    // 30 three-byte characters: cut to 21 whole ones (63 bytes).
    const QString name = QString(30, QChar(0x5927));
    addWall(1, 0, name);
    addWall(2, 0, "W2");
    auto s = strip();
    QCOMPARE(fieldText(s->entries().first().name), QString(21, QChar(0x5927)));
}

void TstScreenButtonListFrame::divisionButton()
{
    ShowNumButton button;
    button.setRowCol(2, 3);
    QSignalSpy division(&button, &ShowNumButton::signalSetMartix);
    // Two clicks give two signals with the same row and column, so the button doesn't toggle.
    button.click();
    button.click();
    QCOMPARE(division.size(), 2);
    QCOMPARE(division.last(), (QList<QVariant>{2, 3}));
    // A widget that was never shown already counts as hidden, so without this the next check would
    // prove nothing.
    button.show();
    button.onWallChange(1, 5);
    QVERIFY(button.isHidden());
    // Only the first argument differs between the two calls: 1 hides the button and 0 brings it
    // back.
    button.onWallChange(0, 5);
    QVERIFY(!button.isHidden());
}

QTEST_MAIN(TstScreenButtonListFrame)
#include "tst_screenbuttonlistframe.moc"
