/*
 * Drives the polling source editor as a user would, with clicks, ticks and typed text, and checks
 * three things after each step: the tables on screen, the rows in the database and the state of
 * the polling engine. init() builds a fresh database, notifier, engine and widget for each test
 * function and each data row, and cleanup() takes them down in an order that lets late events
 * arrive. Tests of refused or failed actions compare a hash of the database file before and after,
 * and expect one message box and no change flag. The last test opens the dialog, whose editor uses
 * the shared engine instead.
 */
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <QCryptographicHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "scenes/sourceplandlg.h"
#include "scenes/sourceplanwidget.h"
#include "scenes/sourcepollmanager.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

namespace {

// Ordinary sources a (1280x720@25), b (named "N/A", 3840x2160@30), c (no
// name), d and e, all of admin; a wall source and a splicing encoder, which
// the editor never lists; polling sources p1 (entries d sort 4, e sort 5),
// p2 and p3. Input ids: two of devices without an address yet, one of a.
const QByteArray kFixture(
    "INSERT INTO dp_source (id, name, type, ip, width, height, fps, media_url, sort) VALUES"
    " ('a', 'cam a', 1, '10.0.0.1', 1280, 720, 25, 'rtsp://10.0.0.1/a', 1),"
    " ('b', 'N/A', 1, '10.0.0.2', 3840, 2160, 30, 'rtsp://10.0.0.2/b', 2),"
    " ('c', '', 5, '10.0.0.3', 1920, 1080, 60, 'rtsp://10.0.0.3/c', 3),"
    " ('d', 'cam d', 1, '10.0.0.4', 1920, 1080, 25, 'rtsp://10.0.0.4/d', 4),"
    " ('e', 'cam e', 1, '10.0.0.5', 1920, 1080, 25, 'rtsp://10.0.0.5/e', 5),"
    " ('w', 'wall', 91, '', 1920, 1080, 25, 'wall:1_1/stream=0', 6),"
    " ('s', 'splice', 93, '10.0.0.6', 1920, 1080, 25, 'rtsp://10.0.0.6/s', 7),"
    " ('p1', 'poll one', 92, '', 100, 100, 1, 'source:1/stream=0', 8),"
    " ('p2', 'poll two', 92, '', 100, 100, 1, 'source:2/stream=0', 9),"
    " ('p3', 'poll three', 92, '', 100, 100, 1, 'source:3/stream=0', 10);"
    "INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 'a'), (0, 'b'), (0, 'c'), (0, 'd'), (0, 'e'),"
    " (0, 'w'), (0, 's'), (0, 'p1'), (0, 'p2'), (0, 'p3');"
    "INSERT INTO dp_source_plan (source_id, sub_source_id, time, sort) VALUES ('p1', 'd', 15, 4), ('p1', 'e', 25, 5);"
    "INSERT INTO dp_input_id (ip, input_id) VALUES ('', 1), ('', 2), ('10.0.0.1', 3);");

// Each row comes back as source id, dwell time and sort number, the order in which the tests write
// their expected lists.
const QByteArray kEntries("SELECT sub_source_id, time, sort FROM dp_source_plan WHERE source_id = ?1 ORDER BY sort");

QStringList repeated(int count, const QString &text)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(text);
    return out;
}

// Typed as an input method commits text: Chinese one character at a time.
void type(QWidget *edit, const QString &text)
{
    for (const QChar c : text) {
        // One event per character takes the route of user input, while setText() would replace the
        // whole text at once.
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(edit, &commit);
    }
}

