/*
 * Checks the dialog that adds, lists, removes and opens graphics card splicing sources, against a
 * real test database. Each test first stores what it needs, then creates the dialog, which reads
 * its table from the database, and works it by filling fields, ticking rows and clicking buttons.
 * The outcome is read from three places: the table, the stored rows and the notices caught by a
 * recording notifier. The flag sourceAdded tells whether a test changed anything. The widgets are
 * found by object name, so those names are fixed by the tests.
 */
#include <QtTest>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <memory>

#include "app/hexhelpers.h"
#include "app/iphelpers.h"
#include "app/timehelpers.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "wallnodes/addgraphicssourcedlg.h"
#include "wallnodes/walldialogopeners.h"

namespace {

// Records which splicing sources the dialog would open the binding for.
class RecordingOpeners : public WallDialogOpeners
{
public:
    // The dialog takes over this object, so the calls are written to a list that stays with the
    // test and can be read there.
    explicit RecordingOpeners(QStringList *opened) : m_opened(opened) {}
    void openSplicingBinding(const QString &sourceId) override { m_opened->append(sourceId); }

private:
    QStringList *m_opened;
};

QTableWidget *table(AddGraphicsSourceDlg &dlg)
{
    return dlg.findChild<QTableWidget *>("tableWidget");
}

// "name|rows x cols" per table row.
QStringList tableRows(AddGraphicsSourceDlg &dlg)
{
    QStringList out;
    // Column 0 holds the tick box and the hidden id, column 1 the name and column 2 the size, such
    // as "2x2".
    QTableWidget *t = table(dlg);
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 1)->text() + "|" + t->item(r, 2)->text();
    return out;
}

QString rowId(AddGraphicsSourceDlg &dlg, int row)
{
    // The id is not shown as text but kept as item data in column 0. The tests use it to match a
    // table row with its stored source.
    return table(dlg)->item(row, 0)->data(AddGraphicsSourceDlg::kIdRole).toString();
}

void tick(AddGraphicsSourceDlg &dlg, const QList<int> &rows)
{
    for (int r : rows)
        table(dlg)->item(r, 0)->setCheckState(Qt::Checked);
}

void click(AddGraphicsSourceDlg &dlg, const char *button)
{
    // The click goes straight to the button, so it works although the dialog is not shown.
    QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
}

void fill(AddGraphicsSourceDlg &dlg, const QString &name, int rows, int cols)
{
    dlg.findChild<QLineEdit *>("lineEdit")->setText(name);
    dlg.findChild<QSpinBox *>("spinBox")->setValue(rows);
    dlg.findChild<QSpinBox *>("spinBox_2")->setValue(cols);
}

} // namespace

class TstAddGraphicsSourceDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void addStoresTheSourceWithItsCells();
    void namesThatFit_data();
    void namesThatFit();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();
    void listsTheAdministratorsSplicingSources();
    void remove_data();
    void remove();
    void editOpensTheTopmostTicked_data();
    void editOpensTheTopmostTicked();

private:
    // A splicing source stored around the dialog, with `cells` cell rows.
    bool storeSplicing(const QString &id, const QString &name, const QString &ip, int sort, int cells,
                       bool administrators = true);
    QString count(const char *table);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

void TstAddGraphicsSourceDlg::init()
{
    // Runs before every test function and every data row, so each starts with a new database. The
    // notifier is installed before a dialog exists and so catches its first notice too.
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
}

void TstAddGraphicsSourceDlg::cleanup()
{
    // Taken down in the reverse order of init().
    m_notifier.reset();
    m_db.reset();
}

bool TstAddGraphicsSourceDlg::storeSplicing(const QString &id, const QString &name, const QString &ip, int sort,
                                           int cells, bool administrators)
{
    // ?1 fills both the id and the media URL. Splicing sources keep their rows and columns in
    // width and height, so this one is listed as 1 x cells.
    if (!m_db->exec("INSERT INTO dp_source (id, name, type, ip, m_multicast_ip, media_url, width, height, sort) "
                    "VALUES (?1, ?2, 93, ?3, '239.221.0.1', ?1, 1, ?4, ?5)",
                    {id, name, ip, cells, sort}))
        return false;
    // The dialog lists the sources of user 0. Linked to user 3 instead, the source is stored but
    // must not be listed.
    if (!m_db->exec("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, ?2)", {administrators ? 0 : 3, id}))
        return false;
    // The cells lie side by side in row 0, with no source bound to them.
    for (int c = 0; c < cells; ++c) {
        if (!m_db->exec("INSERT INTO dp_source_splicing (source_id, sub_source_id, row, col) VALUES (?1, '', 0, ?2)",
                        {id, c}))
            return false;
    }
    return true;
}

