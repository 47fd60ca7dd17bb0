/*
 * Exercises a single output cell: its grid, opening, replacing, moving and closing windows, audio,
 * drops and painting. Sources go into the database through storeSources(), which also reloads the
 * DevsMantain list that picked() reads, and screen() builds a cell over them. The cell is 480 x
 * 270 widget pixels for an output of 1920 x 1080, so one widget pixel stands for 4 output pixels
 * in each direction. Results are read from the cell, from the layout tables and from the message
 * boxes that the notifier records. The live tables must stay untouched.
 */
#include <QtTest>

#include <QLabel>
#include <QMimeData>
#include <QStandardItemModel>

#include <cstring>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/recordfield.h"
#include "matrix/matrixunitwindow.h"
#include "net/devsmantain.h"
#include "scenes/prelayoutmatrixscreen.h"
#include "tests/support/dropsimulator.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "walleditor/itemmodeldragcodec.h"

namespace {

const QString kOutput = QStringLiteral("10.0.0.2");
constexpr int kMatrix = 4;
// The column order here is the order of the expected lists below: id, rectangle, level, source and
// stream type.
const QByteArray kRows("SELECT id, left, top, width, height, level, source_id, stream_type FROM "
                       "dp_matrix_layout_window ORDER BY id");
const QByteArray kAudio("SELECT win_id, status, source_id FROM dp_matrix_layout_audiostate");

// A source to store. The defaults are small enough that a few windows come nowhere near the
// capacity limit, so tests about other things need only give an id.
struct Source
{
    QByteArray id;
    int width = 320;
    int height = 180;
    int fps = 30;
    int subWidth = 160;
    int subHeight = 90;
};

// Makes the drag data that an item view would produce, with the source id under Qt::UserRole. The
// data is an encoded copy, so it outlives the local model; the caller owns it.
QMimeData *dragOf(const QString &id)
{
    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("name ") + id);
    item->setData(id, Qt::UserRole);
    model.appendRow(item);
    return model.mimeData({model.index(0, 0)});
}

// Writes each window as "window id:source id", for example "0:a", so that one comparison shows
// both a changed source and a changed id.
QStringList ids(const PreLayoutMatrixScreen &s)
{
    QStringList out;
    for (const PreLayoutMatrixScreen::WindowItem &item : s.windows())
        out << QStringLiteral("%1:%2").arg(item.window->m_winId).arg(fieldText(item.window->sourceInfo().id));
    return out;
}

} // namespace

class TstPreLayoutMatrixScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void grid_data();
    void grid();
    void windowLimit();
    void overlapAndBudget();
    void replaceStreamType();
    void drawing_data();
    void drawing();
    void drops();
    void loadingKeepsLayoutsOfUnknownSources();
    void moveAndResize();
    void closeAndAudio_data();
    void closeAndAudio();
    void painting();

private:
    bool storeSources(const QList<Source> &sources);
    SourceInfo picked(const QByteArray &id) const;
    void pick(const QByteArray &id);
    std::unique_ptr<PreLayoutMatrixScreen> screen(int audioMode = 0, int rows = 2, int cols = 2);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

// No source is stored here, since each test needs its own set. Both selections are zeroed because
// UIData keeps its contents from one test to the next.
void TstPreLayoutMatrixScreen::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    UIData *ui = UIData::getInstance();
    ui->m_windowPreviewVal = 0;
    ui->m_sourceMode = 0;
    std::memset(&ui->m_selectedLayoutSource, 0, sizeof ui->m_selectedLayoutSource);
    std::memset(&ui->m_selectedSource, 0, sizeof ui->m_selectedSource);
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
}

void TstPreLayoutMatrixScreen::cleanup()
{
    // Widgets handed to deleteLater() go now, while the database they may still use is open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DevsMantain::getInstance()->clearEncoderList();
    m_notifier.reset();
    m_db.reset();
}