// Delivers what has been posted so far and then lets the event loop run once without waiting.
// Message boxes open only after the click handler has returned, so their texts are not there
// before this.
void flush()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TstSourcePlanWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listsAndTheNewName();
    void createsPollingSources();
    void refusedNamesStoreNothing_data();
    void refusedNamesStoreNothing();
    void longNameRefused();
    void noPlanRowSelected_data();
    void noPlanRowSelected();
    void refusedDwellsStoreNothing_data();
    void refusedDwellsStoreNothing();
    void addsCheckedSourcesAfterTheLastEntry();
    void reAddingMovesTheEntryToTheEnd();
    void keyboardSelectedPlanGetsTheEntries();
    void removesAdjacentCheckedRows();
    void deletesAPollingSource();
    void failedWritesChangeNothing_data();
    void failedWritesChangeNothing();
    void headerClicksToggleTicks();
    void dialog();

private:
    // Finds a child by its object name. A wrong name stops a debug build at the assertion here and
    // not later at a null pointer.
    template <typename T>
    T *child(const char *name) const
    {
        T *w = m_widget->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    }
    // The three tables work together: this one lists the polling sources, the second the entries
    // of the chosen one, and the third the ordinary sources that can be added to it.
    QTableWidget *plans() const { return child<QTableWidget>("tableWidget"); }
    QTableWidget *entries() const { return child<QTableWidget>("tableWidget_2"); }
    QTableWidget *sources() const { return child<QTableWidget>("tableWidget_3"); }
    QStringList column(QTableWidget *table, int col, int role = Qt::DisplayRole) const;
    void clickPlan(int row);
    void tick(QTableWidget *table, const QVector<int> &rows);
    int rowOfSource(const QString &id) const;
    void addTicked(const QStringList &ids, const QString &dwell);
    QList<QStringList> storedEntries(const char *planId);
    // The texts of the boxes shown so far (they open after the handler).
    QStringList boxTexts()
    {
        flush();
        return m_notifier->texts();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
    // An engine of the test's own, so that the plans of one test do not reach the next through the
    // shared instance.
    std::unique_ptr<SourcePollManager> m_engine;
    std::unique_ptr<SourcePlanWidget> m_widget;
};

void TstSourcePlanWidget::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec(kFixture));
    m_notifier = std::make_unique<RecordingNotifier>();
    // Installed before the engine and the widget exist, so a box that either asks for while being
    // built is recorded too.
    m_notifier->install();
    m_engine = std::make_unique<SourcePollManager>();
    // The widget is handed a plain pointer, so the engine has to outlive it; cleanup() keeps to
    // that order.
    m_widget = std::make_unique<SourcePlanWidget>(nullptr, m_engine.get());
    m_widget->resize(1049, 606);
    m_widget->show();
    // clickPlan() aims at pixel positions, and isVisible() is false for each child of a window
    // that is not shown, so the tests need the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

void TstSourcePlanWidget::cleanup()
{
    m_widget.reset();
    m_engine.reset();
    // Events that the widget or the engine left behind are delivered while the notifier and the
    // database still exist.
    flush();
    m_notifier.reset();
    m_db.reset();
}

// Reads one column as text, from the display text or from another role such as the stored id. A
// cell without an item yields a marker, so a gap shows up in the comparison and does not crash the
// test. Check states come out as numbers: "0" for unticked and "2" for ticked.
QStringList TstSourcePlanWidget::column(QTableWidget *table, int col, int role) const
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, col);
        out.append(item ? item->data(role).toString() : QStringLiteral("<none>"));
    }
    return out;
}

