/*
 * Drives one page of matrix output cells through the page's own signals and checks the cells, the
 * database rows and the signals that come back. init() gives each test function a new database,
 * reset UIData fields, one matrix row and one stored source; page() stores the outputs through
 * outputs(), then builds and shows the page over them. The picked source lives in the UIData
 * singleton, so pick() has to run before a step that is meant to open windows. cleanup() then
 * takes the shared state down, the database last.
 */
#include <QtTest>

#include <QGridLayout>

#include <cstring>
#include <memory>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/recordfield.h"
#include "matrix/matrixunitwindow.h"
#include "net/devsmantain.h"
#include "scenes/prelayoutmatrix.h"
#include "scenes/prelayoutmatrixscreen.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

namespace {

// Wall id used by the helpers and signals. The SQL texts spell it out as 4, so changing it here
// alone would leave the queries looking at other rows.
constexpr int kMatrix = 4;

QString ipOf(int k)
{
    return QStringLiteral("10.0.0.%1").arg(k + 1);
}

// Builds the wall record with its division. The record is cleared first, so fields not set here
// read as 0 instead of stack garbage; this works only while the struct stays plain data.
SQLiteDB::MatrixInfo matrix(int rows, int cols)
{
    SQLiteDB::MatrixInfo m;
    std::memset(&m, 0, sizeof m);
    m.id = kMatrix;
    m.row = rows;
    m.col = cols;
    return m;
}

// Lists the outputs of the current page in cell order, so that one comparison covers both which
// outputs are shown and where.
QStringList cellIps(const PreLayoutMatrix &page)
{
    QStringList out;
    for (const PreLayoutMatrixScreen *cell : page.cells())
        out << cell->m_ip;
    return out;
}

} // namespace

// UIData and DevsMantain are singletons that outlive a test function, so init() and cleanup() have
// to reset by hand what the tests change in them.
class TstPreLayoutMatrix : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pages_data();
    void pages();
    void divisionKeepsTheCurrentOutput();
    void grid_data();
    void grid();
    void fillAndClearEveryOutput();
    void dragRelay();
    void currentCellAndAudio();

private:
    QVector<SQLiteDB::MatrixOutputInfo> outputs(int n, int width = 1920, int height = 1080);
    std::unique_ptr<PreLayoutMatrix> page(int n, int rows, int cols, int width = 1920, int height = 1080);
    void pick(const QByteArray &id);

    // Replaced for each test function. It must outlive the widgets waiting for deletion, which is
    // why cleanup() releases it last.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

// The order matters: the database must exist before the inserts, and the inserts must precede
// loadEncoderList(), which fills the list that pick() searches.
void TstPreLayoutMatrix::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    UIData *ui = UIData::getInstance();
    ui->m_windowPreviewVal = 0;
    ui->m_sourceMode = 0;
    // A zeroed record means that nothing is picked. A source left over from an earlier test would
    // let the "no source picked" steps open windows.
    std::memset(&ui->m_selectedLayoutSource, 0, sizeof ui->m_selectedLayoutSource);
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    QVERIFY(m_db->exec("INSERT INTO dp_matrix (id, name, row, col) VALUES (4, 'M', 2, 2);"
                       "INSERT INTO dp_source (id, dev_id, name, type, media_url, width, height, fps, sub_width, "
                       "sub_height) VALUES ('s', 3, 'S', 5, 'rtsp://127.0.0.40/s', 320, 180, 30, 160, 90)"));
    DevsMantain::getInstance()->loadEncoderList(0);
}

void TstPreLayoutMatrix::cleanup()
{
    // deleteLater() only posts an event. Delivering those events here destroys the widgets while
    // the database and the notifier still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DevsMantain::getInstance()->clearEncoderList();
    m_notifier.reset();
    m_db.reset();
}

// Makes n outputs twice, as records for the page's constructor and as rows that the page can
// update. The size goes into the records only, the regular 2 x 2 grid into both. A failed insert
// returns an empty list, which shows up in the tests as a page without cells.
QVector<SQLiteDB::MatrixOutputInfo> TstPreLayoutMatrix::outputs(int n, int width, int height)
{
    QVector<SQLiteDB::MatrixOutputInfo> list;
    for (int k = 0; k < n; ++k) {
        SQLiteDB::MatrixOutputInfo o;
        std::memset(&o, 0, sizeof o);
        o.wall_id = kMatrix;
        SQLiteDB::setField(o.ip, ipOf(k).toLatin1());
        SQLiteDB::setField(o.name, "out" + QByteArray::number(k));
        o.width = width;
        o.height = height;
        o.grid_standard = 1;
        o.grid_row = 2;
        o.grid_col = 2;
        o.sort = k;
        list << o;
        if (!m_db->exec("INSERT INTO dp_matrix_outputs (wall_id, ip, grid_standard, grid_row, grid_col) VALUES "
                        "(4, ?1, 1, 2, 2)",
                        {ipOf(k)}))
            return {};
    }
    return list;
}