// Stores the sources and reloads the list, without which picked() would not find them. The first
// failed insert returns false and skips the reload.
bool TstPreLayoutMatrixScreen::storeSources(const QList<Source> &sources)
{
    for (const Source &s : sources) {
        if (!m_db->exec("INSERT INTO dp_source (id, dev_id, name, type, ip, media_url, sub_media_url, width, height, "
                        "sub_width, sub_height, fps, m_multicast_ip) VALUES (?1, 3, ?2, 5, '127.0.0.40', ?3, ?4, ?5, "
                        "?6, ?7, ?8, ?9, '239.9.9.9')",
                        {s.id, "name " + s.id, "rtsp://127.0.0.40/" + s.id, "rtsp://127.0.0.40/sub" + s.id, s.width,
                         s.height, s.subWidth, s.subHeight, s.fps}))
            return false;
    }
    DevsMantain::getInstance()->loadEncoderList(0);
    return true;
}

// Returns a copy of the loaded record, or a zeroed one for an id that the list does not hold,
// which the cell treats as no source.
SourceInfo TstPreLayoutMatrixScreen::picked(const QByteArray &id) const
{
    for (const SourceInfo &s : DevsMantain::getInstance()->userSources()) {
        if (fieldText(s.id) == QString::fromLatin1(id))
            return s;
    }
    SourceInfo none;
    std::memset(&none, 0, sizeof none);
    return none;
}

void TstPreLayoutMatrixScreen::pick(const QByteArray &id)
{
    UIData::getInstance()->m_selectedLayoutSource = picked(id);
}

// Builds a shown cell with a regular grid, 2 x 2 unless told otherwise. In audio mode 0 the audio
// follows the windows, in mode 1 it is set separately, so tests that are not about audio mostly
// pass 1.
std::unique_ptr<PreLayoutMatrixScreen> TstPreLayoutMatrixScreen::screen(int audioMode, int rows, int cols)
{
    auto s = std::make_unique<PreLayoutMatrixScreen>(kMatrix, kOutput, QStringLiteral("Hall"), audioMode);
    s->setTextColor(QStringLiteral("#ffffff"));
    s->setProtocol(1);
    s->setOutputSize(1920, 1080);
    s->setGrid(1, 1, rows, cols, 1920, 1080, {});
    s->resize(480, 270);
    s->show();
    return s;
}

// --- grid ---------------------------------------------------------------------------

void TstPreLayoutMatrixScreen::grid_data()
{
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QVector<QRect>>("rects");
    QTest::addColumn<QVector<QRect>>("cells");
    QTest::newRow("3 x 3") << 1 << 3 << 3 << QVector<QRect>()
                           << QVector<QRect>{{0, 0, 640, 360},    {640, 0, 640, 360},    {1280, 0, 640, 360},
                                             {0, 360, 640, 360},  {640, 360, 640, 360},  {1280, 360, 640, 360},
                                             {0, 720, 640, 360},  {640, 720, 640, 360},  {1280, 720, 640, 360}};
    // 1920 / 7 = 274: columns start at 0, 274, 548... and end on even pixels.
    QTest::newRow("1 x 7 on the step") << 1 << 1 << 7 << QVector<QRect>()
                                       << QVector<QRect>{{0, 0, 274, 1080},    {274, 0, 274, 1080},
                                                         {548, 0, 274, 1080},  {822, 0, 274, 1080},
                                                         {1096, 0, 274, 1080}, {1370, 0, 274, 1080},
                                                         {1644, 0, 274, 1080}};
    // The first rectangle is rounded down to even numbers. The second starts left of the output
    // and the third has no width, so both are dropped.
    QTest::newRow("free, floored to 2") << 0 << 0 << 0
                                        << QVector<QRect>{{1, 3, 101, 99}, {-2, 0, 10, 10}, {5, 5, 0, 9}}
                                        << QVector<QRect>{{0, 2, 100, 98}};
}

void TstPreLayoutMatrixScreen::grid()
{
    QFETCH(int, standard);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QVector<QRect>, rects);
    QFETCH(QVector<QRect>, cells);
    auto s = screen();
    s->setGrid(standard, 1, rows, cols, 1920, 1080, rects);
    QCOMPARE(s->cells(), cells);
    // A new grid must not resize the cell itself.
    QCOMPARE(s->size(), QSize(480, 270));
    // A regular grid of 0 x 0 is not a grid: the last one stays.
    s->setGrid(1, 1, 0, 0, 1920, 1080, {});
    QCOMPARE(s->cells(), cells);
}