// Sends a real mouse click to the middle of the name cell, so selection and click handling both
// run as they do for a user. The rectangle is in viewport coordinates, which is why the click goes
// to the viewport and not to the table.
void TstSourcePlanWidget::clickPlan(int row)
{
    QTableWidget *table = plans();
    const QRect rect = table->visualItemRect(table->item(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// Sets each row, not just the listed ones, so ticks left from an earlier call are cleared.
void TstSourcePlanWidget::tick(QTableWidget *table, const QVector<int> &rows)
{
    for (int row = 0; row < table->rowCount(); ++row)
        table->item(row, 0)->setCheckState(rows.contains(row) ? Qt::Checked : Qt::Unchecked);
}

// Gives -1 for an id that is not listed. tick() matches no row with that, so such an id is simply
// not added.
int TstSourcePlanWidget::rowOfSource(const QString &id) const
{
    return column(sources(), 0, SourcePlanWidget::kIdRole).indexOf(id);
}

// Adds sources through the editor itself: ticks, dwell time, button. The caller has to choose the
// polling source first. The order of the ids does not matter, because only the ticks are passed
// on.
void TstSourcePlanWidget::addTicked(const QStringList &ids, const QString &dwell)
{
    QVector<int> rows;
    for (const QString &id : ids)
        rows.append(rowOfSource(id));
    tick(sources(), rows);
    child<QLineEdit>("lineEdit_3")->setText(dwell);
    child<QPushButton>("addBtn")->click();
}

QList<QStringList> TstSourcePlanWidget::storedEntries(const char *planId)
{
    // Asks the database and not the table, so a test can tell what was stored from what is merely
    // shown.
    return m_db->rows(kEntries, {QByteArray(planId)});
}

void TstSourcePlanWidget::listsAndTheNewName()
{
    // With three polling sources stored, the suggested name ends in 3.
    QCOMPARE(child<QLineEdit>("lineEdit_2")->text(), QStringLiteral("信号轮询_3"));
    // The visible number is the row's position counted from 0; the real id is kept in the same
    // cell under kIdRole.
    QCOMPARE(column(plans(), 0), (QStringList{"0", "1", "2"}));
    QCOMPARE(column(plans(), 0, SourcePlanWidget::kIdRole), (QStringList{"p1", "p2", "p3"}));
    QCOMPARE(column(plans(), 1), (QStringList{"poll one", "poll two", "poll three"}));
    // Ordinary sources only; a name that says nothing shows the address.
    QCOMPARE(column(sources(), 0, SourcePlanWidget::kIdRole), (QStringList{"a", "b", "c", "d", "e"}));
    QCOMPARE(column(sources(), 1), (QStringList{"cam a", "10.0.0.2", "10.0.0.3", "cam d", "cam e"}));
    QCOMPARE(column(sources(), 0, Qt::CheckStateRole), repeated(5, QString::number(Qt::Unchecked)));
    QCOMPARE(entries()->rowCount(), 0);
    QVERIFY(!child<QToolButton>("newSFrameExBtn")->isVisible());
    QCOMPARE(child<QLineEdit>("lineEdit_3")->text(), QStringLiteral("10"));
    // Filling the tables and fields on opening must not count as a change by the user.
    QVERIFY(!m_widget->isDataChanged());
    QCOMPARE(m_widget->adminUserId(), 0);
}

void TstSourcePlanWidget::createsPollingSources()
{
    // Names need not be unique, so a second click with the same name makes a second source.
    child<QLineEdit>("lineEdit_2")->setText(QStringLiteral("same"));
    child<QPushButton>("addSourceBtn")->click();
    child<QPushButton>("addSourceBtn")->click();
    QCOMPARE(boxTexts().size(), 0);
    QCOMPARE(column(plans(), 0), (QStringList{"0", "1", "2", "3", "4"}));
    QCOMPARE(column(plans(), 1).mid(3), (QStringList{"same", "same"}));
    // mid(3) skips the three polling sources of the fixture and leaves the two new ones.
    const QStringList ids = column(plans(), 0, SourcePlanWidget::kIdRole).mid(3);
    QVERIFY(ids.at(0) != ids.at(1));
    for (const QString &id : ids) {
        const QList<QStringList> row =
            m_db->rows("SELECT name, type, ip, media_url, sub_media_url, width, height, sub_width, sub_height, fps,"
                       " b_audio, audio_sample_rate, audio_frame_cnt FROM dp_source WHERE id = ?1",
                       {id});
        QCOMPARE(row.size(), 1);
        const QString main = row.first().at(3);
        // The id can be worked out again from the stored main address: it is the MD5 of that
        // address in hex.
        QCOMPARE(QCryptographicHash::hash(main.toUtf8(), QCryptographicHash::Md5).toHex(), id.toUtf8());
        QVERIFY2(main.startsWith("source:") && main.endsWith("/stream=0"), qPrintable(main));
        // The sub stream address is the main one with its last character, 0, replaced by 1.
        QCOMPARE(row.first().at(4), main.left(main.size() - 1) + QLatin1Char('1'));
        QCOMPARE(row.first().mid(0, 3), (QStringList{"same", "92", ""}));
        QCOMPARE(row.first().mid(5),
                 (QStringList{"1920", "1080", "1280", "720", "60", "1", "48000", "480"}));
        QCOMPARE(m_db->value("SELECT user_id FROM dp_user_source WHERE source_id = ?1", {id}), QString("0"));
        // A new source is running in the engine at once, even without entries. It then has no
        // current source, which getCurrentSource() reports as 0.
        QVERIFY(m_engine->isSourcePlanRunning(id));
        SourceInfo out{};
        QCOMPARE(m_engine->getCurrentSource(id, &out), 0);
    }
    QVERIFY(m_widget->isDataChanged());
}

void TstSourcePlanWidget::refusedNamesStoreNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << QString() << QByteArray() << QStringLiteral("名称：输入不能为空！");
    // The trigger aborts the insert inside SQLite, so this case gets past the name check and fails
    // only on storing.
    QTest::newRow("the database refuses")
        << QStringLiteral("x")
        << QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON dp_source BEGIN SELECT RAISE(ABORT, 'no'); END;")
        << QStringLiteral("保存失败");
}

void TstSourcePlanWidget::refusedNamesStoreNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, sql);
    QFETCH(QString, message);
    if (!sql.isEmpty())
        QVERIFY(m_db->exec(sql));
    // Taken after the trigger is created, since that is itself a write to the database.
    const QByteArray hash = m_db->fileHash();
    child<QLineEdit>("lineEdit_2")->setText(name);
    child<QPushButton>("addSourceBtn")->click();
    QCOMPARE(boxTexts(), QStringList{message});
    QCOMPARE(m_db->fileHash(), hash);
    QCOMPARE(plans()->rowCount(), 3);
    QVERIFY(!m_widget->isDataChanged());
}

