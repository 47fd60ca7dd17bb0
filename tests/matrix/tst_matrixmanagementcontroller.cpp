/*
 * Drives MatrixManagementController against a test database and a recorder of the commands sent to
 * outputs, both held by m_env. Matrices are added through the controller, while outputs, windows,
 * plans and places are put in by SQL. The tests then compare what the controller's model holds,
 * what the tables hold and what the outputs were sent, since these must agree. QtTest runs init()
 * and cleanup() around each data row, so a row starts with a fresh environment. A controller sees
 * rows written by SQL once load() has run.
 */
#include <QtTest>

#include <QJsonDocument>

#include "app/utf8text.h"
#include "matrix/matrixmanagementcontroller.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "tests/wallnodes/wallfixture.h"

namespace {

using C = MatrixManagementController;
using Check = MatrixManagementController::Check;

// Name for a place that addMatrix() may have to create. It ends up in dp_place just where the user
// sees no place yet.
const QString kPlace = QStringLiteral("场所_1");

// Goes through fromFields() with the numbers turned into text, so the tests build a matrix by the
// same parsing that checks_data() exercises. The audio mode is fixed at 0.
SQLiteDB::MatrixInfo matrix(int id, const QString &name, int rows = 2, int cols = 2, int protocol = 0)
{
    return C::fromFields(QString::number(id), name, QString::number(rows), QString::number(cols), 0, protocol);
}

} // namespace

// Needed to store a Check in a QVariant, which is how QtTest keeps the "expected" column. It has
// to stand at global scope and before the first addColumn<Check>().
Q_DECLARE_METATYPE(MatrixManagementController::Check)

class TstMatrixManagementController : public QObject
{
    Q_OBJECT
private slots:
    void refusedWritesChangeNothing_data();
    void refusedWritesChangeNothing();
    void initTestCase();
    void init();
    void cleanup();
    void checks_data();
    void checks();
    void fieldsReadAsNumbers();
    void newMatrixPlace_data();
    void newMatrixPlace();
    void updateKeepsOrSendsProtocol();
    void updateUnknownIdCreatesIt();
    void deleteTellsEveryOutput();

private:
    bool storeOutputs(int matrixId, const QStringList &ips);

    WallTestEnv m_env;
};

// QtTest calls this once before the first init(), whatever its place among the slots.
void TstMatrixManagementController::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
}

void TstMatrixManagementController::init()
{
    QString why;
    QVERIFY2(m_env.start(&why), qPrintable(why));
}

// Runs after a failed test as well, so a failure leaves nothing behind for the next row.
void TstMatrixManagementController::cleanup()
{
    m_env.reset();
}

// Writes the rows directly, without the controller, so the matrix need not exist. It stops at the
// first failed insert; earlier rows stay, and the caller is expected to check the result.
bool TstMatrixManagementController::storeOutputs(int matrixId, const QStringList &ips)
{
    for (const QString &ip : ips) {
        if (!m_env.db->exec("INSERT INTO dp_matrix_outputs (wall_id, ip, channel) VALUES (?1, ?2, 0)",
                            {matrixId, ip}))
            return false;
    }
    return true;
}