// --- opening ------------------------------------------------------------------------

void TstPreLayoutMatrixScreen::windowLimit()
{
    // At 16 x 16 and 30 frames a window costs 7,680, so 64 of them need 491,520 and the capacity
    // limit stays out of the way.
    QVERIFY(storeSources({{"s", 16, 16, 30, 16, 16}}));
    // 8 x 8 gives exactly 64 cells, one for each allowed window.
    auto s = screen(1, 8, 8);
    for (int i = 0; i < 64; ++i)
        QVERIFY2(s->openWindow(picked("s"), s->cells().at(i), nullptr, 0), qPrintable(QString::number(i)));
    // Message boxes arrive through the event loop, so it has to run before their absence means
    // anything.
    QCoreApplication::processEvents();
    QVERIFY(m_notifier->boxes.isEmpty());
    QCOMPARE(s->windows().size(), 64);
    // This rectangle also lies on the first window, yet the message is about the number of
    // windows, so the limit has to be checked before the overlap.
    QVERIFY(!s->openWindow(picked("s"), QRect(0, 0, 2, 2), nullptr, 0));
    QTRY_COMPARE(m_notifier->texts(), QStringList{"开窗数量超过上限"});
    QCOMPARE(m_notifier->boxes.first().title, QStringLiteral("提示"));
    QCOMPARE(s->windows().size(), 64);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_layout_window"), QString("64"));
}

// Follows one output through two refusals and then an accepted second window, to show that a
// refusal changes neither the streams nor the capacity in use.
void TstPreLayoutMatrixScreen::overlapAndBudget()
{
    QVERIFY(storeSources({{"a", 1920, 1080, 60, 1920, 1080}, {"big", 1920, 1080, 60, 3840, 2160}}));
    // Nothing of the output's live rows changes.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_audiostate (wall_id, ip) VALUES (4, '10.0.0.2')"));
    const QList<QStringList> live = m_db->rows("SELECT * FROM dp_matrix_audiostate");
    auto s = screen(0);
    QVERIFY(s->openWindow(picked("a"), QRect(0, 0, 960, 540), nullptr, 0));
    QCOMPARE(s->capacityUsed(), 1920LL * 1080 * 60);
    QCOMPARE(m_db->rows(kRows), (QList<QStringList>{{"0", "0", "0", "960", "540", "0", "a", "0"}}));

    QVERIFY(!s->openWindow(picked("a"), QRect(959, 0, 960, 540), nullptr, 0));
    QTRY_COMPARE(m_notifier->texts(), QStringList{"禁止叠加"});
    // The sub streams of a 4K source and the first together are too much.
    QVERIFY(!s->openWindow(picked("big"), QRect(960, 0, 960, 540), nullptr, 0));
    QTRY_COMPARE(m_notifier->texts().last(), QStringLiteral("超过开窗能力上限"));
    // The first window is still on its main stream: the switch to the sub stream happens only once
    // the new window is accepted.
    QCOMPARE(s->window(0)->sourceInfo().stream_type, 0);

    // A shared edge is fine; the first window goes to its sub stream.
    QVERIFY(s->openWindow(picked("a"), QRect(960, 0, 960, 540), nullptr, 0));
    // Two subs at 30 frames cost as much as the one main stream at 60 did, 124,416,000.
    QCOMPARE(s->capacityUsed(), 2 * 1920LL * 1080 * 30);
    QCOMPARE(s->window(0)->sourceInfo().stream_type, 1);
    QCOMPARE(m_db->rows(kRows), (QList<QStringList>{{"0", "0", "0", "960", "540", "0", "a", "1"},
                                                    {"1", "960", "0", "960", "540", "1", "a", "1"}}));
    // In audio mode 0 the window opened last is the one heard, so the row moves from window 0 to
    // window 1.
    QCOMPARE(m_db->rows(kAudio), (QList<QStringList>{{"1", "1", "a"}}));
    // Still the two refusals from above; the accepted windows caused no message.
    QCOMPARE(m_notifier->boxes.size(), 2);
    QCOMPARE(m_db->rows("SELECT * FROM dp_matrix_audiostate"), live);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_window"), QString("0"));
}

