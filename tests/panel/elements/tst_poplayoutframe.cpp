/*
 * Exercises a PopLayoutFrame against a throwaway database: how stored layouts become rows of
 * preset buttons, what the row and column fields accept, and which signals clicks send. A test
 * writes its layouts first and then builds the frame, because the presets are read during
 * construction; later rows appear only after a reload. Child widgets are looked up by object name,
 * so renaming one in the frame breaks the lookups here. Some signals arrive through the event
 * loop, and those tests have to let it run before they compare.
 */
#include <QtTest>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>

#include <cstring>
#include <memory>

#include "db/gridtable.h"
#include "db/recordfield.h"
#include "panel/elements/poplayoutframe.h"
#include "tests/support/testdatabase.h"
#include "walleditor/gridsettingbutton.h"

namespace {

void storeLayout(int id, int rows, int cols, int rectCount = 0, int markCount = 0)
{
    // Without rects the layout is stored as a standard one (grid_standard 1); with them it becomes
    // 0 and the rects lie side by side, so a count of 3 gives x = 0, 100 and 200. The id doubles
    // as the sort value, which lets tests predict the preset order.
    GridSettingData grid;
    grid.id = id;
    SQLiteDB::setField(grid.name, "layout " + QByteArray::number(id));
    grid.grid_standard = rectCount == 0 ? 1 : 0;
    grid.grid_row = rows;
    grid.grid_col = cols;
    grid.grid_tw = 1920;
    grid.grid_th = 1080;
    grid.sort = id;
    QVector<QRect> rects;
    for (int i = 0; i < rectCount; ++i)
        rects << QRect(i * 100, 0, 100, 100);
    QVector<MarkInfo> marks(markCount);
    for (MarkInfo &mark : marks)
        SQLiteDB::setField(mark.text, "mark");
    // A failed QCOMPARE in a helper returns from the helper only; the test is marked failed, but
    // its body carries on.
    QCOMPARE(SQLiteDB::GridTable().insertOne(&grid, rects, marks), 0);
}

// Per row: the buttons' layout ids, and whether a spacer leads and closes it.
QStringList rowsOf(const PopLayoutFrame &frame)
{
    // Spacers turn into "|" and buttons into their id, so a centred row of two reads "| 1 2 |".
    // Any other widget is skipped and would not show up in the result.
    QStringList out;
    for (QHBoxLayout *row : frame.presetRows()) {
        QStringList items;
        for (int i = 0; i < row->count(); ++i) {
            if (row->itemAt(i)->spacerItem())
                items << QStringLiteral("|");
            else if (auto *button = qobject_cast<GridSettingButton *>(row->itemAt(i)->widget()))
                items << QString::number(button->gridData().id);
        }
        out << items.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one, and once per
// data row where a _data slot exists. No row therefore sees layouts stored by another.
class TstPopLayoutFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void presetsInCentredRowsOfFour();
    void fieldsTakeOneTo999_data();
    void fieldsTakeOneTo999();
    void applySendsTheTypedDivision_data();
    void applySendsTheTypedDivision();
    void presetSendsItsWholeLayout();
    void innerPanelAndPressesBesideIt();
    void addingLayoutsReloadsOnChange_data();
    void addingLayoutsReloadsOnChange();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TstPopLayoutFrame::init()
{
    // If either QVERIFY here fails, Qt Test skips the test function itself.
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // The shipped database comes with layouts of its own.
    for (const char *table : {"dp_grid_mark", "dp_grid_layout", "dp_grid"})
        QVERIFY(m_db->exec(QByteArray("DELETE FROM ") + table));
}

void TstPopLayoutFrame::cleanup()
{
    // The runner is static and outlives the frame. The one installed below captures a test's
    // locals by reference, so it must be dropped before another test can call it.
    PopLayoutFrame::setManagerRunner(nullptr);
    m_db.reset();
}

void TstPopLayoutFrame::presetsInCentredRowsOfFour()
{
    {
        PopLayoutFrame empty;
        QVERIFY(empty.presetRows().isEmpty());
    }
    for (int id = 1; id <= 9; ++id)
        storeLayout(id, 1 + id % 3, 2);
    PopLayoutFrame frame;
    // Nine layouts split into 4 + 4 + 1, and the short last row still has a spacer on both sides.
    QCOMPARE(rowsOf(frame), (QStringList{QStringLiteral("| 1 2 3 4 |"), QStringLiteral("| 5 6 7 8 |"),
                                         QStringLiteral("| 9 |")}));
    // A second load replaces the presets, it does not add to them.
    frame.loadGrids();
    QCOMPARE(frame.presetRows().size(), 3);
    // Nine rather than 18 also means the old buttons have left the frame by the time loadGrids()
    // returns; deletion deferred to the event loop would still count them.
    QCOMPARE(frame.findChildren<GridSettingButton *>().size(), 9);
    auto *first = frame.findChildren<GridSettingButton *>().first();
    QCOMPARE(first->size(), frame.presetButtonSize());
}

void TstPopLayoutFrame::fieldsTakeOneTo999_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("999") << QStringLiteral("999") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("1000") << QStringLiteral("1000") << false;
    QTest::newRow("leading zero") << QStringLiteral("05") << false;
    QTest::newRow("sign") << QStringLiteral("-3") << false;
}

void TstPopLayoutFrame::fieldsTakeOneTo999()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    PopLayoutFrame frame;
    for (const char *name : {"rowLineEdit", "colLineEdit"}) {
        auto *edit = frame.findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY(edit && edit->validator());
        QString copy = text;
        int pos = 0;
        // validate() takes its arguments by non-const reference, hence the copy. Intermediate
        // counts as not accepted.
        QCOMPARE(edit->validator()->validate(copy, pos) == QValidator::Acceptable, accepted);
        edit->clear();
        QTest::keyClicks(edit, text);
        // Typing is stricter than the check above: a line edit keeps Intermediate text, so "0"
        // must be refused as a keystroke, not merely be unacceptable. For "1000" the field has to
        // end up with something else.
        QCOMPARE(edit->text() == text, accepted);
    }
}

void TstPopLayoutFrame::applySendsTheTypedDivision_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("cols");
    QTest::addColumn<bool>("sent");
    QTest::newRow("3 x 2") << QStringLiteral("3") << QStringLiteral("2") << true;
    QTest::newRow("rows empty") << QString() << QStringLiteral("2") << false;
    QTest::newRow("columns empty") << QStringLiteral("3") << QString() << false;
}