// Rows, columns and ids are given as text, as fromFields() takes them. Limits are tested in pairs,
// the last accepted value and the first refused one. Adding and updating differ: an update has no
// upper limit of three and compares the name with the other matrices alone.
void TstMatrixManagementController::checks_data()
{
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("cols");
    QTest::addColumn<Check>("expected");
    // Stored: matrix 1 "Hall", matrix 2 "Lobby".
    const QString c63(63, QChar('a'));
    const QString c64(64, QChar('a'));
    // The name limit counts UTF-8 bytes, not characters. This character takes 3 bytes, so 21 of
    // them make 63 and fit, while 22 make 66 and do not.
    const QString han22(22, QChar(0x4E2D)); // 66 bytes
    const QString han21(21, QChar(0x4E2D)); // 63 bytes
    QTest::newRow("empty name") << false << "" << "5" << "2" << "2" << Check::NameEmpty;
    QTest::newRow("64 bytes too long") << false << c64 << "5" << "2" << "2" << Check::NameTooLong;
    QTest::newRow("63 bytes accepted") << false << c63 << "5" << "2" << "2" << Check::Ok;
    QTest::newRow("22 Chinese characters") << false << han22 << "5" << "2" << "2" << Check::NameTooLong;
    QTest::newRow("21 Chinese characters") << false << han21 << "5" << "2" << "2" << Check::Ok;
    // Names are not trimmed before the check, so blanks count as a name.
    QTest::newRow("blanks only") << false << "   " << "5" << "2" << "2" << Check::Ok;
    QTest::newRow("rows 0") << false << "M" << "5" << "0" << "2" << Check::RowsColsBelowOne;
    QTest::newRow("cols -1") << false << "M" << "5" << "2" << "-1" << Check::RowsColsBelowOne;
    // Text that is not a number reads as 0, so an empty or mistyped count is reported like a zero.
    QTest::newRow("rows empty") << false << "M" << "5" << "" << "2" << Check::RowsColsBelowOne;
    QTest::newRow("cols x") << false << "M" << "5" << "2" << "x" << Check::RowsColsBelowOne;
    QTest::newRow("3 x 3 accepted") << false << "M" << "5" << "3" << "3" << Check::Ok;
    QTest::newRow("rows 4 on add") << false << "M" << "5" << "4" << "3" << Check::RowsColsAboveThree;
    QTest::newRow("taken ID") << false << "M" << "2" << "2" << "2" << Check::IdOrNameTaken;
    QTest::newRow("taken name") << false << "Hall" << "5" << "2" << "2" << Check::IdOrNameTaken;
    // Names are compared with regard to letter case: "hall" is free beside "Hall".
    QTest::newRow("other letter case") << false << "hall" << "5" << "2" << "2" << Check::Ok;
    // An empty ID reads as 0, which neither stored matrix has.
    QTest::newRow("empty ID is 0") << false << "M" << "" << "2" << "2" << Check::Ok;
    QTest::newRow("update: rows 4") << true << "Hall" << "1" << "4" << "4" << Check::Ok;
    QTest::newRow("update: own name") << true << "Hall" << "1" << "2" << "2" << Check::Ok;
    QTest::newRow("update: other's name") << true << "Lobby" << "1" << "2" << "2" << Check::NameTaken;
    QTest::newRow("update: 64 bytes") << true << c64 << "1" << "2" << "2" << Check::NameTooLong;
    QTest::newRow("update: empty") << true << "" << "1" << "2" << "2" << Check::NameEmpty;
    QTest::newRow("update: cols 0") << true << "Hall" << "1" << "2" << "0" << Check::RowsColsBelowOne;
}

void TstMatrixManagementController::checks()
{
    QFETCH(bool, update);
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(QString, rows);
    QFETCH(QString, cols);
    QFETCH(Check, expected);
    C c;
    // No load() is needed: addMatrix() puts the matrix into the model as well as the table, and
    // the checks find it there.
    QVERIFY(c.addMatrix(matrix(1, "Hall"), kPlace, 0));
    QVERIFY(c.addMatrix(matrix(2, "Lobby"), kPlace, 0));
    const SQLiteDB::MatrixInfo m = C::fromFields(id, name, rows, cols, 0, 0);
    QCOMPARE(update ? c.checkUpdate(name, m) : c.checkAdd(name, m), expected);
}

void TstMatrixManagementController::fieldsReadAsNumbers()
{
    // "012" is read as decimal 12, not as octal 10. "2x" gives 0 and not 2, since trailing
    // characters spoil the whole number. The name of 63 bytes is the longest the checks accept and
    // must come back uncut.
    const SQLiteDB::MatrixInfo m = C::fromFields("012", QString(63, 'b'), " 3", "2x", 1, 255);
    QCOMPARE(m.id, 12);
    QCOMPARE(m.row, 3); // blanks around the digits are allowed
    QCOMPARE(m.col, 0);
    QCOMPARE(fieldText(m.name), QString(63, 'b'));
    QCOMPARE(m.audio_mode, 1);
    QCOMPARE(m.protocol, 255);
}

// The place of a new matrix depends on how many places user 0 may see: none creates one, a single
// one is used, and with two the matrix gets place 0 and no place is created. The last column lists
// dp_place afterwards as "id name".
void TstMatrixManagementController::newMatrixPlace_data()
{
    QTest::addColumn<QByteArray>("fixture");
    QTest::addColumn<int>("placeId");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("no place") << QByteArray() << 1 << QStringList{"1 场所_1"};
    // Place 1 exists but is not granted to user 0, so it does not count as visible. It still
    // occupies its id, and the created place gets 2.
    QTest::newRow("place 1 the user does not see")
        << QByteArray("INSERT INTO dp_place (id, name) VALUES (1, 'Hidden');") << 2
        << QStringList{"1 Hidden", "2 场所_1"};
    QTest::newRow("one place") << QByteArray("INSERT INTO dp_place (id, name) VALUES (7, 'A');"
                                             "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, 7);")
                               << 7 << QStringList{"7 A"};
    QTest::newRow("two places") << QByteArray("INSERT INTO dp_place (id, name) VALUES (7, 'A'), (8, 'B');"
                                              "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, 7), (0, 8);")
                                << 0 << QStringList{"7 A", "8 B"};
}