// The stream of a replaced window depends on how many are open: main while it is alone, sub as
// soon as there are two.
void TstPreLayoutMatrixScreen::replaceStreamType()
{
    QVERIFY(storeSources({{"a"}, {"b"}}));
    auto s = screen(0);
    QVERIFY(s->openWindow(picked("a"), s->cells().at(0), nullptr, 0));
    QVERIFY(s->replaceWindowSource(picked("b"), s->window(0)));
    QCOMPARE(m_db->value("SELECT source_id || ' ' || stream_type FROM dp_matrix_layout_window WHERE id = 0"),
             QString("b 0"));
    // The audio window follows its new source.
    QCOMPARE(m_db->rows(kAudio), (QList<QStringList>{{"0", "1", "b"}}));
    QVERIFY(s->openWindow(picked("a"), s->cells().at(1), nullptr, 0));
    QVERIFY(s->replaceWindowSource(picked("a"), s->window(0)));
    QCOMPARE(m_db->value("SELECT source_id || ' ' || stream_type FROM dp_matrix_layout_window WHERE id = 0"),
             QString("a 1"));
    QCOMPARE(s->window(0)->sourceInfo().stream_type, 1);
    // Window 1 took the audio when it opened, so replacing the source of window 0 leaves the audio
    // row alone.
    QCOMPARE(m_db->rows(kAudio), (QList<QStringList>{{"1", "1", "a"}}));
}

void TstPreLayoutMatrixScreen::drawing_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QStringList>("texts");
    // The cell is 480 x 270 widget pixels, a 2 x 2 grid.
    QTest::newRow("over the second cell") << QByteArray("a") << QPoint(250, 10) << QPoint(300, 60)
                                          << QStringList{"0:a"} << QStringList();
    // From x = 250 to 281 is a span of 31 widget pixels, too small for a window, as is 31 in
    // height in the next row. Such a drag ends without a message.
    QTest::newRow("31 wide") << QByteArray("a") << QPoint(250, 10) << QPoint(281, 50) << QStringList()
                             << QStringList();
    QTest::newRow("31 high") << QByteArray("a") << QPoint(250, 10) << QPoint(300, 41) << QStringList()
                             << QStringList();
    QTest::newRow("no source picked") << QByteArray() << QPoint(250, 10) << QPoint(300, 60) << QStringList()
                                      << QStringList{"未选择信号源！"};
    // The press lands inside the window over the first cell, so the drag must not open a second
    // one.
    QTest::newRow("from a window") << QByteArray("a") << QPoint(20, 20) << QPoint(200, 200) << QStringList{"0:a"}
                                   << QStringList();
}

void TstPreLayoutMatrixScreen::drawing()
{
    QFETCH(QByteArray, source);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, windows);
    QFETCH(QStringList, texts);
    QVERIFY(storeSources({{"a"}}));
    auto s = screen(1);
    if (QTest::currentDataTag() == QByteArray("from a window"))
        QVERIFY(s->openWindow(picked("a"), s->cells().at(0), nullptr, 0));
    pick(source);
    QSignalSpy clicked(s.get(), &PreLayoutMatrixScreen::signalClicked);
    QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, from);
    // A move reports no changed button but has to carry the left one as held, as in a real drag.
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.get(), &move);
    QTest::mouseRelease(s.get(), Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(ids(*s), windows);
    // For rows that expect no text the comparison below would pass at once, so a late message
    // needs this chance to arrive first.
    QCoreApplication::processEvents();
    QTRY_COMPARE(m_notifier->texts(), texts);
    QVERIFY(clicked.count() >= 1);
    // The drawing frame has to go whether or not a window was opened.
    QVERIFY(s->rubberBand()->isHidden());
    // The new window takes the whole grid cell and not the drawn rectangle: a drag from (250, 10)
    // to (300, 60) fills the second cell, (960, 0, 960, 540). In the last row the window is the
    // one opened beforehand in the first cell.
    if (!windows.isEmpty())
        QCOMPARE(s->windows().last().window->m_virRect, s->cells().at(windows.size() == 1 && from.x() > 240 ? 1 : 0));
}

