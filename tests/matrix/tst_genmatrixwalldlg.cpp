/*
 * Drives the matrix management dialog as a user would and compares four things afterwards: its
 * list, the database, the notifier's texts and the commands sent to outputs. A fresh environment
 * in m_env is started before each test function or data row and reset after it. Tests that need
 * matrices call storeFixture() before building the dialog, because the list is read straight after
 * construction. fill() and click() then play the user, and an answer to a yes/no question has to
 * be queued before the click that raises it.
 */
#include <QtTest>

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

#include "app/notifier.h"
#include "db/uidata.h"
#include "matrix/addmatrixnodedlg.h"
#include "matrix/genmatrixwalldlg.h"
#include "tests/support/nextmodal.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"

namespace {

using Dlg = GenMatrixWallDlg;

// Flattens the list to strings such as "3 Hall", so one comparison covers the order, the ID kept
// under kMatrixIdRole and the visible name. The number is inserted first and the name last, so a
// percent sign in a name is not taken for a placeholder.
QStringList entries(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << QStringLiteral("%1 %2").arg(list->item(i)->data(Dlg::kMatrixIdRole).toInt()).arg(list->item(i)->text());
    return out;
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the test of the same name, so the two names must stay in step.
class TstGenMatrixWallDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void clickFillsTheFields();
    void addRefusesOrCreates_data();
    void addRefusesOrCreates();
    void update();
    void deleteMatrix();
    void bindAndBackground();
    void refusedWritesAreNotShown_data();
    void refusedWritesAreNotShown();

private:
    bool storeFixture();
    void fill(Dlg &dlg, const QString &id, const QString &name, const QString &rows, const QString &cols);
    void click(Dlg &dlg, const char *button);

    // Holds the database, the notifier and the output nodes of the running test. Nothing in it
    // survives into the next test or data row.
    WallTestEnv m_env;
};

void TstGenMatrixWallDlg::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstGenMatrixWallDlg::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
    // The singleton outlives a single test, so the current user is set again each time.
    UIData::getInstance()->m_currentUserId = 0;
}

// QtTest calls this after a failed test as well, so a failure does not leave its environment to
// the next one.
void TstGenMatrixWallDlg::cleanup()
{
    m_env.reset();
}

// Matrix 3 has the values that are not first in either combo box, audio mode 1 and protocol 255,
// and owns two outputs; matrix 5 has audio mode 0, protocol 1 and no outputs. Returns false if
// either insert fails, and the second is not tried after a failed first.
bool TstGenMatrixWallDlg::storeFixture()
{
    return m_env.db->exec("INSERT INTO dp_matrix (id, name, row, col, audio_mode, protocol) VALUES "
                          "(3, 'Hall', 2, 3, 1, 255), (5, 'Lobby', 1, 1, 0, 1)")
        && m_env.db->exec("INSERT INTO dp_matrix_outputs (wall_id, ip) VALUES (3, '127.0.0.2'), (3, '127.0.0.3')");
}

// setText() does not pass through the validator, which lets the tests enter values such as "256"
// or "x" that typing could not produce everywhere. The combo boxes are left as they are, so a test
// that needs another mode sets it itself.
void TstGenMatrixWallDlg::fill(Dlg &dlg, const QString &id, const QString &name, const QString &rows,
                               const QString &cols)
{
    dlg.findChild<QLineEdit *>("matrixID")->setText(id);
    dlg.findChild<QLineEdit *>("matrixName")->setText(name);
    dlg.findChild<QLineEdit *>("matrixRow")->setText(rows);
    dlg.findChild<QLineEdit *>("matrixCol")->setText(cols);
}

void TstGenMatrixWallDlg::click(Dlg &dlg, const char *button)
{
    // The click is delivered before mouseClick() returns, so whatever the button's handler does
    // directly is done by the next line of the test.
    QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
}