void TstSourcePlanWidget::longNameRefused()
{
    QLineEdit *name = child<QLineEdit>("lineEdit_2");
    name->clear();
    // 22 three-byte characters: 66 bytes, kept as typed and refused whole.
    type(name, QString(22, QChar(0x4E2D)));
    QCOMPARE(name->text(), QString(22, QChar(0x4E2D)));
    const QByteArray hash = m_db->fileHash();
    child<QPushButton>("addSourceBtn")->click();
    QCOMPARE(boxTexts(), QStringList{"名称：不能超过63个字节！"});
    QCOMPARE(m_db->fileHash(), hash);
    // 21 characters of three bytes make 63 bytes, exactly the limit, and are accepted.
    name->setText(QString(21, QChar(0x4E2D)));
    child<QPushButton>("addSourceBtn")->click();
    // The highest rowid belongs to the row inserted last.
    QCOMPARE(m_db->value("SELECT name FROM dp_source WHERE type = 92 ORDER BY rowid DESC LIMIT 1"),
             QString(21, QChar(0x4E2D)));
}

void TstSourcePlanWidget::noPlanRowSelected_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("add entries") << QStringLiteral("addBtn");
    QTest::newRow("delete") << QStringLiteral("deleteBtn");
}

void TstSourcePlanWidget::noPlanRowSelected()
{
    QFETCH(QString, button);
    // Nothing has been clicked yet, so the table has no current row. The sources are ticked below
    // so that the missing polling source is the only thing wrong.
    QVERIFY(plans()->currentRow() < 0);
    tick(sources(), {0, 1});
    const QByteArray hash = m_db->fileHash();
    child<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(boxTexts().size(), 1);
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.first().text, QStringLiteral("请选择轮询信号"));
    QCOMPARE(m_db->fileHash(), hash);
    QCOMPARE(plans()->rowCount(), 3);
    QVERIFY(!m_widget->isDataChanged());
}