// Sends drops both as real drag data and through dropSourceAt(). A drop on free space opens a
// window over the grid cell there, a drop on a window replaces its source and keeps the window's
// id.
void TstPreLayoutMatrixScreen::drops()
{
    QVERIFY(storeSources({{"a"}, {"b"}}));
    auto s = screen(1);
    std::unique_ptr<QMimeData> a(dragOf("a"));
    std::unique_ptr<QMimeData> b(dragOf("b"));
    std::unique_ptr<QMimeData> unknown(dragOf("nope"));
    // (50, 50) is (200, 200) on the output and so lies in the first cell.
    QCOMPARE(simulateDrop(s.get(), QPoint(50, 50), a.get()), Qt::MoveAction);
    QCOMPARE(ids(*s), QStringList{"0:a"});
    QCOMPARE(s->windows().first().window->m_virRect, QRect(0, 0, 960, 540));
    // Onto the window: its source is replaced, the same source changes nothing.
    simulateDrop(s.get(), QPoint(60, 60), b.get());
    simulateDrop(s.get(), QPoint(60, 60), b.get());
    QCOMPARE(ids(*s), QStringList{"0:b"});
    // The drag data is valid, but no loaded source has this id, so nothing opens.
    simulateDrop(s.get(), QPoint(300, 200), unknown.get());
    QCOMPARE(ids(*s), QStringList{"0:b"});
    // A drop carrying something else than an item-model drag is ignored.
    QMimeData text;
    text.setText(QStringLiteral("a"));
    simulateDrop(s.get(), QPoint(300, 200), &text);
    QCOMPARE(ids(*s), QStringList{"0:b"});

    // Relayed by the page: the picked source, at the global cursor.
    s->dropSourceAt(s->geometry(), nullptr, 0, s->mapToGlobal(QPoint(300, 200)));
    QCOMPARE(ids(*s), QStringList{"0:b"});
    pick("a");
    s->dropSourceAt(s->geometry(), nullptr, 0, s->mapToGlobal(QPoint(300, 200)));
    QCOMPARE(ids(*s), (QStringList{"0:b", "1:a"}));
    // (300, 200) is (1200, 800) on the output, which lies in the bottom right cell.
    QCOMPARE(s->window(1)->m_virRect, QRect(960, 540, 960, 540));
    s->dropSourceAt(s->geometry(), nullptr, 0, s->mapToGlobal(QPoint(60, 60)));
    QCOMPARE(ids(*s), (QStringList{"0:a", "1:a"}));
    QCoreApplication::processEvents();
    // None of the ignored drops above may bother the operator with a message.
    QCOMPARE(m_notifier->boxes.size(), 0);
}