// Shows the page at a fixed size so that its cells get real geometry, which dragRelay() depends
// on. Each call also stores the outputs, so a second call in one test would insert the same
// addresses again.
std::unique_ptr<PreLayoutMatrix> TstPreLayoutMatrix::page(int n, int rows, int cols, int width, int height)
{
    auto p = std::make_unique<PreLayoutMatrix>(matrix(rows, cols), outputs(n, width, height));
    p->resize(980, 560);
    p->show();
    return p;
}

// Clears the selection first, so an id that the loaded list does not hold leaves nothing picked.
void TstPreLayoutMatrix::pick(const QByteArray &id)
{
    std::memset(&UIData::getInstance()->m_selectedLayoutSource, 0, sizeof(SourceInfo));
    for (const SourceInfo &s : DevsMantain::getInstance()->userSources()) {
        if (fieldText(s.id) == QString::fromLatin1(id))
            UIData::getInstance()->m_selectedLayoutSource = s;
    }
}

// --- pages ----------------------------------------------------------------------------

void TstPreLayoutMatrix::pages_data()
{
    QTest::addColumn<int>("outputs");
    QTest::addColumn<QList<int>>("cellsPerPage");
    // A 2 x 2 page holds 4 outputs, so 10 give 4 + 4 + 2. Eight fill two pages exactly and must
    // not add an empty third. No output at all still makes one page, with 0 cells.
    QTest::newRow("10 at 2 x 2") << 10 << QList<int>{4, 4, 2};
    QTest::newRow("8 at 2 x 2") << 8 << QList<int>{4, 4};
    QTest::newRow("none") << 0 << QList<int>{0};
}

// Walks forward while noting the cell count of each page, pushes past the end, then walks back
// past the start. The last argument of signalSetMatrixNext is 1 for forward and 0 for back.
void TstPreLayoutMatrix::pages()
{
    QFETCH(int, outputs);
    QFETCH(QList<int>, cellsPerPage);
    auto p = page(outputs, 2, 2);
    QList<int> seen{p->cells().size()};
    for (int i = 1; i < cellsPerPage.size(); ++i) {
        emit p->signalSetMatrixNext(0, kMatrix, 1);
        QCOMPARE(p->currentPage(), i);
        seen << p->cells().size();
    }
    QCOMPARE(seen, cellsPerPage);
    const QStringList last = cellIps(*p);
    // Beyond the last page nothing changes (also with no output at all).
    emit p->signalSetMatrixNext(0, kMatrix, 1);
    // The button's slot has to stop at the same limit as the signal.
    p->onNextBtnClicked();
    QCOMPARE(p->currentPage(), cellsPerPage.size() - 1);
    QCOMPARE(cellIps(*p), last);
    // Another wall's request is not for this page.
    emit p->signalSetMatrixNext(1, kMatrix, 0);
    // Here the first argument fits and the matrix id does not, in the emit above it was the other
    // way round. Both must match before the page reacts.
    emit p->signalSetMatrixNext(0, kMatrix + 1, 0);
    QCOMPARE(p->currentPage(), cellsPerPage.size() - 1);
    while (p->currentPage() > 0)
        emit p->signalSetMatrixNext(0, kMatrix, 0);
    // Already on page 0, so a further step back must not make the index negative.
    p->onPrevBtnClicked();
    QCOMPARE(p->currentPage(), 0);
    QCOMPARE(p->cells().size(), cellsPerPage.first());
    if (outputs > 0)
        QCOMPARE(p->cells().first()->m_ip, ipOf(0));
}