void TstMatrixManagementController::newMatrixPlace()
{
    QFETCH(QByteArray, fixture);
    QFETCH(int, placeId);
    QFETCH(QStringList, places);
    if (!fixture.isEmpty())
        QVERIFY(m_env.db->exec(fixture));
    C c;
    c.load();
    // Loading does not count as a change; the add that follows does.
    QVERIFY(!c.changed());
    QVERIFY(c.addMatrix(matrix(4, "M"), kPlace, 0));
    QVERIFY(c.changed());
    QCOMPARE(m_env.db->value("SELECT place_id FROM dp_matrix WHERE id = 4").toInt(), placeId);
    // The model must carry the same place id as the table, without another load().
    QCOMPARE(c.find(4)->place_id, placeId);
    QStringList stored;
    // Ordered by id, so the joined rows can be compared with the expected list as they stand.
    for (const QStringList &row : m_env.db->rows("SELECT id, name FROM dp_place ORDER BY id"))
        stored << row.join(' ');
    QCOMPARE(stored, places);
    // The matrix is granted to the administrator.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_user_matrix WHERE wall_id = 4 AND user_id = 0"),
             QStringLiteral("1"));
    // A second matrix with the same ID is not created.
    QVERIFY(!c.addMatrix(matrix(4, "Other"), kPlace, 0));
    QCOMPARE(m_env.db->value("SELECT name FROM dp_matrix WHERE id = 4"), QStringLiteral("M"));
}

void TstMatrixManagementController::updateKeepsOrSendsProtocol()
{
    {
        // A controller of its own creates the matrix. The one under test then starts from load(),
        // and its changed() can only come from the update.
        C c;
        QVERIFY(c.addMatrix(matrix(3, "A long matrix name", 2, 2, 0), kPlace, 0));
    }
    // The third output has an empty address and must get no command.
    QVERIFY(storeOutputs(3, {"127.0.0.2", "127.0.0.3", ""}));
    QVERIFY(storeOutputs(9, {"127.0.0.4"}));
    C c;
    c.load();
    // The name, rows and columns change but the protocol stays 0, so the outputs are told nothing.
    // The 4 x 5 size is stored although an add would be refused at that size.
    QCOMPARE(c.update(matrix(3, "Short", 4, 5, 0), kPlace, 0), C::Update::Updated);
    QVERIFY(c.changed());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(m_env.db->rows("SELECT name, row, col, protocol FROM dp_matrix WHERE id = 3"),
             (QList<QStringList>{{"Short", "4", "5", "0"}}));
    QVERIFY(m_env.nodes->commands().isEmpty());

    // Now the protocol alone differs, 0 to 255, and each output with an address gets one
    // setprotocol carrying the new value.
    QCOMPARE(c.update(matrix(3, "Short", 4, 5, 255), kPlace, 0), C::Update::Updated);
    QCOMPARE(m_env.db->value("SELECT protocol FROM dp_matrix WHERE id = 3"), QStringLiteral("255"));
    QCOMPARE(m_env.nodes->commands(), QStringList({"127.0.0.2 setprotocol", "127.0.0.3 setprotocol"}));
    QCOMPARE(m_env.nodes->datagramsTo("127.0.0.2"), QList<QByteArray>{R"({"cmd":"setprotocol","protocol":255})"});
    QCOMPARE(c.find(3)->protocol, 255);
}

void TstMatrixManagementController::updateUnknownIdCreatesIt()
{
    C c;
    c.load();
    // Missing does not mean that nothing was stored: the matrix is created under the given id, in
    // the table and in the model.
    QCOMPARE(c.update(matrix(6, "New"), kPlace, 0), C::Update::Missing);
    QCOMPARE(m_env.db->value("SELECT name FROM dp_matrix WHERE id = 6"), QStringLiteral("New"));
    QVERIFY(c.find(6));
}