void TstPreLayoutMatrixScreen::loadingKeepsLayoutsOfUnknownSources()
{
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name, width, height, fps, sub_width, sub_height) VALUES "
                       "('shown', 'Shown', 640, 360, 30, 320, 180), ('hidden', 'Hidden', 640, 360, 30, 320, 180);"
                       "INSERT INTO dp_matrix_layout_window (id, wall_id, ip, left, top, width, height, level, "
                       "source_id, stream_type) VALUES (0, 4, '10.0.0.2', 0, 0, 960, 540, 0, 'shown', 1), "
                       "(1, 4, '10.0.0.2', 960, 0, 960, 540, 1, 'hidden', 1), "
                       "(2, 4, '10.0.0.2', 0, 540, 960, 540, 2, 'gone', 0), "
                       "(2, 4, '10.0.0.3', 0, 540, 960, 540, 2, 'gone', 0);"
                       "INSERT INTO dp_matrix_layout_audiostate (wall_id, ip, win_id, status, source_id) VALUES "
                       "(4, '10.0.0.2', 0, 1, 'shown')"));
    const QByteArray kept("SELECT group_concat(ip || '/' || id) FROM dp_matrix_layout_window");
    // The user's list is not loaded yet: only the window of the source the
    // database no longer has goes.
    {
        auto s = screen(0);
        QVERIFY(s->windowsLoaded());
        // Nothing can be shown without a source list, although the loading itself is done.
        QVERIFY(s->windows().isEmpty());
        QCOMPARE(m_db->value(kept), QString("10.0.0.2/0,10.0.0.2/1,10.0.0.3/2"));
    }
    // A source stored after the list was read is not shown but kept.
    QVERIFY(m_db->exec("DELETE FROM dp_source WHERE id = 'hidden'"));
    DevsMantain::getInstance()->loadEncoderList(0);
    // Deleting, reloading and inserting in this order leaves "hidden" in the database but not in
    // the loaded list.
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, name) VALUES ('hidden', 'Hidden')"));
    auto s = screen(0);
    QCOMPARE(ids(*s), QStringList{"0:shown"});
    // The stream type comes from the stored layout row, which says 1.
    QCOMPARE(s->window(0)->sourceInfo().stream_type, 1);
    QCOMPARE(s->window(0)->m_virRect, QRect(0, 0, 960, 540));
    // 960 x 540 output pixels divided by 4 are 240 x 135 widget pixels.
    QCOMPARE(s->window(0)->geometry(), QRect(0, 0, 240, 135));
    QVERIFY(s->window(0)->audioOn());
    QCOMPARE(s->m_audioState.win_id, 0);
    // Only the shown window counts, with its sub stream. The kept row of the hidden source uses no
    // capacity.
    QCOMPARE(s->capacityUsed(), 320LL * 180 * 30);
    QCOMPARE(m_db->value(kept), QString("10.0.0.2/0,10.0.0.2/1,10.0.0.3/2"));
}

// Sets a window's geometry and emits windowRectChange, after which the cell either takes over and
// stores the new rectangle or puts the old one back.
void TstPreLayoutMatrixScreen::moveAndResize()
{
    QVERIFY(storeSources({{"a"}}));
    auto s = screen(1);
    QVERIFY(s->openWindow(picked("a"), QRect(0, 0, 960, 540), nullptr, 0));
    QVERIFY(s->openWindow(picked("a"), QRect(960, 0, 960, 540), nullptr, 0));
    MatrixUnitWindow *w = s->window(0);
    // Down by 135 widget pixels, one pixel narrower.
    w->setGeometry(0, 135, 239, 135);
    emit w->windowRectChange();
    // Times 4, the widget's y of 135 becomes 540 and its width of 239 becomes 956.
    QCOMPARE(w->m_virRect, QRect(0, 540, 956, 540));
    QCOMPARE(w->geometry(), QRect(0, 135, 239, 135));
    QCOMPARE(m_db->value("SELECT left || ',' || top || ',' || width || ',' || height FROM dp_matrix_layout_window "
                         "WHERE id = 0"),
             QString("0,540,956,540"));
    // Onto the other window: undone, and the operator is told.
    w->setGeometry(200, 0, 239, 135);
    emit w->windowRectChange();
    QCOMPARE(w->geometry(), QRect(0, 135, 239, 135));
    QCOMPARE(w->m_virRect, QRect(0, 540, 956, 540));
    QTRY_COMPARE(m_notifier->texts(), QStringList{"禁止叠加"});
    // Past the output's edge: undone.
    w->setGeometry(300, 200, 239, 135);
    emit w->windowRectChange();
    QCOMPARE(w->m_virRect, QRect(0, 540, 956, 540));
    QCOMPARE(m_db->value("SELECT left || ',' || top FROM dp_matrix_layout_window WHERE id = 0"), QString("0,540"));
}

