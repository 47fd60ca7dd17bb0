/*
 * Drives the layout dialog through its own widgets and checks the outcome on screen and in the
 * dp_grid, dp_grid_layout and dp_grid_mark tables. init() builds a new database and notifier, the
 * test calls open() to create the dialog, and cleanup() tears them down. Because open() is a
 * separate step, a test can insert rows first and see them loaded. Answers to questions and name
 * prompts are queued on the notifier before the click that raises them, and what was asked is read
 * from it afterwards. Mouse events go straight to the canvas widget.
 */
#include <QtTest>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <memory>

#include "app/utf8text.h"
#include "overlays/markdlg.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "walleditor/gridmanagerdlg.h"
#include "walleditor/gridvirwall.h"

namespace {

// sendEvent() delivers before it returns, so the event can live on the stack and the caller sees
// its effect at once. A move names no button as its cause, as Qt defines for MouseMove; the
// buttons held down travel separately.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Moves to the midpoint before the end, so the canvas sees a path and not just two end points.
void drag(QWidget *w, const QPoint &from, const QPoint &to)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    // Qt reports the buttons still held after the event, so releasing the one pressed button
    // carries none.
    sendMouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void click(QWidget *w, const QPoint &at)
{
    sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace

class TstGridManagerDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithTheStoredLayouts();
    void rowsAndColumnsDivideTheSpace();
    void mergedLayoutIsSavedUnderANewName();
    void cancelledOrEmptyNameStoresNothing();
    void savingAnExistingIdKeepsItsName();
    void marksOneCellAtATime();
    void deleteAndSelectAll();
    void rowClickShowsTheStoredLayout();

private:
    // Looks up by object name and type, so a name changed in the dialog must change here too, or
    // this returns null.
    QSpinBox *spin(const char *name) const { return m_dlg->findChild<QSpinBox *>(QLatin1String(name)); }
    QPushButton *button(const QString &text) const;
    QTableWidget *table() const { return m_dlg->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    GridVirWall *wall() const { return m_dlg->findChild<GridVirWall *>(QStringLiteral("widget")); }
    void open();

    // Declared in the order of creation: members are destroyed in reverse, so the dialog goes
    // before the notifier and the database, as in cleanup().
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    std::unique_ptr<GridManagerDlg> m_dlg;
};

// Matches the visible label and returns the first hit, so a label used here must be unique in the
// dialog. nullptr means that no button has it.
QPushButton *TstGridManagerDlg::button(const QString &text) const
{
    for (QPushButton *b : m_dlg->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void TstGridManagerDlg::init()
{
    m_db.reset(new TestDatabase);
    // A failed check in init() makes Qt Test skip the test function, so no test runs on an invalid
    // database.
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
}

void TstGridManagerDlg::cleanup()
{
    // The dialog goes first, while the notifier and database it was opened with still exist.
    m_dlg.reset();
    m_notifier.reset();
    m_db.reset();
}

void TstGridManagerDlg::open()
{
    m_dlg.reset(new GridManagerDlg);
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    // The canvas gets its real size only after events have run. Tests compute mouse positions from
    // that size, so they wait for it here.
    QTRY_VERIFY(wall()->editor().viewSize().width() > 1);
}

void TstGridManagerDlg::opensWithTheStoredLayouts()
{
    open();
    QCOMPARE(m_dlg->windowTitle(), QStringLiteral("布局管理"));
    QCOMPARE(m_dlg->size(), QSize(1128, 728));
    QCOMPARE(table()->rowCount(), 8);
    const QStringList names{"1x1", "2x2", "3x3", "4x4"};
    QStringList shown;
    // Column 0 holds the check box, column 1 the id and column 2 the name. Row n shows id n + 1,
    // which the delete test relies on.
    for (int row = 0; row < 8; ++row) {
        QCOMPARE(table()->item(row, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(table()->item(row, 1)->text(), QString::number(row + 1));
        shown << table()->item(row, 2)->text();
    }
    QCOMPARE(shown, (QStringList{"1x1", "1x2", "1x3", "2x2", "2x3", "2x4", "3x3", "4x4"}));
    // One above the highest stored id, 8, so saving without touching the box adds a layout.
    QCOMPARE(spin("idSpinBox")->value(), 9);
    QCOMPARE(table()->horizontalHeaderItem(0)->text(), QStringLiteral("全选"));
    QCOMPARE(table()->columnWidth(0), 50);
    QCOMPARE(int(wall()->cells().size()), 4);
    QVERIFY(!m_dlg->changed());
}

void TstGridManagerDlg::rowsAndColumnsDivideTheSpace()
{
    open();
    spin("rowSpinBox")->setValue(3);
    // The total width is the row count times 1920 (3 × 1920 = 5760) and the total height the
    // column count times 1080 (2 × 1080 = 2160).
    QCOMPARE(wall()->grid().grid_tw, 5760);
    QCOMPARE(wall()->grid().grid_th, 2160);
    QCOMPARE(int(wall()->cells().size()), 6);
    // The two columns share the width, 5760 / 2 = 2880, and the three rows the height, 2160 / 3 =
    // 720.
    for (const QRect &c : wall()->cells())
        QCOMPARE(c.size(), QSize(2880, 720));
}

void TstGridManagerDlg::mergedLayoutIsSavedUnderANewName()
{
    open();
    GridVirWall *w = wall();
    const QSize s = w->size();
    // Across the two cells of the top row.
    drag(w, QPoint(s.width() / 4, s.height() / 4), QPoint(s.width() * 3 / 4, s.height() / 4 + 5));
    // The drag touches two of the four starting cells and joins them, leaving 3.
    QCOMPARE(int(w->cells().size()), 3);
    // Merging clears the flag, because the cells are no longer an equal division and must be
    // stored one by one.
    QCOMPARE(w->grid().grid_standard, 0);
    // A resize keeps what was merged.
    m_dlg->resize(1300, 800);
    // The new size reaches the canvas through the event loop; without the wait the count below
    // could still see the old state.
    QTRY_VERIFY(w->size() != s);
    QCOMPARE(int(w->cells().size()), 3);

    // Queued before the click, since click() runs the save and its name prompt before it returns.
    m_notifier->answerNextText(QStringLiteral("布局_9"));
    button(QStringLiteral("保存"))->click();
    QCOMPARE(m_notifier->textRequests.size(), 1);
    QCOMPARE(m_notifier->textRequests.at(0).title, QStringLiteral("名称"));
    QCOMPARE(m_notifier->textRequests.at(0).label, QStringLiteral("请输入名称"));
    QCOMPARE(m_notifier->textRequests.at(0).text, QStringLiteral("布局_9"));
    QVERIFY(m_dlg->changed());
    QCOMPARE(m_db->rows("SELECT name, grid_standard, grid_row, grid_col, grid_tw, grid_th FROM dp_grid WHERE id = 9"),
             (QList<QStringList>{{"布局_9", "0", "2", "2", "3840", "2160"}}));
    // Cells are stored in wall units, not canvas pixels: the merged top cell spans 2 × 1920 =
    // 3840. Sorting by left first puts both cells at 0 ahead of the one at 1920.
    QCOMPARE(m_db->rows("SELECT left, top, width, height FROM dp_grid_layout WHERE grid_id = 9 ORDER BY left, top"),
             (QList<QStringList>{{"0", "0", "3840", "1080"}, {"0", "1080", "1920", "1080"},
                                 {"1920", "1080", "1920", "1080"}}));
    QCOMPARE(table()->rowCount(), 9);
    QCOMPARE(spin("idSpinBox")->value(), 10);
}

void TstGridManagerDlg::cancelledOrEmptyNameStoresNothing()
{
    open();
    button(QStringLiteral("保存"))->click(); // no scripted text: cancelled
    // Blanks alone count as an empty name.
    m_notifier->answerNextText(QStringLiteral("  "));
    button(QStringLiteral("保存"))->click();
    // 128 ASCII letters take 128 bytes in UTF-8, one more than the limit named in the message.
    m_notifier->answerNextText(QString(128, QLatin1Char('n')));
    button(QStringLiteral("保存"))->click();
    // Three prompts but two message boxes: cancelling is silent, a rejected name is explained.
    QCOMPARE(m_notifier->textRequests.size(), 3);
    QTRY_COMPARE(m_notifier->boxes.size(), 2);
    QCOMPARE(m_notifier->boxes.at(0).text, QStringLiteral("名称不能为空"));
    QCOMPARE(m_notifier->boxes.at(1).text, QStringLiteral("名称不能超过127个字节"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_grid"), QStringLiteral("8"));
    QVERIFY(!m_dlg->changed());
}

void TstGridManagerDlg::savingAnExistingIdKeepsItsName()
{
    open();
    // Choosing a stored id turns the save into an update of that layout, so no name is asked for.
    spin("idSpinBox")->setValue(4);
    spin("colSpinBox")->setValue(3);
    button(QStringLiteral("保存"))->click();
    QCOMPARE(m_notifier->textRequests.size(), 0);
    QVERIFY(m_dlg->changed());
    // The name stays "2x2" although the layout now has 2 rows and 3 columns; the totals follow the
    // new counts, 2 × 1920 and 3 × 1080.
    QCOMPARE(m_db->rows("SELECT name, grid_row, grid_col, grid_tw, grid_th FROM dp_grid WHERE id = 4"),
             (QList<QStringList>{{"2x2", "2", "3", "3840", "3240"}}));
    // 2 × 3 = 6 cells in total, so the save must not leave older cell rows beside the new ones.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_grid_layout WHERE grid_id = 4"), QStringLiteral("6"));
}

void TstGridManagerDlg::marksOneCellAtATime()
{
    open();
    // No cell has been selected yet, so the button warns and opens no mark dialog.
    button(QStringLiteral("设置标注"))->click();
    QTRY_COMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.at(0).title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.at(0).text, QStringLiteral("请先选择标注区域先"));

    GridVirWall *w = wall();
    click(w, QPoint(w->width() * 3 / 4, w->height() / 4)); // the top-right cell (1920, 0)
    MarkInfo seen;
    // The click does not return while the modal mark dialog is open, so the second lambda fills it
    // in and closes it from inside.
    const bool opened = withModal<MarkDlg>([&] { button(QStringLiteral("设置标注"))->click(); },
                                           [&](MarkDlg *dlg) {
                                               // Copied before the text is typed, so it shows what
                                               // the dialog was opened with.
                                               seen = dlg->markInfo();
                                               dlg->findChild<QLineEdit *>(QStringLiteral("textEdit"))
                                                   ->setText(QStringLiteral("first"));
                                               dlg->findChild<QPushButton *>(QStringLiteral("submitButton"))->click();
                                           });
    QVERIFY(opened);
    // A new mark starts at the corner of the selected cell, in wall units, with a default size
    // that does not depend on the cell's.
    QCOMPARE(seen.left, 1920);
    QCOMPARE(seen.top, 0);
    QCOMPARE(seen.width, 360);
    QCOMPARE(seen.height, 100);
    QCOMPARE(seen.font, 80);
    QCOMPARE(fieldText(seen.fcolor), QStringLiteral("#FF0000FF"));
    QCOMPARE(fieldText(seen.bcolor), QStringLiteral("#FFFFFFFF"));
    QCOMPARE(seen.opacity, 0);

    // The second time the cell's mark is edited, and replaces it.
    QVERIFY(withModal<MarkDlg>([&] { button(QStringLiteral("设置标注"))->click(); },
                               [&](MarkDlg *dlg) {
                                   seen = dlg->markInfo();
                                   dlg->findChild<QLineEdit *>(QStringLiteral("textEdit"))
                                       ->setText(QStringLiteral("second"));
                                   dlg->findChild<QPushButton *>(QStringLiteral("submitButton"))->click();
                               }));
    QCOMPARE(fieldText(seen.text), QStringLiteral("first"));
    QCOMPARE(int(w->marks().size()), 1);
    QCOMPARE(fieldText(w->marks().front().text), QStringLiteral("second"));
    // Cancel leaves it.
    QVERIFY(withModal<MarkDlg>([&] { button(QStringLiteral("设置标注"))->click(); }, [](MarkDlg *dlg) { dlg->reject(); }));
    QCOMPARE(fieldText(w->marks().front().text), QStringLiteral("second"));

    m_notifier->answerNextText(QStringLiteral("marked"));
    button(QStringLiteral("保存"))->click();
    // The mark is written together with the layout, under the new id 9.
    QCOMPARE(m_db->rows("SELECT left, top, width, height, text, font, fcolor, bcolor, opacity FROM dp_grid_mark"
                        " WHERE grid_id = 9"),
             (QList<QStringList>{{"1920", "0", "360", "100", "second", "80", "#FF0000FF", "#FFFFFFFF", "0"}}));

    button(QStringLiteral("清除标注"))->click();
    QCOMPARE(int(w->marks().size()), 0);
}

void TstGridManagerDlg::deleteAndSelectAll()
{
    open();
    QHeaderView *header = table()->horizontalHeader();
    // Emitting the signal skips the mouse. Only column 0's header selects rows, so column 1 must
    // change nothing.
    emit header->sectionClicked(1);
    QCOMPARE(table()->item(0, 0)->checkState(), Qt::Unchecked);

    // The question comes even with no row ticked, and Yes then deletes nothing and leaves
    // changed() false.
    m_notifier->answerNext(Notifier::Yes);
    button(QStringLiteral("删除"))->click();
    QCOMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.at(0).text, QStringLiteral("确定删除吗?"));
    QCOMPARE(m_notifier->boxes.at(0).defaultButton, int(Notifier::No));
    QCOMPARE(table()->rowCount(), 8);
    QVERIFY(!m_dlg->changed());

    emit header->sectionClicked(0);
    for (int row = 0; row < 8; ++row)
        QCOMPARE(table()->item(row, 0)->checkState(), Qt::Checked);
    emit header->sectionClicked(0);
    for (int row = 0; row < 8; ++row)
        QCOMPARE(table()->item(row, 0)->checkState(), Qt::Unchecked);

    // Gives layout 2 a cell and a mark of its own, so the zero counts at the end show a real
    // removal.
    QVERIFY(m_db->exec("INSERT INTO dp_grid_layout (grid_id, left, top, width, height) VALUES (2, 0, 0, 10, 10)"));
    QVERIFY(m_db->exec("INSERT INTO dp_grid_mark (grid_id, left, top, width, height, text, font, fcolor, bcolor,"
                       " opacity) VALUES (2, 0, 0, 10, 10, 't', 8, '#FF000000', '#FF000000', 0)"));
    // Rows 1, 2 and 5 hold ids 2, 3 and 6.
    table()->item(1, 0)->setCheckState(Qt::Checked);
    table()->item(2, 0)->setCheckState(Qt::Checked);
    table()->item(5, 0)->setCheckState(Qt::Checked);
    // Unanswered (Enter), the question deletes nothing.
    button(QStringLiteral("删除"))->click();
    QCOMPARE(table()->rowCount(), 8);
    m_notifier->answerNext(Notifier::Yes);
    button(QStringLiteral("删除"))->click();
    QCOMPARE(table()->rowCount(), 5);
    QVERIFY(m_dlg->changed());
    // The remaining layouts keep their ids; the gaps are not closed.
    QCOMPARE(m_db->column("SELECT id FROM dp_grid ORDER BY id"), (QStringList{"1", "4", "5", "7", "8"}));
    for (const char *t : {"dp_grid_layout", "dp_grid_mark"})
        QCOMPARE(m_db->value(QByteArray("SELECT count(*) FROM ") + t + " WHERE grid_id IN (2, 3, 6)"),
                 QStringLiteral("0"));
}

void TstGridManagerDlg::rowClickShowsTheStoredLayout()
{
    // Stored before open(), so the dialog loads it. Its cells are 600 and 400 wide, where an equal
    // division of 1000 would give 500 each, so the two cannot be confused.
    QVERIFY(m_db->exec("INSERT INTO dp_grid (id, name, grid_standard, grid_row, grid_col, grid_mode, grid_tw,"
                       " grid_th, sort, wall_type) VALUES (20, 'custom', 0, 1, 2, 0, 1000, 500, 0, 0)"));
    QVERIFY(m_db->exec("INSERT INTO dp_grid_layout (grid_id, left, top, width, height) VALUES"
                       " (20, 0, 0, 600, 500), (20, 600, 0, 400, 500)"));
    open();
    // The highest id plus one, 20 + 1, although 9 to 19 are free.
    QCOMPARE(spin("idSpinBox")->value(), 21);
    const int row = table()->rowCount() - 1;
    emit table()->itemClicked(table()->item(row, 2));
    // The details may be filled in after the signal returns, so the id is polled before the rest
    // is compared.
    QTRY_COMPARE(spin("idSpinBox")->value(), 20);
    QCOMPARE(spin("rowSpinBox")->value(), 1);
    QCOMPARE(spin("colSpinBox")->value(), 2);
    // The stored cells, not a division by the new spin box values.
    QCOMPARE(QList<QRect>(wall()->cells().begin(), wall()->cells().end()),
             (QList<QRect>{{0, 0, 600, 500}, {600, 0, 400, 500}}));
    // A standard layout shows its equal division.
    emit table()->itemClicked(table()->item(6, 1)); // 3x3
    QTRY_COMPARE(spin("idSpinBox")->value(), 7);
    QCOMPARE(int(wall()->cells().size()), 9);
    // 3840 / 3 = 1280 and 2160 / 3 = 720: the stored total is divided, not the 5760 × 3240 that
    // setting the spin boxes to 3 and 3 would give.
    QCOMPARE(wall()->cells().front(), QRect(0, 0, 1280, 720));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include is required
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TstGridManagerDlg)
#include "tst_gridmanagerdlg.moc"