void TstGenMatrixWallDlg::form()
{
    // No fixture is stored here: these are the values the dialog opens with when there is no
    // matrix to list.
    Dlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("管理矩阵"));
    QCOMPARE(dlg.size(), QSize(1120, 640));
    QCOMPARE(dlg.minimumSize(), QSize(560, 380));
    // Each pair is an object name and the button's text. The other tests find the buttons by these
    // object names, so renaming one breaks them too.
    const QList<QPair<const char *, QString>> buttons{{"addBtn", "新建矩阵"},
                                                      {"updateBtn", "更新矩阵"},
                                                      {"deleteBtn", "删除矩阵"},
                                                      {"addNodeBtn", "绑定节点"},
                                                      {"backgroundBtn", "底图"}};
    for (const auto &b : buttons) {
        auto *button = dlg.findChild<QPushButton *>(b.first);
        // Stops the test with the button's name before a null pointer is used in the next
        // comparisons.
        QVERIFY2(button, b.first);
        QCOMPARE(button->text(), b.second);
        QCOMPARE(button->minimumSize(), QSize(120, 28));
    }
    // The labels are searched by text. Text and width must match on the same label, as a wide
    // label with another text would prove nothing.
    for (const char *label : {"ID", "名称", "显示行", "显示列", "音视频模式", "视频流模式"}) {
        bool found = false;
        for (QLabel *l : dlg.findChildren<QLabel *>())
            found = found || (l->text() == QString::fromUtf8(label) && l->minimumWidth() >= 160);
        QVERIFY2(found, label);
    }
    auto *audio = dlg.findChild<QComboBox *>("comboBox");
    auto *stream = dlg.findChild<QComboBox *>("comboBox_2");
    QCOMPARE(audio->count(), 2);
    QCOMPARE(audio->itemText(1), QStringLiteral("只开视频"));
    QCOMPARE(audio->itemData(1).toInt(), 1);
    QCOMPARE(stream->count(), 3);
    QCOMPARE(stream->itemText(2), QStringLiteral("自动协议"));
    // Protocol 255 sits at index 2, so the item data and not the index is the value that gets
    // stored.
    QCOMPARE(stream->itemData(2).toInt(), 255);
    QCOMPARE(audio->currentIndex(), 0);
    QCOMPARE(stream->currentIndex(), 0);
    auto *id = dlg.findChild<QLineEdit *>("matrixID");
    const auto *v = qobject_cast<const QIntValidator *>(id->validator());
    // The null check comes first, so a field without a validator fails the test instead of
    // crashing it.
    QVERIFY(v && v->bottom() == 0 && v->top() == 255);
    QCOMPARE(dlg.findChild<QLineEdit *>("matrixRow")->text(), QStringLiteral("3"));
    QCOMPARE(dlg.findChild<QLineEdit *>("matrixCol")->text(), QStringLiteral("3"));
    QVERIFY(id->text().isEmpty());
    QListWidget *list = dlg.listWidget();
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QCOMPARE(list->iconSize(), QSize(80, 80));
    QCOMPARE(list->spacing(), 10);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->dragDropMode(), QAbstractItemView::DragOnly);
    QCOMPARE(list->movement(), QListView::Static);
    QCOMPARE(list->flow(), QListView::LeftToRight);
    QCOMPARE(list->count(), 0);
    QVERIFY(!dlg.changed());
}