// A new division keeps the current output in view. Index 5 with 4 cells per page lies on page 5 /
// 4 = 1, which holds the indexes 4 to 7. The page is filled anew, so afterwards no cell is
// current.
void TstPreLayoutMatrix::divisionKeepsTheCurrentOutput()
{
    auto p = page(10, 3, 3);
    QCOMPARE(p->cells().size(), 9);
    // The output at index 5 becomes current.
    emit p->cells().at(5)->signalClicked();
    QCOMPARE(p->currentCell(), p->cells().at(5));
    QVERIFY(p->cells().at(5)->isCurrent());
    emit p->signalSetMatrixDiv(0, kMatrix, 2, 2);
    QCOMPARE(p->currentPage(), 1);
    QCOMPARE(cellIps(*p), (QStringList{ipOf(4), ipOf(5), ipOf(6), ipOf(7)}));
    QCOMPARE(p->currentCell(), nullptr);
    QCOMPARE(m_db->value("SELECT row || ' ' || col FROM dp_matrix WHERE id = 4"), QString("2 2"));
    // Going from 3 x 3 to 2 x 2 leaves the third row unused. Its stretch must drop to 0, or the
    // empty row would keep taking height from the two in use.
    QCOMPARE(p->gridLayout()->rowStretch(1), 2);
    QCOMPARE(p->gridLayout()->rowStretch(2), 0);
    // No current cell: the first page; a division of 0 is ignored.
    emit p->signalSetMatrixDiv(0, kMatrix, 1, 4);
    QCOMPARE(p->currentPage(), 0);
    QCOMPARE(p->cells().size(), 4);
    emit p->signalSetMatrixDiv(0, kMatrix, 0, 4);
    // The stored division is still the one before, so the ignored request wrote nothing either.
    QCOMPARE(m_db->value("SELECT row || ' ' || col FROM dp_matrix WHERE id = 4"), QString("1 4"));
}

// refWidth is the width that the rectangles are measured against, and 0 counts as 1920 x 1080. On
// a 3840 wide output that gives the factor 3840 / 1920 = 2, so 960 x 540 becomes 1920 x 1080; a
// reference of 3840 gives the factor 1. The database keeps the rectangles as sent in both cases.
// An empty cell list marks a request that must be ignored.
void TstPreLayoutMatrix::grid_data()
{
    QTest::addColumn<int>("wallType");
    QTest::addColumn<int>("refWidth");
    QTest::addColumn<QVector<QRect>>("cells");
    QTest::addColumn<QString>("stored");
    const QVector<QRect> given{{0, 0, 960, 540}, {960, 0, 960, 1080}};
    QTest::newRow("reference 0 x 0 on 4K") << 1 << 0
                                           << QVector<QRect>{{0, 0, 1920, 1080}, {1920, 0, 1920, 2160}}
                                           << QString("0,0,960,540;960,0,960,1080");
    QTest::newRow("reference 3840 on 4K") << 0 << 3840 << QVector<QRect>{{0, 0, 960, 540}, {960, 0, 960, 1080}}
                                          << QString("0,0,960,540;960,0,960,1080");
    QTest::newRow("for splicing walls only") << 2 << 0 << QVector<QRect>() << QString();
}

void TstPreLayoutMatrix::grid()
{
    QFETCH(int, wallType);
    QFETCH(int, refWidth);
    QFETCH(QVector<QRect>, cells);
    QFETCH(QString, stored);
    auto p = page(2, 1, 2, 3840, 2160);
    GridSettingData g;
    g.grid_standard = 0;
    g.grid_mode = 1;
    g.grid_tw = refWidth;
    // Keeps the reference at 16:9: 3840 / 16 * 9 = 2160, while a width of 0 gives a height of 0.
    g.grid_th = refWidth / 16 * 9;
    g.wall_type = wallType;
    QVector<QRect> rects{{0, 0, 960, 540}, {960, 0, 960, 1080}};
    // Without a current cell nothing happens.
    emit p->signalSetWallGrid(0, kMatrix, g, rects);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_outputs_grid"), QString("0"));
    emit p->cells().at(1)->signalClicked();
    // Kept for the ignored wall type, where the cells have to stay exactly as they were.
    const QVector<QRect> before = p->cells().at(1)->cells();
    emit p->signalSetWallGrid(0, kMatrix, g, rects);
    PreLayoutMatrixScreen *cell = p->cells().at(1);
    if (cells.isEmpty()) {
        QCOMPARE(cell->cells(), before);
        QCOMPARE(m_db->value("SELECT grid_standard FROM dp_matrix_outputs WHERE ip = '10.0.0.2'"), QString("1"));
        return;
    }
    QCOMPARE(cell->cells(), cells);
    QCOMPARE(m_db->value("SELECT group_concat(left || ',' || top || ',' || width || ',' || height, ';') FROM "
                         "dp_matrix_outputs_grid WHERE wall_id = 4 AND ip = '10.0.0.2'"),
             stored);
    // A reference of 0 x 0 is stored as the 1920 x 1080 it was taken for, so a later read scales
    // the rectangles the same way.
    QCOMPARE(m_db->value("SELECT grid_standard || ' ' || grid_tw || ' ' || grid_th FROM dp_matrix_outputs WHERE ip "
                         "= '10.0.0.2'"),
             refWidth == 0 ? QString("0 1920 1080") : QString("0 3840 2160"));
    QCOMPARE(p->outputs().at(1).grid_standard, 0);
    // The next page build reads the stored grid: the same cells again.
    emit p->signalSetMatrixDiv(0, kMatrix, 1, 1);
    // After the 1 x 1 step no cell is current, so 1 x 2 starts on the first page and this output
    // is at index 1 again, in a cell that got its grid from the database.
    emit p->signalSetMatrixDiv(0, kMatrix, 1, 2);
    QCOMPARE(p->cells().at(1)->cells(), cells);
}