QString TstAddGraphicsSourceDlg::count(const char *table)
{
    // A table name cannot be a bound parameter, so it is joined into the statement; the callers
    // pass literals.
    return m_db->value(QByteArray("SELECT count(*) FROM ") + table);
}

void TstAddGraphicsSourceDlg::form()
{
    AddGraphicsSourceDlg dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("AddGraphicsSourceDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("显卡拼接"));
    QCOMPARE(dlg.size(), QSize(1076, 568));
    QVERIFY(!dlg.sourceAdded);
    // isHidden() is used because the dialog is not shown: isVisible() would be false for every
    // child, while this tells which ones were hidden on purpose.
    QVERIFY(dlg.findChild<QLabel *>("label_4")->isHidden());
    QVERIFY(dlg.findChild<QLineEdit *>("lineEdit_2")->isHidden());
    QVERIFY(!dlg.findChild<QLineEdit *>("lineEdit_2")->isEnabled());
    for (const char *name : {"spinBox", "spinBox_2"}) {
        auto *spin = dlg.findChild<QSpinBox *>(name);
        // Zero can be entered here, which is why adding has to refuse it, as
        // refusalsStoreNothing() checks.
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 99);
        QCOMPARE(spin->value(), 2);
    }
    QCOMPARE(dlg.findChild<QPushButton *>("pushButton_3")->text(), QStringLiteral("添加"));
    QCOMPARE(dlg.findChild<QPushButton *>("pushButton_5")->text(), QStringLiteral("编辑"));
    QCOMPARE(dlg.findChild<QPushButton *>("pushButton_6")->text(), QStringLiteral("删除"));
    QTableWidget *t = table(dlg);
    QCOMPARE(t->columnCount(), 3);
    QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("全选"));
    QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("名称"));
    QCOMPARE(t->horizontalHeaderItem(2)->text(), QStringLiteral("行列"));
    QVERIFY(t->verticalHeader()->isHidden());
    QCOMPARE(t->columnWidth(0), 50);
    QCOMPARE(t->columnWidth(1), 188);
    QVERIFY(t->horizontalHeader()->stretchLastSection());
    QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    // The database holds no source yet, so the table starts empty.
    QCOMPARE(t->rowCount(), 0);
}