void TstSourcePlanWidget::refusedDwellsStoreNothing_data()
{
    QTest::addColumn<QString>("dwell");
    QTest::addColumn<QString>("message");
    // Three messages share the work: below 10, above 999, and text that is not a plain number.
    // Empty text counts as too short, not as illegal.
    const QString shortDwell = QStringLiteral("信号轮询时间(s)：时间不能小于10s !");
    QTest::newRow("empty") << QString() << shortDwell;
    QTest::newRow("one digit") << QStringLiteral("5") << shortDwell;
    QTest::newRow("nine") << QStringLiteral("9") << shortDwell;
    // Not typable through the edit's pattern, but set from elsewhere.
    QTest::newRow("zero") << QStringLiteral("0") << shortDwell;
    QTest::newRow("above 999") << QStringLiteral("1000") << QStringLiteral("信号轮询时间(s)：时间不能大于999s !");
    // Read as a floating-point number this would be 1000, yet it has to be refused as illegal and
    // not as too large. In the same way -20 is illegal and not too short.
    QTest::newRow("not a number") << QStringLiteral("1e3") << QStringLiteral("信号轮询时间(s)：输入内容不合法！");
    QTest::newRow("negative") << QStringLiteral("-20") << QStringLiteral("信号轮询时间(s)：输入内容不合法！");
}

void TstSourcePlanWidget::refusedDwellsStoreNothing()
{
    QFETCH(QString, dwell);
    QFETCH(QString, message);
    // With a polling source chosen and sources ticked, the dwell time is the only reason left to
    // refuse.
    clickPlan(0);
    QCOMPARE(entries()->rowCount(), 2);
    const QByteArray hash = m_db->fileHash();
    addTicked({"a", "b"}, dwell);
    QCOMPARE(boxTexts(), QStringList{message});
    QCOMPARE(m_db->fileHash(), hash);
    QCOMPARE(entries()->rowCount(), 2);
    QVERIFY(!m_widget->isDataChanged());
}

void TstSourcePlanWidget::addsCheckedSourcesAfterTheLastEntry()
{
    clickPlan(0);
    QCOMPARE(column(entries(), 0), (QStringList{"0", "1"}));
    // The stored sort numbers start at 4, so they differ from the row positions. New entries must
    // continue from the last one, giving 6, 7 and 8, and not from the number of rows.
    QCOMPARE(column(entries(), 0, SourcePlanWidget::kSortRole), (QStringList{"4", "5"}));
    addTicked({"a", "b", "c"}, QStringLiteral("20"));
    QCOMPARE(boxTexts().size(), 0);
    QCOMPARE(storedEntries("p1"), (QList<QStringList>{{"d", "15", "4"}, {"e", "25", "5"}, {"a", "20", "6"},
                                                     {"b", "20", "7"}, {"c", "20", "8"}}));
    QCOMPARE(column(entries(), 0), (QStringList{"0", "1", "2", "3", "4"}));
    QCOMPARE(column(entries(), 0, SourcePlanWidget::kIdRole), (QStringList{"d", "e", "a", "b", "c"}));
    QCOMPARE(column(entries(), 0, SourcePlanWidget::kPlanIdRole), repeated(5, QStringLiteral("p1")));
    QCOMPARE(column(entries(), 0, SourcePlanWidget::kSortRole), (QStringList{"4", "5", "6", "7", "8"}));
    QCOMPARE(column(entries(), 1), (QStringList{"cam d", "cam e", "cam a", "10.0.0.2", "10.0.0.3"}));
    QCOMPARE(column(entries(), 2), (QStringList{"15", "25", "20", "20", "20"}));
    // Read back, the entries look the same.
    clickPlan(1);
    // Leaving the polling source and coming back loads its entries again, so the checks after this
    // see what was stored and not what was left in the table.
    clickPlan(0);
    QCOMPARE(column(entries(), 1), (QStringList{"cam d", "cam e", "cam a", "10.0.0.2", "10.0.0.3"}));
    QCOMPARE(column(entries(), 0, SourcePlanWidget::kTimeRole), (QStringList{"15", "25", "20", "20", "20"}));
    // The largest entry (b, 3840 x 2160 at 30) is above the default.
    QCOMPARE(m_db->rows("SELECT width, height, fps FROM dp_source WHERE id = 'p1'"),
             (QList<QStringList>{{"3840", "2160", "30"}}));
    QVERIFY(m_widget->isDataChanged());
    // The engine starts the plan again at its first entry.
    SourceInfo out{};
    // The engine may switch a little later, so this is tried again until it holds or times out.
    // The id is read only once the call has returned 1.
    QTRY_VERIFY(m_engine->getCurrentSource("p1", &out) == 1 && fieldText(out.id) == QLatin1String("d"));

    // Entries that are all smaller leave the polling source at the default.
    clickPlan(1);
    // The second polling source starts empty, so its first entry gets sort number 1. The dwell
    // time of 999 is the largest one allowed.
    QCOMPARE(entries()->rowCount(), 0);
    addTicked({"a"}, QStringLiteral("999"));
    QCOMPARE(storedEntries("p2"), (QList<QStringList>{{"a", "999", "1"}}));
    QCOMPARE(m_db->rows("SELECT width, height, fps FROM dp_source WHERE id = 'p2'"),
             (QList<QStringList>{{"1920", "1080", "60"}}));
}