void TstPopLayoutFrame::applySendsTheTypedDivision()
{
    QFETCH(QString, rows);
    QFETCH(QString, cols);
    QFETCH(bool, sent);
    PopLayoutFrame frame;
    QSignalSpy spy(&frame, &PopLayoutFrame::signalGridModeSetting);
    frame.findChild<QLineEdit *>(QStringLiteral("rowLineEdit"))->setText(rows);
    frame.findChild<QLineEdit *>(QStringLiteral("colLineEdit"))->setText(cols);
    frame.findChild<QPushButton *>(QStringLiteral("setGridButton"))->click();
    // The spy records directly, so zero here shows that the click only posts the signal.
    QCOMPARE(spy.count(), 0); // queued
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), sent ? 1 : 0);
    // Nothing was recorded for an empty field, so spy.at(0) would be out of range.
    if (!sent)
        return;
    const auto data = spy.at(0).at(0).value<GridSettingData>();
    // Only rows and columns come from the fields; the rest are fixed: id 0, standard, 1920 x 1080.
    QCOMPARE((QVector<int>{data.id, data.grid_standard, data.grid_mode, data.grid_row, data.grid_col, data.grid_tw,
                           data.grid_th, data.wall_type, data.sort}),
             (QVector<int>{0, 1, 0, 3, 2, 1920, 1080, 0, 0}));
}

void TstPopLayoutFrame::presetSendsItsWholeLayout()
{
    storeLayout(4, 2, 2, 3, 2);
    PopLayoutFrame frame;
    frame.show();
    // Starting at -1 tells a signal that never came from one that carried empty lists.
    int rects = -1;
    int marks = -1;
    int id = -1;
    connect(&frame, &PopLayoutFrame::signalGridModeSetting, this,
            [&](GridSettingData data, QVector<QRect> &r, QVector<MarkInfo> &m) {
                id = data.id;
                rects = r.size();
                marks = m.size();
            });
    QSignalSpy exit(&frame, &PopLayoutFrame::signalExit);
    auto *button = frame.findChild<GridSettingButton *>();
    QVERIFY(button);
    button->click();
    QTRY_COMPARE(id, 4);
    QCOMPARE(rects, 3);
    QCOMPARE(marks, 2);
    // Choosing a preset must leave the frame open.
    QCOMPARE(exit.count(), 0);
    QVERIFY(frame.isVisible());
}

void TstPopLayoutFrame::innerPanelAndPressesBesideIt()
{
    PopLayoutFrame frame;
    // Odd sizes pin down the integer rounding: 3 * 1001 / 5 = 600 and (1001 - 600) / 2 = 200;
    // likewise 466 and 155 vertically, giving QRect(200, 155, 600, 466).
    frame.resize(1001, 777);
    frame.show();
    auto *inner = frame.findChild<QWidget *>(QStringLiteral("allgridsettingwidget"));
    QVERIFY(inner);
    const int w = 1001;
    const int h = 777;
    QCOMPARE(inner->geometry(), QRect((w - 3 * w / 5) / 2, (h - 3 * h / 5) / 2, 3 * w / 5, 3 * h / 5));

    QSignalSpy exit(&frame, &PopLayoutFrame::signalExit);
    // The press goes to the frame itself, not to the inner widget, so the frame has to judge by
    // position whether it fell beside the panel.
    QTest::mouseClick(&frame, Qt::LeftButton, Qt::NoModifier, inner->geometry().center());
    QCOMPARE(exit.count(), 0);
    QTest::mouseClick(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(exit.count(), 1);
    frame.findChild<QToolButton *>(QStringLiteral("btnExit"))->click();
    QCOMPARE(exit.count(), 2);
}

void TstPopLayoutFrame::addingLayoutsReloadsOnChange_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("presets");
    QTest::newRow("changed") << true << 2;
    QTest::newRow("unchanged") << false << 1;
}

void TstPopLayoutFrame::addingLayoutsReloadsOnChange()
{
    QFETCH(bool, changed);
    QFETCH(int, presets);
    storeLayout(1, 2, 2);
    PopLayoutFrame frame;
    QWidget *parentSeen = nullptr;
    // Stands in for the layout manager. It stores a second layout in both cases, so only the
    // returned flag decides the outcome: true gives two presets, false leaves one although the
    // database holds two.
    PopLayoutFrame::setManagerRunner([&](QWidget *parent) {
        parentSeen = parent;
        storeLayout(2, 3, 3);
        return changed;
    });
    frame.findChild<QPushButton *>(QStringLiteral("tableLogoBtn"))->click();
    QTRY_COMPARE(parentSeen, static_cast<QWidget *>(&frame));
    QCOMPARE(frame.findChildren<GridSettingButton *>().size(), presets);
}

// Widgets need the QApplication this main creates. The .moc include follows because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TstPopLayoutFrame)
#include "tst_poplayoutframe.moc"