void TstAddGraphicsSourceDlg::addStoresTheSourceWithItsCells()
{
    AddGraphicsSourceDlg dlg;
    fill(dlg, "A", 2, 2);
    // The key depends on the moment of the click, so the time is taken on both sides of it to
    // bound the search further down.
    const qint64 before = getCurrentMSecs();
    click(dlg, "pushButton_3");
    const qint64 after = getCurrentMSecs();

    const QList<QStringList> rows = m_db->rows(
        "SELECT id, dev_id, name, type, ip, port, m_multicast_ip, m_multicast_port, s_multicast_ip, "
        "s_multicast_port, width, height, sub_width, sub_height, encode_type, fps, b_bframe, ref_frame, b_audio, "
        "audio_type, audio_sample_rate, audio_frame_cnt, audio_width, audio_mode, group_id, b_server, server_ip, "
        "sort, media_url, sub_media_url FROM dp_source");
    QCOMPARE(rows.size(), 1);
    const QStringList row = rows.at(0);
    // mid(1, 26) covers dev_id to server_ip. The id before them and the sort value and URLs after
    // them, at 27 to 29, are checked on their own, as the id and URLs change from run to run.
    QCOMPARE(row.mid(1, 26), QStringList({"0", "A", "93", "", "0", "239.221.0.1", "8806", "", "0", "2", "2",
                                          "1280", "720", "0", "60", "0", "1", "1", "0", "48000", "480", "1", "1",
                                          "0", "0", ""}));
    QCOMPARE(row.at(27), QStringLiteral("0"));
    const QString mainUrl = row.at(28);
    const QString subUrl = row.at(29);
    QVERIFY2(mainUrl.startsWith("encodersplicing:") && mainUrl.endsWith("/stream=0"), qPrintable(mainUrl));
    // "encodersplicing:" has 16 characters, and an MD5 in hex has 32.
    const QString key = mainUrl.mid(16, 32);
    QCOMPARE(subUrl, "encodersplicing:" + key + "/stream=1");
    // The id is derived from the main URL and so, through the key, from the name and the moment.
    QCOMPARE(row.at(0), md5Hex(mainUrl));
    // The key is the MD5 of the name and the milliseconds of the moment.
    bool keyFound = false;
    // Tries each millisecond from before the click up to a second after it, and stops at the first
    // one that gives the key.
    for (qint64 ms = before; ms <= after + 1000 && !keyFound; ++ms)
        keyFound = md5Hex("A" + QString::number(ms)) == key;
    QVERIFY2(keyFound, qPrintable(key));
    QCOMPARE(m_db->column("SELECT user_id FROM dp_user_source WHERE source_id = ?1", {row.at(0)}),
             QStringList{"0"});

    // Ordering by rowid shows the order of insertion, which is row by row. Each cell is 1920 x
    // 1080 and starts at column * 1920 and row * 1080, so row 1, column 0 lies at (0, 1080). No
    // source is bound to a cell yet.
    QCOMPARE(m_db->rows("SELECT row, col, left, top, width, height, sub_source_id FROM dp_source_splicing WHERE "
                        "source_id = ?1 ORDER BY rowid",
                        {row.at(0)}),
             QList<QStringList>({{"0", "0", "0", "0", "1920", "1080", ""},
                                 {"0", "1", "1920", "0", "1920", "1080", ""},
                                 {"1", "0", "0", "1080", "1920", "1080", ""},
                                 {"1", "1", "1920", "1080", "1920", "1080", ""}}));
    QCOMPARE(tableRows(dlg), QStringList{"A|2x2"});
    QCOMPARE(rowId(dlg, 0), row.at(0));
    QCOMPARE(table(dlg)->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(table(dlg)->rowHeight(0), 30);
    QVERIFY(dlg.sourceAdded);
    // The name stays in the field, so the second click further down adds under the same name
    // without filling the form again.
    QCOMPARE(dlg.findChild<QLineEdit *>("lineEdit")->text(), QStringLiteral("A"));
    // A notice may arrive through the event loop, so pending events are run before the list is
    // taken to be empty.
    QCoreApplication::processEvents();
    QVERIFY(m_notifier->texts().isEmpty());

    // The same name at once: another key, id and address.
    click(dlg, "pushButton_3");
    QCOMPARE(tableRows(dlg), QStringList({"A|2x2", "A|2x2"}));
    QVERIFY(rowId(dlg, 1) != rowId(dlg, 0));
    // The first address of the range is taken by the first source, so the next one is given out.
    QCOMPARE(m_db->value("SELECT m_multicast_ip FROM dp_source WHERE id = ?1", {rowId(dlg, 1)}),
             QStringLiteral("239.221.0.2"));
    // Two sources of 2 x 2 cells make eight rows.
    QCOMPARE(count("dp_source_splicing"), QStringLiteral("8"));
}

void TstAddGraphicsSourceDlg::namesThatFit_data()
{
    QTest::addColumn<QString>("name");
    // The limit counts bytes of UTF-8, not characters. This character takes three, so 21 of them
    // make exactly 63.
    QTest::newRow("63 bytes: 21 characters of three") << QString(21, QChar(0x663E));
    QTest::newRow("63 ASCII bytes") << QString(63, 'n');
    // Blanks are not trimmed, so such a name is not an empty one and is stored as typed.
    QTest::newRow("blanks only") << QStringLiteral("   ");
}

void TstAddGraphicsSourceDlg::namesThatFit()
{
    QFETCH(QString, name);
    AddGraphicsSourceDlg dlg;
    fill(dlg, name, 1, 3);
    click(dlg, "pushButton_3");
    QCOMPARE(m_db->column("SELECT name FROM dp_source"), QStringList{name});
    // One row of three columns makes three cells; unequal numbers would reveal rows and columns
    // being swapped.
    QCOMPARE(count("dp_source_splicing"), QStringLiteral("3"));
    QCOMPARE(tableRows(dlg), QStringList{name + "|1x3"});
}

void TstAddGraphicsSourceDlg::refusalsStoreNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("last"); // the address range's end; empty: as shipped
    QTest::addColumn<QString>("notice");
    QTest::newRow("empty name") << "" << 2 << 2 << QByteArray() << "" << "名称不能为空";
    QTest::newRow("no rows") << "A" << 0 << 2 << QByteArray() << "" << "行列不能为0！";
    QTest::newRow("no columns") << "A" << 2 << 0 << QByteArray() << "" << "行列不能为0！";
    QTest::newRow("64 bytes") << QString(64, 'n') << 2 << 2 << QByteArray() << "" << "名称不能超过63个字节!";
    // Cut at 63 bytes it would end inside the 22nd character.
    QTest::newRow("22 characters of three bytes")
        << QString(22, QChar(0x663E)) << 2 << 2 << QByteArray() << "" << "名称不能超过63个字节!";
    // Without user 0 there is nobody to link the source to, and the whole addition has to fail.
    QTest::newRow("no administrator") << "A" << 2 << 2 << QByteArray("DELETE FROM dp_user WHERE id = 0;") << ""
                                      << "添加失败!";
    // The cells of row 0 are accepted before the first one of row 1 is refused, so the failure
    // comes halfway and the rows already written have to be undone.
    QTest::newRow("a cell insert fails")
        << "A" << 2 << 2
        << QByteArray("CREATE TRIGGER t BEFORE INSERT ON dp_source_splicing WHEN NEW.row = 1 BEGIN SELECT "
                      "RAISE(ABORT, 'refused'); END;")
        << "" << "添加失败!";
    // With its end set to its first address the range holds a single one, and the stored source
    // already uses it.
    QTest::newRow("no address free") << "A" << 2 << 2
                                     << QByteArray("INSERT INTO dp_source (id, name, type, m_multicast_ip, media_url) "
                                                   "VALUES ('x', 'x', 93, '239.221.0.1', 'x');")
                                     << "239.221.0.1" << "没有可用的组播地址，无法添加!";
}

