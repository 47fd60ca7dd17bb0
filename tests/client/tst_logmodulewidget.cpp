/*
 * Checks that log entries are stored and read back through Log, and that LogModuleWidget lists,
 * filters, sorts, ticks and deletes them. The page tests share one path: fill() puts four rows in
 * the log database, the page is built on top of them, its buttons or slots are driven, and the
 * table is read back and compared. That order matters, because the page loads its first rows while
 * it is constructed. The time zone is set once, before the first test, since the time column is
 * compared as text.
 */
#include <ctime>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "app/globaldata.h"
#include "client/log.h"
#include "client/logmodulewidget.h"
#include "tests/support/testdatabase.h"

namespace {

const int kJan5 = 1704423845; // 2024-01-05 03:04:05 UTC

// Text of one column from top to bottom. A cell without an item counts as an empty string, so it
// shows up as a mismatch and not as a crash.
QStringList column(const QTableWidget *t, int col)
{
    QStringList out;
    for (int row = 0; row < t->rowCount(); ++row)
        out << (t->item(row, col) ? t->item(row, col)->text() : QString());
    return out;
}

// Tick states of column 0, row by row. The item is read without a null check, so each row must
// have one there.
QList<Qt::CheckState> ticks(const QTableWidget *t)
{
    QList<Qt::CheckState> out;
    for (int row = 0; row < t->rowCount(); ++row)
        out << t->item(row, 0)->checkState();
    return out;
}

QList<Qt::CheckState> all(int n, Qt::CheckState state)
{
    QList<Qt::CheckState> out;
    for (int i = 0; i < n; ++i)
        out << state;
    return out;
}

// Finds a widget by object name at any depth below w. The result is null when the name or type
// does not match, and callers use it unchecked.
template <typename T>
T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QString::fromLatin1(name));
}

// Entries at fixed times: now, two days ago, 30 days ago (level 3), and in 2024.
bool fill(TestDatabase &db)
{
    // One reading of the clock serves all the rows. The newest entry lies 60 seconds back, so a
    // range that ends at the present second still takes it in.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The tests count on this order: unsorted lists are expected as stored, and the 2024 entry,
    // put in fourth, is expected to carry id 4.
    return db.execEach("INSERT INTO dp_op_log (userid, type, action, gen_time, client_ip) VALUES (?1, ?2, ?3, ?4, ?5)",
                       {{0, 1, QStringLiteral("今天"), now - 60, QStringLiteral("10.0.0.1")},
                        {3, 0, QStringLiteral("前天"), now - 2 * 86400, QStringLiteral("10.0.0.2")},
                        {0, 3, QStringLiteral("上个月"), now - 30 * 86400, QStringLiteral("10.0.0.3")},
                        {0, 2, QStringLiteral("去年"), kJan5, QStringLiteral("10.0.0.4")}},
                       TestDatabase::Db::Log);
}

} // namespace

class TestLogModuleWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The test expects 03:04:05 for kJan5, which holds as local time only in UTC. tzset()
        // makes the C library take up the changed variable.
        qputenv("TZ", "UTC");
        tzset();
    }

    void addStoresLevelTimeAndAddress()
    {
        TestDatabase db;
        GlobalData::getInstance()->m_localCommIp = QStringLiteral("192.168.9.4");
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(Log::getInstance()->add(7, OpLogWarning, "改了墙"), 0);
        const QList<QStringList> rows
            = db.rows("SELECT userid, type, action, client_ip, gen_time FROM dp_op_log", TestDatabase::Db::Log);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).mid(0, 4), (QStringList{"7", "1", "改了墙", "192.168.9.4"}));
        QVERIFY(rows.at(0).at(4).toLongLong() >= before);
        QVERIFY(rows.at(0).at(4).toLongLong() <= QDateTime::currentSecsSinceEpoch());
        // The same list goes into three calls. An empty set of levels finds nothing, though the
        // time range covers the entry. With level 1 there is one entry, and still one after the
        // third call, so results do not pile up.
        std::vector<SQLiteDB::OpLogInfo> list;
        QCOMPARE(Log::getInstance()->getList(0, 0, int(before + 100), {}, list), 0);
        QVERIFY(list.empty());
        QCOMPARE(Log::getInstance()->getList(7, 0, int(before + 100), {1}, list), 0);
        QCOMPARE(int(list.size()), 1);
        QCOMPARE(Log::getInstance()->getList(8, 0, int(before + 100), {1}, list), 0);
        QCOMPARE(int(list.size()), 1);
    }

    void thePageOpensOnTheLastWeek()
    {
        TestDatabase db;
        QVERIFY(fill(db));
        LogModuleWidget page;
        QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(page.size(), QSize(902, 469));
        QCOMPARE(child<QGroupBox>(page, "groupBoxLevel")->title(), QStringLiteral("级别选择"));
        QCOMPARE(child<QGroupBox>(page, "groupBoxTime")->title(), QStringLiteral("时间段筛选"));
        for (const char *name : {"checkBoxNotice", "checkBoxWarning", "checkBoxError"})
            QVERIFY(child<QCheckBox>(page, name)->isChecked());
        const QDateTimeEdit *start = child<QDateTimeEdit>(page, "dateTimeEditStart");
        const QDateTimeEdit *end = child<QDateTimeEdit>(page, "dateTimeEditEnd");
        QCOMPARE(start->displayFormat(), QStringLiteral("yyyy-M-d H:mm:ss"));
        QVERIFY(start->calendarPopup());
        // The two editors may be set from separate clock readings, so a difference of one second
        // from 7 * 86400 = 604800 passes.
        QVERIFY(qAbs(end->dateTime().toSecsSinceEpoch() - start->dateTime().toSecsSinceEpoch() - 7 * 86400) <= 1);
        for (const char *name : {"pushButtonFilter", "pushButtonShowAll", "pushButtonDelete"})
            QVERIFY(child<QPushButton>(page, name)->minimumSize() == QSize(140, 30));

        const QTableWidget *t = page.table();
        QCOMPARE(t->columnCount(), 5);
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"全选", "级别", "时间", "IP", "消息"}));
        QVERIFY(!t->verticalHeader()->isVisible());
        QCOMPARE(t->columnWidth(0), 60);
        QCOMPARE(t->columnWidth(1), 100);
        QCOMPARE(t->columnWidth(2), 180);
        QCOMPARE(t->columnWidth(3), 240);
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Today and two days ago, in stored order.
        QCOMPARE(column(t, 4), (QStringList{"今天", "前天"}));
        QCOMPARE(column(t, 1), (QStringList{"警告", "通知"}));
        QCOMPARE(column(t, 3), (QStringList{"10.0.0.1", "10.0.0.2"}));
        QCOMPARE(ticks(t), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Unchecked}));
        // Column 0 carries the user id along with the tick: the second row was stored with userid
        // 3.
        QCOMPARE(t->item(1, 0)->data(Qt::UserRole + 1).toInt(), 3);
        QCOMPARE(t->rowHeight(0), 22);
    }

    void showAllAndFilters()
    {
        TestDatabase db;
        QVERIFY(fill(db));
        LogModuleWidget page;
        QTableWidget *t = page.table();
        QTest::mouseClick(child<QPushButton>(page, "pushButtonShowAll"), Qt::LeftButton);
        // Every date, of the three levels.
        QCOMPARE(column(t, 4), (QStringList{"今天", "前天", "去年"}));
        QCOMPARE(column(t, 1), (QStringList{"警告", "通知", "错误"}));
        // The expected text ends in a space. The raw seconds sit beside it under Qt::UserRole, as
        // the raw level does in column 1.
        QCOMPARE(t->item(2, 2)->text(), QStringLiteral("2024-01-05 03:04:05 "));
        QCOMPARE(t->item(2, 2)->data(Qt::UserRole).toInt(), kJan5);
        QCOMPARE(t->item(2, 1)->data(Qt::UserRole).toInt(), 2);
        // A level of no name.
        page.loadLogs(0, int(QDateTime::currentSecsSinceEpoch()), {3});
        QCOMPARE(column(t, 4), QStringList{"上个月"});
        QCOMPARE(column(t, 1), QStringList{"没有定义"});

        QDateTimeEdit *start = child<QDateTimeEdit>(page, "dateTimeEditStart");
        QDateTimeEdit *end = child<QDateTimeEdit>(page, "dateTimeEditEnd");
        QPushButton *filter = child<QPushButton>(page, "pushButtonFilter");
        // The range opens one second before the 2024 entry and closes ten seconds from now, so all
        // four entries fit by date. With notices unticked 前天 drops out, and 上个月 has level 3, which
        // no check box stands for. That leaves two rows.
        start->setDateTime(QDateTime::fromSecsSinceEpoch(kJan5 - 1));
        end->setDateTime(QDateTime::currentDateTime().addSecs(10));
        child<QCheckBox>(page, "checkBoxNotice")->setChecked(false);
        QTest::mouseClick(filter, Qt::LeftButton);
        QCOMPARE(column(t, 4), (QStringList{"今天", "去年"}));

        // No level ticked: nothing.
        child<QCheckBox>(page, "checkBoxWarning")->setChecked(false);
        child<QCheckBox>(page, "checkBoxError")->setChecked(false);
        QTest::mouseClick(filter, Qt::LeftButton);
        QCOMPARE(t->rowCount(), 0);

        // A start after the end: nothing.
        child<QCheckBox>(page, "checkBoxNotice")->setChecked(true);
        child<QCheckBox>(page, "checkBoxError")->setChecked(true);
        start->setDateTime(QDateTime::currentDateTime());
        end->setDateTime(QDateTime::fromSecsSinceEpoch(kJan5));
        QTest::mouseClick(filter, Qt::LeftButton);
        QCOMPARE(t->rowCount(), 0);
    }

    // A refill writes its rows over the rows before: each kept row holds the
    // new entry in every column, unticked and unselected, and rows past the
    // new count go.
    void aRefillReplacesEveryKeptRow()
    {
        TestDatabase db;
        QVERIFY(fill(db));
        LogModuleWidget page;
        QTableWidget *t = page.table();
        page.loadLogs(0, int(QDateTime::currentSecsSinceEpoch()), {0, 1, 2, 3});
        QCOMPARE(t->rowCount(), 4);
        t->item(0, 0)->setCheckState(Qt::Checked);
        t->selectRow(0);
        page.onTableWidgetHeadClicked(2);

        page.loadLogs(0, int(QDateTime::currentSecsSinceEpoch()), {2});
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(ticks(t), QList<Qt::CheckState>{Qt::Unchecked});
        QVERIFY(t->selectedItems().isEmpty());
        // Column 0 keeps the entry's id under Qt::UserRole and its user id one role higher. The
        // 2024 entry was stored fourth, for user 0.
        QCOMPARE(t->item(0, 0)->data(Qt::UserRole).toInt(), 4);
        QCOMPARE(t->item(0, 0)->data(Qt::UserRole + 1).toInt(), 0);
        QCOMPARE(t->item(0, 0)->flags() & Qt::ItemIsUserCheckable, Qt::ItemIsUserCheckable);
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("错误"));
        QCOMPARE(t->item(0, 1)->data(Qt::UserRole).toInt(), 2);
        QCOMPARE(t->item(0, 2)->text(), QStringLiteral("2024-01-05 03:04:05 "));
        QCOMPARE(t->item(0, 2)->data(Qt::UserRole).toInt(), kJan5);
        QCOMPARE(t->item(0, 3)->text(), QStringLiteral("10.0.0.4"));
        QCOMPARE(t->item(0, 3)->data(Qt::UserRole).toString(), QStringLiteral("10.0.0.4"));
        QCOMPARE(t->item(0, 4)->text(), QStringLiteral("去年"));
        QCOMPARE(t->item(0, 4)->flags() & Qt::ItemIsEditable, Qt::NoItemFlags);

        // And back to more rows than before: the new ones are made.
        page.loadLogs(0, int(QDateTime::currentSecsSinceEpoch()), {0, 1, 2, 3});
        // Stored order again: the click on the time column sorted the rows that were there then,
        // and a refill does not repeat it.
        QCOMPARE(column(t, 4), (QStringList{"今天", "前天", "上个月", "去年"}));
        QCOMPARE(column(t, 3), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}));
        QCOMPARE(ticks(t), all(4, Qt::Unchecked));
        QCOMPARE(t->item(1, 0)->data(Qt::UserRole + 1).toInt(), 3);
    }

    void tickAllAndDelete()
    {
        TestDatabase db;
        QVERIFY(fill(db));
        LogModuleWidget page;
        QTableWidget *t = page.table();
        page.onShowAll();
        QHeaderView *header = t->horizontalHeader();

        page.loadLogs(0, int(QDateTime::currentSecsSinceEpoch()), {0, 1, 2, 3});
        // Nothing ticked: nothing goes.
        page.onDelete();
        QCOMPARE(t->rowCount(), 4);

        // Column 0 is the tick-all header. The slot is called directly here, and the next clicks
        // go through the header's signal, so the connection is tested too.
        page.onTableWidgetHeadClicked(0);
        QCOMPARE(ticks(t), all(4, Qt::Checked));
        emit header->sectionClicked(0);
        QCOMPARE(ticks(t), all(4, Qt::Unchecked));
        // The rows are ticked once more, then reloaded unticked. If the page still remembered this
        // click, the one after the reload would untick the rows; it is expected to tick all four.
        emit header->sectionClicked(0);
        page.loadLogs(0, int(QDateTime::currentSecsSinceEpoch()), {0, 1, 2, 3});
        // A reload forgets the tick-all click.
        emit header->sectionClicked(0);
        QCOMPARE(ticks(t), all(4, Qt::Checked));

        // Ticked rows side by side go together.
        page.loadLogs(0, int(QDateTime::currentSecsSinceEpoch()), {0, 1, 2, 3});
        // Rows 1 and 2 are neighbours: once row 1 is removed, the old row 2 becomes row 1, and a
        // loop that simply moved on to the next index would miss it.
        t->item(1, 0)->setCheckState(Qt::Checked);
        t->item(2, 0)->setCheckState(Qt::Checked);
        QTest::mouseClick(child<QPushButton>(page, "pushButtonDelete"), Qt::LeftButton);
        QCOMPARE(column(t, 4), (QStringList{"今天", "去年"}));
        QCOMPARE(db.column("SELECT action FROM dp_op_log ORDER BY id", TestDatabase::Db::Log),
                 (QStringList{"今天", "去年"}));
        page.onTableWidgetHeadClicked(0);
        page.onDelete();
        QCOMPARE(t->rowCount(), 0);
        QVERIFY(db.rows("SELECT * FROM dp_op_log", TestDatabase::Db::Log).isEmpty());
    }

    void aHeaderClickSortsUpThenDown()
    {
        TestDatabase db;
        QVERIFY(fill(db));
        LogModuleWidget page;
        QTableWidget *t = page.table();
        page.onShowAll();
        // std::sort orders strings by code unit, which puts 警告 (U+8B66) before 通知 (U+901A) and 错误
        // (U+9519). The first click is expected to give that order and the second its reverse.
        QStringList up = column(t, 1);
        std::sort(up.begin(), up.end());
        QStringList down = up;
        std::reverse(down.begin(), down.end());
        emit t->horizontalHeader()->sectionClicked(1);
        QCOMPARE(column(t, 1), up);
        emit t->horizontalHeader()->sectionClicked(1);
        QCOMPARE(column(t, 1), down);
        // One order for every column: the next click sorts up again.
        emit t->horizontalHeader()->sectionClicked(4);
        QStringList messages = column(t, 4);
        QStringList sorted = messages;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(messages, sorted);
    }
};

QTEST_MAIN(TestLogModuleWidget)
#include "tst_logmodulewidget.moc"