// Six outputs on a 2 x 2 page leave two without a visible cell, and filling and clearing must
// reach those as well. The live tables get one row each beforehand, so that a write to them would
// be noticed.
void TstPreLayoutMatrix::fillAndClearEveryOutput()
{
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_window (id, wall_id, ip, source_id) VALUES (0, 4, '10.0.0.1', 'x');"
                       "INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id, status) VALUES (4, '10.0.0.1', 0, 1)"));
    const QList<QStringList> liveWindows = m_db->rows("SELECT * FROM dp_matrix_window");
    const QList<QStringList> liveAudio = m_db->rows("SELECT * FROM dp_matrix_audiostate");
    auto p = page(6, 2, 2);
    // The ordered subquery fixes the order of the joined text. group_concat gives NULL for no
    // rows, which ifnull turns into an empty text.
    const QByteArray layout("SELECT ifnull(group_concat(ip || ':' || id || ':' || width || 'x' || height || ':' || "
                            "source_id), '') FROM (SELECT * FROM dp_matrix_layout_window ORDER BY ip, id)");
    const QByteArray audio("SELECT ifnull(group_concat(ip || ':' || win_id || ':' || status || ':' || source_id), '') "
                           "FROM "
                           "(SELECT * FROM dp_matrix_layout_audiostate ORDER BY ip)");

    // No source picked: nothing.
    emit p->signalOpenAllScreen(p.get());
    QCOMPARE(m_db->value(layout), QString());
    QCOMPARE(m_db->value(audio), QString());
    pick("s");
    // A source is picked by now, so it is the null page alone that stops the request.
    emit p->signalOpenAllScreen(nullptr);
    QCOMPARE(m_db->value(layout), QString());

    emit p->signalOpenAllScreen(p.get());
    QString full;
    QString heard;
    for (int k = 0; k < 6; ++k) {
        full += QStringLiteral("%1%2:0:1920x1080:s").arg(k ? "," : "").arg(ipOf(k));
        heard += QStringLiteral("%1%2:0:1:s").arg(k ? "," : "").arg(ipOf(k));
    }
    QCOMPARE(m_db->value(layout), full);
    QCOMPARE(m_db->value(audio), heard);
    for (const PreLayoutMatrixScreen *cell : p->cells())
        QCOMPARE(cell->windows().size(), 1);

    emit p->signalCleanAllScreen(p.get());
    QCOMPARE(m_db->value(layout), QString());
    QString idle;
    for (int k = 0; k < 6; ++k)
        idle += QStringLiteral("%1%2:-1:0:").arg(k ? "," : "").arg(ipOf(k));
    QCOMPARE(m_db->value(audio), idle);
    for (const PreLayoutMatrixScreen *cell : p->cells()) {
        QVERIFY(cell->windows().isEmpty());
        QCOMPARE(cell->m_audioState.status, 0);
    }
    QCOMPARE(m_db->rows("SELECT * FROM dp_matrix_window"), liveWindows);
    QCOMPARE(m_db->rows("SELECT * FROM dp_matrix_audiostate"), liveAudio);

    // Cleaning one output needs a current cell.
    emit p->signalOpenAllScreen(p.get());
    emit p->signalCleanScreen(p.get());
    QCOMPARE(p->cells().at(1)->windows().size(), 1);
    emit p->cells().at(1)->signalClicked();
    emit p->signalCleanScreen(p.get());
    QVERIFY(p->cells().at(1)->windows().isEmpty());
    QCOMPARE(p->cells().at(0)->windows().size(), 1);
}