void TstPreLayoutMatrixScreen::closeAndAudio_data()
{
    QTest::addColumn<int>("audioMode");
    QTest::addColumn<QList<QStringList>>("afterClose");
    // In mode 0 closing the heard window resets the audio row to window -1. In mode 1 the row
    // stays as set, even though its window is closed.
    QTest::newRow("audio follows windows") << 0 << QList<QStringList>{{"-1", "0", ""}};
    QTest::newRow("audio set apart") << 1 << QList<QStringList>{{"0", "1", "a"}};
}

// Both modes reach the same audio row by different ways: in mode 0 opening the window is enough,
// in mode 1 the audio has to be switched on for the selected window.
void TstPreLayoutMatrixScreen::closeAndAudio()
{
    QFETCH(int, audioMode);
    QFETCH(QList<QStringList>, afterClose);
    QVERIFY(storeSources({{"a"}, {"b"}}));
    auto s = screen(audioMode);
    QVERIFY(s->openWindow(picked("a"), s->cells().at(0), nullptr, 0));
    if (audioMode != 0) {
        QVERIFY(m_db->rows(kAudio).isEmpty());
        // Audio on takes the selected window.
        s->window(0)->setSelected(true);
        s->onAudioChange(0, 1);
    }
    QCOMPARE(m_db->rows(kAudio), (QList<QStringList>{{"0", "1", "a"}}));
    QVERIFY(s->openWindow(picked("b"), s->cells().at(1), nullptr, 0));
    const qint64 used = s->capacityUsed();
    // Kind 1 sets the volume and kind 2 the mute flag, kind 0 above switched the audio on. Each
    // change is stored at once.
    s->onAudioChange(1, 35);
    s->onAudioChange(2, 1);
    QCOMPARE(m_db->value("SELECT volume || ' ' || mute FROM dp_matrix_layout_audiostate"), QString("35 1"));
    if (audioMode == 0) {
        // Window 1 is heard now; close it.
        QCOMPARE(s->m_audioState.win_id, 1);
        emit s->window(1)->signalClose();
        QCOMPARE(ids(*s), QStringList{"0:a"});
    } else {
        emit s->window(0)->signalClose();
        QCOMPARE(ids(*s), QStringList{"1:b"});
    }
    QCOMPARE(m_db->rows(kAudio), afterClose);
    // Two subs used 2 x 160 x 90 x 30 = 864,000. The remaining window has to stay on its sub
    // stream for this to hold, as its main stream alone would cost 1,728,000.
    QVERIFY(s->capacityUsed() < used);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_layout_window"), QString("1"));
    s->cleanScreen();
    QVERIFY(s->windows().isEmpty());
    QCOMPARE(s->capacityUsed(), 0);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_layout_window"), QString("0"));
    s->onAudioModeChange(audioMode == 0 ? 1 : 0);
    QCOMPARE(s->m_audioMode, audioMode == 0 ? 1 : 0);
}

void TstPreLayoutMatrixScreen::painting()
{
    auto s = screen(1);
    QCOMPARE(s->labelText(), QStringLiteral("Hall-10.0.0.2"));
    // The bottom and right edge of each cell.
    QCOMPARE(s->gridLines().size(), 8);
    s->setCurrent(true);
    QImage shot = s->grab().toImage();
    // The pixel lies on the left edge, where the frame of the current cell is drawn in green;
    // without the frame it is black again.
    QCOMPARE(QColor(shot.pixel(0, 100)), QColor("#00FF00"));
    s->setCurrent(false);
    shot = s->grab().toImage();
    QCOMPARE(QColor(shot.pixel(0, 100)), QColor("#000000"));
    // The state icon at (5, 5).
    QVERIFY(shot.pixel(20, 20) != shot.pixel(100, 60));
    s->setOnline(1);
    QCOMPARE(s->online(), 1);
    PreLayoutMatrixScreen unnamed(kMatrix, kOutput, QString(), 0);
    // Without a name the label is the address alone, with no dash in front.
    QCOMPARE(unnamed.labelText(), kOutput);
}

// Painting, mouse events and drops need the full application object that this macro creates.
QTEST_MAIN(TstPreLayoutMatrixScreen)
#include "tst_prelayoutmatrixscreen.moc"