void TstSourcePlanWidget::reAddingMovesTheEntryToTheEnd()
{
    // Source d is the first entry here, with sort 4, and e is the last with 5. Adding d again must
    // not leave two entries: the old one goes, and the new one gets 6 and the new dwell time. The
    // others keep their numbers, so the sort starts at 5 afterwards while the rows on screen are
    // counted from 0 again.
    clickPlan(0);
    addTicked({"d"}, QStringLiteral("30"));
    QCOMPARE(storedEntries("p1"), (QList<QStringList>{{"e", "25", "5"}, {"d", "30", "6"}}));
    QCOMPARE(column(entries(), 0), (QStringList{"0", "1"}));
    QCOMPARE(column(entries(), 0, SourcePlanWidget::kIdRole), (QStringList{"e", "d"}));
    QCOMPARE(column(entries(), 2), (QStringList{"25", "30"}));
}

// A plan row chosen without a click (keys) still gets the entries, after
// that plan's own last entry.
void TstSourcePlanWidget::keyboardSelectedPlanGetsTheEntries()
{
    // The click loads the empty list of p2, and then the current row moves to p1 without a click.
    // The entry must follow the current row and continue after p1's last sort number, 5. Going by
    // the list loaded before would store it under p2, or give it sort number 1.
    clickPlan(1);
    plans()->setCurrentCell(0, 0);
    // 10 is the shortest dwell time allowed.
    addTicked({"a"}, QStringLiteral("10"));
    QCOMPARE(storedEntries("p1"), (QList<QStringList>{{"d", "15", "4"}, {"e", "25", "5"}, {"a", "10", "6"}}));
    QCOMPARE(storedEntries("p2"), QList<QStringList>());
    QCOMPARE(column(entries(), 0, SourcePlanWidget::kIdRole), (QStringList{"d", "e", "a"}));
}