void TstGenMatrixWallDlg::clickFillsTheFields()
{
    QVERIFY(storeFixture());
    Dlg dlg;
    QListWidget *list = dlg.listWidget();
    // The entries follow the stored IDs, 3 before 5, and later checks rely on row 0 being matrix
    // 3.
    QCOMPARE(entries(list), (QStringList{"3 Hall", "5 Lobby"}));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(!list->item(0)->icon().isNull());
    QCOMPARE(list->item(0)->textAlignment(), int(Qt::AlignCenter));
    // Row 0 is current from the start, yet the fields stay empty until an entry is clicked.
    // Current entry and filled-in fields are therefore two separate states.
    QVERIFY(dlg.findChild<QLineEdit *>("matrixName")->text().isEmpty());
    // The slot is called directly, which spares the test from showing the dialog and finding the
    // entry's position.
    dlg.onItemClicked(list->item(0));
    QCOMPARE(dlg.findChild<QLineEdit *>("matrixID")->text(), QStringLiteral("3"));
    QCOMPARE(dlg.findChild<QLineEdit *>("matrixName")->text(), QStringLiteral("Hall"));
    QCOMPARE(dlg.findChild<QLineEdit *>("matrixRow")->text(), QStringLiteral("2"));
    QCOMPARE(dlg.findChild<QLineEdit *>("matrixCol")->text(), QStringLiteral("3"));
    QCOMPARE(dlg.findChild<QComboBox *>("comboBox")->currentIndex(), 1);
    // Matrix 3 has protocol 255, which is found at index 2 through the item data; taking the
    // number as an index would select nothing.
    QCOMPARE(dlg.findChild<QComboBox *>("comboBox_2")->currentIndex(), 2);
    // The second click has to overwrite both combo boxes: audio mode 0 gives index 0 and protocol
    // 1 gives index 1.
    dlg.onItemClicked(list->item(1));
    QCOMPARE(dlg.findChild<QComboBox *>("comboBox")->currentIndex(), 0);
    QCOMPARE(dlg.findChild<QComboBox *>("comboBox_2")->currentIndex(), 1);
    // Filling the fields counts as reading; only a successful write may set the flag.
    QVERIFY(!dlg.changed());
}

void TstGenMatrixWallDlg::addRefusesOrCreates_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rows");
    // An empty message marks the row that must succeed; any other text is the single refusal
    // expected.
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "7" << "" << "2" << "名字为空!";
    // 64 ASCII letters make 64 bytes, which is already too long.
    QTest::newRow("64 bytes") << "7" << QString(64, 'n') << "2" << "名字长度过长!";
    // Text that is no number is refused with the same message as a zero.
    QTest::newRow("rows x") << "7" << "New" << "x" << "矩阵显示行列不能为0!";
    // Four is the first refused number of rows; the row "created" passes with three.
    QTest::newRow("rows 4") << "7" << "New" << "4" << "矩阵显示行列大于3!";
    QTest::newRow("taken ID") << "3" << "New" << "2" << "矩阵ID或名字和已存在的矩阵有冲突！";
    QTest::newRow("taken name") << "7" << "Hall" << "2" << "矩阵ID或名字和已存在的矩阵有冲突！";
    // An empty field is no ID 0: the matrix would take whatever 0 means.
    QTest::newRow("empty ID") << "" << "New" << "2" << "矩阵ID不能为空!";
    QTest::newRow("blank ID") << "  " << "New" << "2" << "矩阵ID不能为空!";
    QTest::newRow("ID 256 set past the validator") << "256" << "New" << "2" << "矩阵ID必须是0到255之间的整数!";
    // "HALL" is accepted beside the stored "Hall", so names are compared with regard to case,
    // unlike the exact repeat in "taken name".
    QTest::newRow("created") << "7" << "HALL" << "3" << "";
}

void TstGenMatrixWallDlg::addRefusesOrCreates()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, rows);
    QFETCH(QString, message);
    QVERIFY(storeFixture());
    Dlg dlg;
    // Columns stay at 2 in every row, so a refusal about rows and columns can only come from the
    // rows value.
    fill(dlg, id, name, rows, "2");
    // Index 2 stands for 255, which shows that the stored protocol comes from the combo box and
    // not from its first entry.
    dlg.findChild<QComboBox *>("comboBox_2")->setCurrentIndex(2);
    click(dlg, "addBtn");
    // Lets posted events run first, so a late message or list update would be seen by the checks
    // below.
    QCoreApplication::processEvents();
    if (!message.isEmpty()) {
        // Comparing the whole list also proves that one bad field leads to one message, with no
        // second one after it.
        QCOMPARE(m_env.notifier->texts(), QStringList{message});
        QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix"), QStringLiteral("2"));
        QCOMPARE(dlg.listWidget()->count(), 2);
        QVERIFY(!dlg.changed());
        return;
    }
    QVERIFY(m_env.notifier->texts().isEmpty());
    QCOMPARE(entries(dlg.listWidget()), (QStringList{"3 Hall", "5 Lobby", "7 HALL"}));
    // The new entry is appended without becoming current, so a delete right after an add would
    // still act on row 0.
    QCOMPARE(dlg.listWidget()->currentRow(), 0);
    // The fixture's rows name no place, yet the new matrix is stored in place 1, and dp_place then
    // holds the place checked next.
    QCOMPARE(m_env.db->rows("SELECT name, row, col, protocol, place_id FROM dp_matrix WHERE id = 7"),
             (QList<QStringList>{{"HALL", "3", "2", "255", "1"}}));
    QCOMPARE(m_env.db->column("SELECT name FROM dp_place"), QStringList{"场所_1"});
    QVERIFY(dlg.changed());
}