void TstMatrixManagementController::deleteTellsEveryOutput()
{
    C c;
    QVERIFY(c.addMatrix(matrix(3, "A"), kPlace, 0));
    // A second matrix with an output of its own, to show that the deletion reaches neither its
    // rows nor its output.
    QVERIFY(c.addMatrix(matrix(4, "B"), kPlace, 0));
    QVERIFY(storeOutputs(3, {"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
    QVERIFY(storeOutputs(4, {"127.0.0.5"}));
    QVERIFY(m_env.db->exec("INSERT INTO dp_matrix_plan (id, wall_id, name, status) VALUES (1, 3, 'p', 1)"));
    QVERIFY(c.deleteMatrix(3));
    QVERIFY(!c.find(3));
    QVERIFY(c.find(4));
    m_env.nodes->commands();
    // The frames must arrive in this order, since the lists are compared element by element.
    // fromHex() skips the space, so each frame has 6 bytes.
    const QList<QByteArray> frames{QByteArray::fromHex("F511000100 5F"), QByteArray::fromHex("F503070100 5F")};
    for (const QString ip : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
        QCOMPARE(m_env.nodes->datagramsTo(ip), frames);
    QVERIFY(m_env.nodes->datagramsTo("127.0.0.5").isEmpty());
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix WHERE id = 3"), QStringLiteral("0"));
    // Outputs and plans refer to the matrix by wall_id and have to go with it.
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_outputs WHERE wall_id = 3"), QStringLiteral("0"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_plan WHERE wall_id = 3"), QStringLiteral("0"));
    QCOMPARE(m_env.db->value("SELECT count(*) FROM dp_matrix_outputs WHERE wall_id = 4"), QStringLiteral("1"));
}

// The database refuses (a trigger): the model keeps what is stored, the
// result says so, and no output hears of a change that was not made.
void TstMatrixManagementController::refusedWritesChangeNothing_data()
{
    // Holds the middle of a CREATE TRIGGER statement, completed in the test; it picks the write
    // that fails. "edit" picks the call that runs into it.
    QTest::addColumn<QByteArray>("trigger");
    QTest::addColumn<QString>("edit");
    QTest::newRow("add") << QByteArray("BEFORE INSERT ON dp_matrix") << "add";
    QTest::newRow("update") << QByteArray("BEFORE UPDATE OF name ON dp_matrix") << "update";
    // Renamed and given another stream mode: neither is stored.
    QTest::newRow("update of the stream mode") << QByteArray("BEFORE UPDATE OF protocol ON dp_matrix") << "protocol";
    // The refusal comes from the window table, after which the matrix row must not keep its new
    // name or protocol either. The update has to hold as a whole or not at all.
    QTest::newRow("update of a window's stream mode")
        << QByteArray("BEFORE UPDATE OF protocol ON dp_matrix_window") << "protocol";
    QTest::newRow("delete") << QByteArray("BEFORE DELETE ON dp_matrix") << "delete";
}

void TstMatrixManagementController::refusedWritesChangeNothing()
{
    QFETCH(QByteArray, trigger);
    QFETCH(QString, edit);
    {
        // Added before the trigger exists; the "add" trigger would otherwise refuse the setup
        // itself.
        C c;
        QVERIFY(c.addMatrix(matrix(3, "Hall", 2, 2, 0), kPlace, 0));
    }
    QVERIFY(storeOutputs(3, {"127.0.0.2"}));
    // SQLite triggers fire per affected row, so without a window there would be nothing for the
    // window trigger to refuse.
    QVERIFY(m_env.db->exec("INSERT INTO dp_matrix_window (id, wall_id, ip, protocol) VALUES (1, 3, '127.0.0.2', 0)"));
    // RAISE(ABORT) undoes the failing statement alone. Earlier statements of the same update stay
    // unless they are rolled back.
    QVERIFY(m_env.db->exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    C c;
    c.load();
    // Puts both tables into one string, here "3Hall0/0". In SQL, joining with NULL gives NULL, so
    // each table needs a row for the comparison to mean anything.
    const QByteArray probe = "SELECT (SELECT group_concat(id||name||protocol) FROM dp_matrix)||'/'||"
                             "(SELECT group_concat(protocol) FROM dp_matrix_window)";
    const QString before = m_env.db->value(probe);
    if (edit == "add") {
        QVERIFY(!c.addMatrix(matrix(4, "New"), kPlace, 0));
        QVERIFY(!c.find(4));
    } else if (edit == "update") {
        QCOMPARE(c.update(matrix(3, "Other", 2, 2, 0), kPlace, 0), C::Update::NotStored);
        QCOMPARE(QString::fromUtf8(c.find(3)->name), QStringLiteral("Hall"));
    } else if (edit == "protocol") {
        // Changes the name together with the protocol, to show that the model takes over neither
        // when one of the writes is refused.
        QCOMPARE(c.update(matrix(3, "Other", 2, 2, 255), kPlace, 0), C::Update::NotStored);
        QCOMPARE(c.find(3)->protocol, 0);
        QCOMPARE(QString::fromUtf8(c.find(3)->name), QStringLiteral("Hall"));
    } else {
        QVERIFY(!c.deleteMatrix(3));
        QVERIFY(c.find(3));
    }
    QCOMPARE(m_env.db->value(probe), before);
    QVERIFY(m_env.nodes->commands().isEmpty());
}

QTEST_MAIN(TstMatrixManagementController)
#include "tst_matrixmanagementcontroller.moc"