void TstSourcePlanWidget::removesAdjacentCheckedRows()
{
    clickPlan(0);
    addTicked({"a"}, QStringLiteral("10"));
    SourceInfo out{};
    QTRY_COMPARE(m_engine->getCurrentSource("p1", &out), 1);
    // The format was set when a was added. Sources d, e and a are all below the default, so it is
    // 1920 x 1080 at 60 by now, where the fixture had 100 x 100 at 1. Removing entries must leave
    // it as it is.
    const QList<QStringList> format = m_db->rows("SELECT width, height, fps FROM dp_source WHERE id = 'p1'");
    // The two ticked rows lie next to each other on purpose. Once row 0 is gone, e moves up into
    // its place, and a loop that removes rows while counting upwards would skip it.
    tick(entries(), {0, 1});
    child<QPushButton>("removeBtn")->click();
    QCOMPARE(column(entries(), 0, SourcePlanWidget::kIdRole), QStringList{"a"});
    QCOMPARE(column(entries(), 0), QStringList{"0"});
    // The entry that stays keeps sort 6 although it is now shown as row 0.
    QCOMPARE(storedEntries("p1"), (QList<QStringList>{{"a", "10", "6"}}));
    QCOMPARE(m_db->rows("SELECT width, height, fps FROM dp_source WHERE id = 'p1'"), format);
    QTRY_VERIFY(m_engine->getCurrentSource("p1", &out) == 1 && fieldText(out.id) == QLatin1String("a"));
    // Removing the last entry empties the plan but does not end it: the engine still runs it, with
    // no current source.
    tick(entries(), {0});
    child<QPushButton>("removeBtn")->click();
    QCOMPARE(entries()->rowCount(), 0);
    QCOMPARE(storedEntries("p1"), QList<QStringList>());
    QCOMPARE(m_engine->getCurrentSource("p1", &out), 0);
    QVERIFY(m_engine->isSourcePlanRunning("p1"));
}

void TstSourcePlanWidget::deletesAPollingSource()
{
    // Created before the click so that the end signal is caught.
    QSignalSpy ends(m_engine.get(), &SourcePollManager::signalEndSourcePlan);
    clickPlan(0);
    QCOMPARE(entries()->rowCount(), 2);
    // p1 has an empty address, and so do input ids 1 and 2. Removing input ids by that address
    // would take those two along.
    child<QPushButton>("deleteBtn")->click();
    QCOMPARE(boxTexts().size(), 0);
    QCOMPARE(column(plans(), 0), (QStringList{"0", "1"}));
    QCOMPARE(column(plans(), 0, SourcePlanWidget::kIdRole), (QStringList{"p2", "p3"}));
    QCOMPARE(entries()->rowCount(), 0);
    // Three tables hold rows for a polling source: the source itself, its entries and its link to
    // the user. None of them may keep a row for p1.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source WHERE id = 'p1'"), QString("0"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_source_plan WHERE source_id = 'p1'"), QString("0"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_user_source WHERE source_id = 'p1'"), QString("0"));
    // The input ids of devices without an address yet stay.
    QCOMPARE(m_db->column("SELECT input_id FROM dp_input_id ORDER BY input_id"), (QStringList{"1", "2", "3"}));
    // The engine must be told once, with the id of the deleted source, or it would go on polling a
    // source that no longer exists.
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().first().toString(), QStringLiteral("p1"));
    QVERIFY(!m_engine->isSourcePlanRunning("p1"));
    QVERIFY(m_widget->isDataChanged());
}

// Each case pairs a button with a trigger that makes SQLite refuse the write behind it, and with
// the message expected then.
void TstSourcePlanWidget::failedWritesChangeNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("add entries") << QStringLiteral("addBtn")
                                 << QByteArray("CREATE TRIGGER refuse BEFORE INSERT ON dp_source_plan BEGIN SELECT "
                                               "RAISE(ABORT, 'no'); END;")
                                 << QStringLiteral("保存失败");
    QTest::newRow("remove entries") << QStringLiteral("removeBtn")
                                    << QByteArray("CREATE TRIGGER refuse BEFORE DELETE ON dp_source_plan BEGIN SELECT "
                                                  "RAISE(ABORT, 'no'); END;")
                                    << QStringLiteral("删除失败");
    // The trigger sits on the source table only. Entries or user links deleted in the same action
    // must be restored as well, since the test compares the whole database file.
    QTest::newRow("delete") << QStringLiteral("deleteBtn")
                            << QByteArray("CREATE TRIGGER refuse BEFORE DELETE ON dp_source BEGIN SELECT "
                                          "RAISE(ABORT, 'no'); END;")
                            << QStringLiteral("删除失败");
}