void TstGenMatrixWallDlg::update()
{
    // The steps below share one dialog and build on each other: each starts from the names, modes
    // and messages the previous one left.
    QVERIFY(storeFixture());
    Dlg dlg;
    dlg.onItemClicked(dlg.listWidget()->item(0));
    fill(dlg, "3", "H", "4", "4");
    // Unanswered (Enter), the question changes nothing.
    click(dlg, "updateBtn");
    QCOMPARE(m_env.db->value("SELECT name FROM dp_matrix WHERE id = 3"), QStringLiteral("Hall"));
    QCOMPARE(m_env.notifier->boxes.last().text, QStringLiteral("此操作将会更新矩阵信息,是否继续?"));

    // Another matrix's name.
    fill(dlg, "3", "Lobby", "4", "4");
    // The answer serves the next question only, so it is queued again before each confirmed click.
    m_env.notifier->answerNext(Notifier::Yes);
    click(dlg, "updateBtn");
    // The question itself is recorded among the texts as well, so the test waits until the result
    // has become the last one.
    QTRY_COMPARE(m_env.notifier->texts().last(), QStringLiteral("矩阵名字和已存在的矩阵有冲突！"));

    // Rows above 3 pass here; the stream mode is unchanged: nothing is sent.
    fill(dlg, "3", "H", "4", "4");
    m_env.notifier->answerNext(Notifier::Yes);
    click(dlg, "updateBtn");
    QTRY_COMPARE(m_env.notifier->texts().last(), QStringLiteral("更新成功"));
    QCOMPARE(m_env.db->rows("SELECT name, row, col, protocol FROM dp_matrix WHERE id = 3"),
             (QList<QStringList>{{"H", "4", "4", "255"}}));
    // The entry is renamed in place and keeps its row.
    QCOMPARE(entries(dlg.listWidget()), (QStringList{"3 H", "5 Lobby"}));
    QVERIFY(dlg.changed());
    QVERIFY(m_env.nodes->commands().isEmpty());

    // A changed stream mode: one "setprotocol" per output.
    dlg.findChild<QComboBox *>("comboBox_2")->setCurrentIndex(1);
    m_env.notifier->answerNext(Notifier::Yes);
    click(dlg, "updateBtn");
    // One command for each of the two outputs the fixture binds to matrix 3.
    QCOMPARE(m_env.nodes->commands(), (QStringList{"127.0.0.2 setprotocol", "127.0.0.3 setprotocol"}));
    // The datagram travels through the namespace's loopback; wait for it before reading.
    QTRY_VERIFY(!m_env.nodes->sentTo("127.0.0.2", "setprotocol").isEmpty());
    QCOMPARE(m_env.nodes->sentTo("127.0.0.2", "setprotocol").first().value("protocol").toInt(), 1);
    QTRY_COMPARE(m_env.notifier->texts().last(), QStringLiteral("更新成功"));

    // An emptied ID field updates nothing.
    fill(dlg, "", "Empty", "1", "1");
    m_env.notifier->answerNext(Notifier::Yes);
    click(dlg, "updateBtn");
    QTRY_COMPARE(m_env.notifier->texts().last(), QStringLiteral("矩阵ID不能为空!"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix WHERE name = 'Empty'"), QStringLiteral("0"));

    // An ID no matrix has: created, without an entry or a message.
    const int boxes = m_env.notifier->texts().size();
    fill(dlg, "9", "Nine", "1", "1");
    m_env.notifier->answerNext(Notifier::Yes);
    click(dlg, "updateBtn");
    QCoreApplication::processEvents();
    QCOMPARE(m_env.notifier->texts().size(), boxes + 1);
    QCOMPARE(m_env.notifier->texts().last(), QStringLiteral("此操作将会更新矩阵信息,是否继续?"));
    QCOMPARE(m_env.db->value("SELECT name FROM dp_matrix WHERE id = 9"), QStringLiteral("Nine"));
    // The row for ID 9 exists in the database by now, but the list keeps its two entries.
    QCOMPARE(dlg.listWidget()->count(), 2);
}

void TstGenMatrixWallDlg::deleteMatrix()
{
    QVERIFY(storeFixture());
    Dlg dlg;
    // Unanswered (Enter), the question deletes nothing.
    click(dlg, "deleteBtn");
    // Both entries are still listed, so asking the question has no effect of its own.
    QCOMPARE(dlg.listWidget()->count(), 2);
    QVERIFY(!dlg.changed());
    QCOMPARE(m_env.notifier->boxes.last().text, QStringLiteral("确定删除吗?"));

    // No entry was clicked and the fields are empty: the delete acts on the current row, which is
    // row 0 and so matrix 3.
    m_env.notifier->answerNext(Notifier::Yes);
    click(dlg, "deleteBtn");
    QCOMPARE(entries(dlg.listWidget()), QStringList{"5 Lobby"});
    // fromHex() skips the blank, so each frame is six bytes long. Both outputs must receive the
    // same two frames in this order.
    const QList<QByteArray> frames{QByteArray::fromHex("F511000100 5F"), QByteArray::fromHex("F503070100 5F")};
    m_env.nodes->commands();
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.2"), frames);
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.3"), frames);
    QCOMPARE(m_env.db->column("SELECT id FROM dp_matrix"), QStringList{"5"});
    // The bindings go with the matrix; otherwise its two outputs would stay tied to an ID that no
    // longer exists.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_outputs"), QStringLiteral("0"));
    QVERIFY(dlg.changed());

    // No current entry: nothing happens, nothing is asked.
    dlg.listWidget()->setCurrentItem(nullptr);
    // Only the difference counts, since the two earlier questions are already recorded.
    const int asked = m_env.notifier->boxes.size();
    click(dlg, "deleteBtn");
    click(dlg, "addNodeBtn");
    click(dlg, "backgroundBtn");
    QCOMPARE(m_env.notifier->boxes.size(), asked);
    QCOMPARE(dlg.listWidget()->count(), 1);
}

void TstGenMatrixWallDlg::bindAndBackground()
{
    QVERIFY(storeFixture());
    // This output is known to the database but bound to no matrix, so the binding dialog can offer
    // it as its first row.
    QVERIFY(m_env.db->exec("INSERT INTO dp_output_id (id, ip) VALUES (20, '127.0.0.7')"));
    Dlg dlg;
    QList<int> backgrounds;
    // Replaces what the button would open with a recorder, so the test sees the ID handed over
    // without a second dialog.
    dlg.setBackgroundOpener([&backgrounds](int id) { backgrounds << id; });
    click(dlg, "backgroundBtn");
    // The ID comes from the current entry, although no entry was clicked.
    QCOMPARE(backgrounds, QList<int>{3});

    // Opened and closed without a change: the flag stays clear.
    QVERIFY(withModal<AddMatrixNodeDlg>([&] { click(dlg, "addNodeBtn"); },
                                        [](AddMatrixNodeDlg *bind) {
                                            // This runs while the binding dialog is open, and the
                                            // click on the button returns only after that dialog
                                            // has closed.
                                            QCOMPARE(bind->findChild<QLabel *>("matrixName")->text(),
                                                     QStringLiteral("矩阵名称: Hall"));
                                        }));
    QVERIFY(!dlg.changed());
    // A binding made in it sets the flag; the matrix's protocol goes out.
    QVERIFY(withModal<AddMatrixNodeDlg>([&] { click(dlg, "addNodeBtn"); },
                                        [](AddMatrixNodeDlg *bind) {
                                            QTableWidget *t = bind->outputTable();
                                            // The tick has to come before addBtnClicked(), which
                                            // binds the rows ticked at that moment.
                                            t->item(0, AddMatrixNodeDlg::SelectColumn)->setCheckState(Qt::Checked);
                                            bind->addBtnClicked();
                                        }));
    QVERIFY(dlg.changed());
    // The datagram travels through the namespace's loopback; wait for it before reading.
    QTRY_VERIFY(!m_env.nodes->sentTo("127.0.0.7", "setprotocol").isEmpty());
    // 255 is the protocol of matrix 3, so the newly bound output is told the matrix's setting; the
    // audio mode 1 checked next comes from it too.
    QCOMPARE(m_env.nodes->sentTo("127.0.0.7", "setprotocol").first().value("protocol").toInt(), 255);
    QCOMPARE(m_env.db->value("SELECT audio_mode FROM dp_matrix_outputs WHERE ip = '127.0.0.7'"),
             QStringLiteral("1"));
}

// A write the database refuses (a trigger) is told as a failure, and the
// list shows what is stored: no entry for a matrix not stored, the old name
// for one not renamed, the entry still there for one not deleted.
void TstGenMatrixWallDlg::refusedWritesAreNotShown_data()
{
    // Holds the event and table of a trigger, which the test places between the trigger's name and
    // its body.
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("message");
    // Adding uses the free ID 7, since a taken one would be refused before reaching the database.
    // The other two rows use matrix 3, which exists.
    QTest::newRow("新建矩阵") << QByteArray("BEFORE INSERT ON dp_matrix") << "7" << "addBtn" << "保存失败";
    QTest::newRow("更新矩阵") << QByteArray("BEFORE UPDATE ON dp_matrix") << "3" << "updateBtn" << "更新失败";
    QTest::newRow("删除矩阵") << QByteArray("BEFORE DELETE ON dp_matrix") << "3" << "deleteBtn" << "删除失败";
}

void TstGenMatrixWallDlg::refusedWritesAreNotShown()
{
    QFETCH(QByteArray, trigger);
    QFETCH(QString, id);
    QFETCH(QString, buttonName);
    QFETCH(QString, message);
    QVERIFY(storeFixture());
    // RAISE(ABORT) makes the statement fail and undoes its changes. The trigger is created after
    // the fixture, because the insert case would otherwise refuse the fixture itself.
    QVERIFY(m_env.db->exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    Dlg dlg;
    // Deleting goes by the current row and updating by the fields, so both are pointed at matrix 3
    // before fill() changes the name.
    dlg.listWidget()->setCurrentRow(0);
    dlg.onItemClicked(dlg.listWidget()->item(0));
    fill(dlg, id, "Renamed", "2", "2");
    // Adding asks nothing; an answer queued for it would remain unused.
    if (buttonName != "addBtn")
        m_env.notifier->answerNext(Notifier::Yes);
    // The temporary byte array lives until the end of the whole statement, so the pointer stays
    // valid during the click.
    click(dlg, buttonName.toLatin1().constData());
    QTRY_VERIFY(m_env.notifier->texts().contains(message));
    QVERIFY(!m_env.notifier->texts().contains("更新成功"));
    // The same expectation fits all three cases, because a refused write must leave list and table
    // exactly as the fixture made them.
    QCOMPARE(entries(dlg.listWidget()), (QStringList{"3 Hall", "5 Lobby"}));
    QCOMPARE(m_env.db->rows("SELECT id, name FROM dp_matrix ORDER BY id"),
             (QList<QStringList>{{"3", "Hall"}, {"5", "Lobby"}}));
    QVERIFY(!dlg.changed());
    // A refused write must not reach the outputs either, or they would follow a state that is not
    // stored.
    QVERIFY(m_env.nodes->commands().isEmpty());
}

// Supplies main() with an application object. The include after it is needed because the class
// with Q_OBJECT is defined in a source file.
QTEST_MAIN(TstGenMatrixWallDlg)
#include "tst_genmatrixwalldlg.moc"