void TstAddGraphicsSourceDlg::refusalsStoreNothing()
{
    QFETCH(QString, name);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QByteArray, setup);
    QFETCH(QString, last);
    QFETCH(QString, notice);
    if (!setup.isEmpty())
        QVERIFY(m_db->exec(setup));
    // Taken after the setup and before the dialog is created, so the comparison covers opening the
    // dialog as well as the refused addition.
    const QByteArray hash = m_db->fileHash();
    AddGraphicsSourceDlg dlg;
    const int listed = table(dlg)->rowCount();
    if (!last.isEmpty()) {
        // Only the end of the normal range is replaced. This has to happen before the click, which
        // picks the address.
        SQLiteDB::MulticastRange range = SQLiteDB::MulticastRange::splicing();
        range.last = ipStringToInt(last.toStdString());
        dlg.sourceController().setMulticastRange(range);
    }
    fill(dlg, name, rows, cols);
    click(dlg, "pushButton_3");
    // The notice may be shown through the event loop, so this waits for it. Comparing the whole
    // list also proves that there is only one.
    QTRY_COMPARE(m_notifier->texts(), QStringList{notice});
    QCOMPARE(m_notifier->boxes.at(0).title, QStringLiteral("提示"));
    QCOMPARE(m_notifier->boxes.at(0).buttons, int(Notifier::Ok));
    QCOMPARE(m_db->fileHash(), hash);
    QCOMPARE(table(dlg)->rowCount(), listed);
    QVERIFY(!dlg.sourceAdded);
}

void TstAddGraphicsSourceDlg::listsTheAdministratorsSplicingSources()
{
    QVERIFY(storeSplicing("b", "B", "10.0.0.1", 2, 3));
    QVERIFY(storeSplicing("a", "", "10.0.0.9", 1, 1));
    QVERIFY(storeSplicing("c", "N/A", "10.0.0.8", 2, 2));
    QVERIFY(storeSplicing("d", "Z", "10.0.0.7", 0, 4));
    // With sort 0 this source would stand near the top if sources of other users were listed.
    QVERIFY(storeSplicing("other", "other user's", "10.0.0.6", 0, 1, false));
    // This one belongs to user 0 but is of another type, so it must be left out as well.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, type, width, height) VALUES ('enc', 'encoder', 1, 1920, "
                       "1080); INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 'enc');"));
    AddGraphicsSourceDlg dlg;
    // By sort, then name; unnamed ones under their IP.
    QCOMPARE(tableRows(dlg), QStringList({"Z|1x4", "10.0.0.9|1x1", "B|1x3", "10.0.0.8|1x2"}));
    QCOMPARE(rowId(dlg, 1), QStringLiteral("a"));
    // A click on a header neither sorts nor ticks.
    QHeaderView *header = table(dlg)->horizontalHeader();
    for (int section = 0; section < 3; ++section)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    QCOMPARE(tableRows(dlg), QStringList({"Z|1x4", "10.0.0.9|1x1", "B|1x3", "10.0.0.8|1x2"}));
    for (int r = 0; r < 4; ++r)
        QCOMPARE(table(dlg)->item(r, 0)->checkState(), Qt::Unchecked);
}