void TstSourcePlanWidget::failedWritesChangeNothing()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, sql);
    QFETCH(QString, message);
    // One setup serves the three buttons: a chosen polling source, a ticked source to add and a
    // ticked entry to remove. The dwell time stays at its valid default of 10.
    clickPlan(0);
    tick(sources(), {0});
    tick(entries(), {0});
    QVERIFY(m_db->exec(sql));
    const QByteArray hash = m_db->fileHash();
    child<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(boxTexts(), QStringList{message});
    QCOMPARE(m_db->fileHash(), hash);
    // The table on screen must agree with the unchanged database, so rows may go from it only
    // after the write has succeeded.
    QCOMPARE(column(entries(), 0, SourcePlanWidget::kIdRole), (QStringList{"d", "e"}));
    QCOMPARE(plans()->rowCount(), 3);
    // A failed delete must not end the plan, as its source is still stored.
    QVERIFY(m_engine->isSourcePlanRunning("p1"));
    QVERIFY(!m_widget->isDataChanged());
}

void TstSourcePlanWidget::headerClicksToggleTicks()
{
    // Loads two entries; without them the second table would be empty, and there would be no item
    // to untick further down.
    clickPlan(0);
    const QString unticked = QString::number(Qt::Unchecked);
    const QString ticked = QString::number(Qt::Checked);
    for (QTableWidget *table : {sources(), entries()}) {
        const int rows = table->rowCount();
        QHeaderView *header = table->horizontalHeader();
        for (int col = 1; col < table->columnCount(); ++col) {
            // The signal is sent directly, so the test does not depend on where the header
            // sections lie on screen.
            emit header->sectionClicked(col);
            QCOMPARE(column(table, 0, Qt::CheckStateRole), repeated(rows, unticked));
        }
        emit header->sectionClicked(0);
        QCOMPARE(column(table, 0, Qt::CheckStateRole), repeated(rows, ticked));
        // With one row unticked and the rest ticked, the next header click clears the rows. It
        // does not tick the missing one.
        table->item(0, 0)->setCheckState(Qt::Unchecked);
        emit header->sectionClicked(0);
        QCOMPARE(column(table, 0, Qt::CheckStateRole), repeated(rows, unticked));
    }
}

void TstSourcePlanWidget::dialog()
{
    // Drops the editor made by init(), so that the dialog's own is the only one working on the
    // database.
    m_widget.reset();
    SourcePlanDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("信号轮询"));
    QCOMPARE(dlg.size(), QSize(1100, 640));
    auto *widget = dlg.findChild<SourcePlanWidget *>(QStringLiteral("widget"));
    QVERIFY(widget);
    // The dialog passes on the change flag of the editor inside it: false on opening, true after a
    // source has been added.
    QVERIFY(!dlg.isDataChanged());
    widget->findChild<QPushButton *>(QStringLiteral("addSourceBtn"))->click();
    QVERIFY(dlg.isDataChanged());
    // The dialog's editor tells the process-wide engine.
    const QString id = widget->findChild<QTableWidget *>(QStringLiteral("tableWidget"))
                           ->item(3, 0)
                           ->data(SourcePlanWidget::kIdRole)
                           .toString();
    QVERIFY(SourcePollManager::getInstance()->isSourcePlanRunning(id));
    // The shared engine outlives this test, and cleanup() resets only the test's own. The new plan
    // and the three from the fixture are therefore ended here, before the database goes away.
    for (const QString &stored : {id, QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")})
        SourcePollManager::getInstance()->endSourcePlan(stored);
}

// Creates a full QApplication, which widgets need. The include after it brings in the moc output,
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstSourcePlanWidget)
#include "tst_sourceplanwidget.moc"
