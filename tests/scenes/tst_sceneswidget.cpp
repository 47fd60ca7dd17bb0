/*
 * Drives a ScenesWidget against a small test database and checks its scene table, its search and
 * the signals it sends. init() stores the rows and then points the widget at wall 3, so each test
 * function and each data row starts with a freshly loaded table. The tests act through the
 * widget's slots and buttons and read the result back from the table or from signal spies.
 * cleanup() drops the widget before the database it shows.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QPushButton>
#include <QTableWidget>

#include "scenes/sceneswidget.h"
#include "tests/support/testdatabase.h"

namespace {
// The wall and the matrix share id 3, so a mix-up of the two kinds shows. Sorted as text, the ids
// would run 12, 4, 40, so the order is tested too.
const QByteArray kFixture(
    "INSERT INTO dp_wall (id, name) VALUES (3, 'wall');"
    "INSERT INTO dp_wall_scene (id, name, user_id, wall_id, sort) VALUES"
    " (4, 'Morning', 0, 3, 1), (12, '会议 Mode', 0, 3, 2), (40, 'evening', 0, 3, 3);"
    "INSERT INTO dp_matrix (id, name) VALUES (3, 'matrix');"
    "INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (9, 'matrix scene', 0, 3, 1);");
} // namespace

class TstScenesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsTheWallsScenes();
    void search_data();
    void search();
    void clicksAndButtons();

private:
    QTableWidget *table() const { return m_widget->findChild<QTableWidget *>("tableWidget"); }
    QStringList column(int col) const;
    QStringList visibleIds() const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScenesWidget> m_widget;
};

void TstScenesWidget::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(kFixture));
    m_widget = std::make_unique<ScenesWidget>();
    // The first argument chooses the kind of screen, 1 for walls and 0 for matrices; the second is
    // its id.
    m_widget->onScreenChange(1, 3);
}

void TstScenesWidget::cleanup()
{
    m_widget.reset();
    m_db.reset();
}

QStringList TstScenesWidget::column(int col) const
{
    QStringList out;
    for (int row = 0; row < table()->rowCount(); ++row)
        out << table()->item(row, col)->text();
    return out;
}

QStringList TstScenesWidget::visibleIds() const
{
    QStringList out;
    for (int row = 0; row < table()->rowCount(); ++row) {
        if (!table()->isRowHidden(row))
            out << table()->item(row, 0)->text();
    }
    return out;
}

void TstScenesWidget::listsTheWallsScenes()
{
    QCOMPARE(table()->columnCount(), 2);
    QCOMPARE(column(0), (QStringList{"4", "12", "40"}));
    QCOMPARE(column(1), (QStringList{"Morning", "会议 Mode", "evening"}));
    QVERIFY(!(table()->item(1, 1)->flags() & Qt::ItemIsEditable));

    QVERIFY(m_db->exec("DELETE FROM dp_wall_scene WHERE id = 12;"));
    m_widget->onUpdateScene();
    QCOMPARE(column(0), (QStringList{"4", "40"}));
    m_widget->onScreenChange(0, 3);
    QCOMPARE(column(1), (QStringList{"matrix scene"}));
}

void TstScenesWidget::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("name, other letter case") << "MORN" << QStringList{"4"};
    // Ids 4 and 40 contain the digit, and no name does.
    QTest::newRow("in either column") << "4" << QStringList{"4", "40"};
    QTest::newRow("Chinese") << "会议" << QStringList{"12"};
    QTest::newRow("nowhere") << "xyz" << QStringList();
    QTest::newRow("empty: every row") << "" << QStringList{"4", "12", "40"};
}

void TstScenesWidget::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, visible);
    // Hides every row first, so a case passes only if its rows are shown again. Without this the
    // empty text would pass even if onSearch() did nothing.
    m_widget->onSearch("xyz");
    m_widget->onSearch(text);
    QCOMPARE(visibleIds(), visible);
}

void TstScenesWidget::clicksAndButtons()
{
    QSignalSpy preview(m_widget.get(), &ScenesWidget::signalScenePrevewShow);
    QSignalSpy call(m_widget.get(), &ScenesWidget::signalCallScene);
    QSignalSpy add(m_widget.get(), &ScenesWidget::signalAddScenes);
    auto *callBtn = m_widget->findChild<QPushButton *>("callSceneBtn");
    auto *addBtn = m_widget->findChild<QPushButton *>("addBtn");

    // Without a current row the call button does nothing.
    callBtn->click();
    QCOMPARE(call.count(), 0);

    // Makes row 1 current without a click, so no preview is sent before the slot is called below.
    table()->setCurrentCell(1, 1);
    m_widget->onSinglClicked(table()->item(1, 1));
    QCOMPARE(preview.count(), 1);
    // The id 12 comes from the clicked row, though the item passed is its name cell.
    QCOMPARE(preview.at(0), (QVariantList{3, 12}));
    m_widget->onDoubleClicked(table()->item(1, 1));
    QCOMPARE(preview.count(), 1);
    callBtn->click();
    QCOMPARE(call.count(), 1);
    QCOMPARE(call.at(0).at(0).toInt(), 12);
    addBtn->click();
    QCOMPARE(add.count(), 1);
    QCOMPARE(add.at(0).at(0).toInt(), 3);
}

QTEST_MAIN(TstScenesWidget)
#include "tst_sceneswidget.moc"