void TstAddGraphicsSourceDlg::remove_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QStringList>("left");     // table rows and stored sources, by id
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<bool>("changed");
    QTest::newRow("rows 1 and 2 of three") << QList<int>{1, 2} << QByteArray() << QStringList{"s0"}
                                           << QStringList() << true;
    QTest::newRow("nothing ticked") << QList<int>() << QByteArray() << QStringList{"s0", "s1", "s2"}
                                    << QStringList() << false;
    // s1 is refused, yet s2 is deleted: one failure does not stop the rest, and the flag is set
    // because something did change.
    QTest::newRow("a failed delete keeps its row")
        << QList<int>{1, 2}
        << QByteArray("CREATE TRIGGER t BEFORE DELETE ON dp_source WHEN OLD.id = 's1' BEGIN SELECT RAISE(ABORT, "
                      "'refused'); END;")
        << QStringList{"s0", "s1"} << QStringList{"删除失败!"} << true;
}

void TstAddGraphicsSourceDlg::remove()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QByteArray, setup);
    QFETCH(QStringList, left);
    QFETCH(QStringList, notices);
    QFETCH(bool, changed);
    // The sort value equals the number, so source s1 stands in table row 1 and the ticked rows can
    // be read as ids.
    for (int i = 0; i < 3; ++i)
        QVERIFY(storeSplicing("s" + QString::number(i), "S" + QString::number(i), "", i, 2));
    if (!setup.isEmpty())
        QVERIFY(m_db->exec(setup));
    AddGraphicsSourceDlg dlg;
    tick(dlg, ticked);
    click(dlg, "pushButton_6");

    QStringList listedIds;
    for (int r = 0; r < table(dlg)->rowCount(); ++r)
        listedIds << rowId(dlg, r);
    // The table and the stored sources must agree, and the cells and the user links must have gone
    // with their source.
    QCOMPARE(listedIds, left);
    QCOMPARE(m_db->column("SELECT id FROM dp_source ORDER BY id"), left);
    // Each source has two cells, so DISTINCT brings its id down to one entry.
    QCOMPARE(m_db->column("SELECT DISTINCT source_id FROM dp_source_splicing ORDER BY source_id"), left);
    QCOMPARE(m_db->column("SELECT source_id FROM dp_user_source ORDER BY source_id"), left);
    // Despite its name the flag is set by a deletion too.
    QCOMPARE(dlg.sourceAdded, changed);
    // With no notice expected, pending events are run once before looking; otherwise the test
    // waits for the notice to come.
    if (notices.isEmpty()) {
        QCoreApplication::processEvents();
        QVERIFY(m_notifier->texts().isEmpty());
    } else {
        QTRY_COMPARE(m_notifier->texts(), notices);
    }
}

void TstAddGraphicsSourceDlg::editOpensTheTopmostTicked_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("none ticked") << QList<int>() << QStringList();
    // Row 2 is ticked first, yet s1 is opened: the position in the table decides, not the order of
    // ticking, and only one source is opened.
    QTest::newRow("rows 2 and 1 ticked") << QList<int>{2, 1} << QStringList{"s1"};
    QTest::newRow("the last row") << QList<int>{2} << QStringList{"s2"};
}

void TstAddGraphicsSourceDlg::editOpensTheTopmostTicked()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, opened);
    for (int i = 0; i < 3; ++i)
        QVERIFY(storeSplicing("s" + QString::number(i), "S" + QString::number(i), "", i, 1));
    AddGraphicsSourceDlg dlg;
    QStringList got;
    // The dialog owns the opener from here on. It is set before the click, so the call is recorded
    // and no second dialog opens.
    dlg.setDialogOpeners(std::unique_ptr<WallDialogOpeners>(new RecordingOpeners(&got)));
    tick(dlg, ticked);
    click(dlg, "pushButton_5");
    QCOMPARE(got, opened);
    // The ticks stay as they were; nothing is stored or flagged.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(table(dlg)->item(r, 0)->checkState(), ticked.contains(r) ? Qt::Checked : Qt::Unchecked);
    QVERIFY(!dlg.sourceAdded);
}

QTEST_MAIN(TstAddGraphicsSourceDlg)
#include "tst_addgraphicssourcedlg.moc"