// The drag signal is sent with an empty rectangle, so the page has to find the target cell from
// the cursor position, which setCursorSource() replaces with a fixed point.
void TstPreLayoutMatrix::dragRelay()
{
    auto p = page(4, 2, 2);
    // Lets the layout place the cells first; the geometry read below would otherwise not be the
    // final one.
    QCoreApplication::processEvents();
    pick("s");
    PreLayoutMatrixScreen *cell = p->cells().at(3);
    const QPoint inside = cell->geometry().center();
    p->setCursorSource([&] { return p->mapToGlobal(inside); });
    emit p->signalDragSignalEnd(0, kMatrix + 1, QRect(), nullptr, 0);
    QVERIFY(cell->windows().isEmpty());
    emit p->signalDragSignalEnd(0, kMatrix, QRect(), nullptr, 0);
    QCOMPARE(cell->windows().size(), 1);
    for (int k = 0; k < 3; ++k)
        QVERIFY(p->cells().at(k)->windows().isEmpty());
    // Between the cells nothing is dropped.
    const QPoint gap(cell->geometry().left() - 5, cell->geometry().top() + 5);
    p->setCursorSource([&] { return p->mapToGlobal(gap); });
    emit p->signalDragSignalEnd(0, kMatrix, QRect(), nullptr, 0);
    int windows = 0;
    for (const PreLayoutMatrixScreen *c : p->cells())
        windows += c->windows().size();
    QCOMPARE(windows, 1);
}

// Follows one cell through becoming current, audio changes, device states and losing its place to
// another cell. The page reports audio for the current cell only.
void TstPreLayoutMatrix::currentCellAndAudio()
{
    auto p = page(4, 2, 2);
    QSignalSpy audio(p.get(), &PreLayoutWallWidget::signalGetAudioData);
    QSignalSpy mode(p.get(), &PreLayoutWallWidget::signalGetAudioModeData);
    // Without a current cell the audio requests go nowhere.
    emit p->signalAudioChange(0, kMatrix, 1, 30);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_layout_audiostate"), QString("0"));

    PreLayoutMatrixScreen *cell = p->cells().at(2);
    pick("s");
    QVERIFY(cell->openWindow(UIData::getInstance()->m_selectedLayoutSource, cell->cells().at(0), nullptr, 0));
    emit cell->signalClicked();
    QCOMPARE(audio.count(), 1);
    // The third value is the audio status. It is 1 because in audio mode 0 an opened window is
    // heard at once.
    QCOMPARE(audio.last(), (QVariantList{0, kMatrix, 1, 0, 100, QString("rtsp://127.0.0.40/s")}));
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.last(), (QVariantList{0, kMatrix, 0}));
    emit cell->signalClicked();
    // Clicking the cell that is already current repeats the audio data but not the mode.
    QCOMPARE(audio.count(), 2);
    QCOMPARE(mode.count(), 1);

    // Kind 0 switches the audio, here off. The change goes to the current cell's row and is
    // reported back with status 0.
    emit p->signalAudioChange(0, kMatrix, 0, 0);
    QCOMPARE(audio.last().at(2).toInt(), 0);
    QCOMPARE(m_db->value("SELECT ip || ' ' || status FROM dp_matrix_layout_audiostate"), QString("10.0.0.3 0"));
    emit p->signalAudioModeChange(0, kMatrix, 1);
    QCOMPARE(cell->m_audioMode, 1);

    // Another cell's audio change is not reported.
    const int before = audio.count();
    emit p->cells().at(0)->signalMatrixAudioChange();
    QCOMPARE(audio.count(), before);

    // One state belongs to the cell at index 2, the other to an address that no cell has. The
    // first cell's address is missing from the list, so it stays offline.
    QVector<DevNetState> states(2);
    std::strcpy(states[0].ip, "10.0.0.3");
    states[0].online = 1;
    std::strcpy(states[1].ip, "10.0.0.9");
    states[1].online = 1;
    p->onUpdateDevState(states);
    QCOMPARE(cell->online(), 1);
    QCOMPARE(p->cells().at(0)->online(), 0);

    emit p->cells().at(0)->signalClicked();
    QVERIFY(!cell->isCurrent());
    QVERIFY(p->cells().at(0)->isCurrent());
}

// The widgets need the full application object that this macro creates.
QTEST_MAIN(TstPreLayoutMatrix)
#include "tst_prelayoutmatrix.moc"
