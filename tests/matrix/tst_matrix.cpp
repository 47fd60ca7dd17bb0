/*
 * Runs a Matrix page against fake outputs and a fake peer node on loopback addresses, and checks
 * what it shows, stores and sends. The sockets are opened once for all tests, while each test gets
 * its own database, notifier and a stored matrix 4. A test first adds outputs, sources and scenes
 * and then usually builds the page with matrix(), which throws away the traffic of starting up.
 * After that, sent() returns what one output received and mirrored() what the peer received since
 * the last call. Time comes from m_now, so limits of some hundred milliseconds are tested without
 * waiting.
 */
#include <QtTest>

#include <QGridLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QUdpSocket>

#include <cstring>
#include <map>
#include <memory>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/matrixgridtable.h"
#include "db/matrixhidewindowtable.h"
#include "db/matrixwindowtable.h"
#include "db/recordfield.h"
#include "matrix/matrix.h"
#include "matrix/matrixscreen.h"
#include "matrix/matrixunitwindow.h"
#include "net/devsmantain.h"
#include "net/thirddatamanager.h"
#include "scenes/pollmanager.h"
#include "scenes/sourcepollmanager.h"
#include "sync/synctcpjsondataprocmanager.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/fakemanagementnode.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "walleditor/screenbuttonlistframe.h"
#include "walleditor/shownumbutton.h"
#include "wallnodes/nodecommandsender.h"

using SQLiteDB::setField;

namespace {

// Must stay clear of the outputs' addresses, which begin at 127.0.0.11.
const QString kPeer = QStringLiteral("127.0.0.3");
// The datagram texts in sceneCallsFromElsewhere() spell this number out, so they have to change
// with it.
constexpr int kMatrix = 4;
// Number of fake devices opened. An output index beyond it has no device, and sent() would throw
// at the map lookup.
constexpr int kMaxOutputs = 6;

QString outputIp(int k)
{
    return QStringLiteral("127.0.0.%1").arg(11 + k);
}

SyncTcpJsonDataProcManager *peers()
{
    return SyncTcpJsonDataProcManager::getInstance();
}

// QJsonObject keeps its keys sorted, so the text does not depend on the order of insertion and can
// be compared byte by byte.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Reduces messages to their command names, for checks on which commands came and in what order.
QStringList cmds(const QList<QJsonObject> &list)
{
    QStringList out;
    for (const QJsonObject &o : list)
        out << o.value("cmd").toString();
    return out;
}

} // namespace

// The fake devices and the peer belong to the whole run, the database and notifier to one test.
// Anything a test leaves in the application's singletons has to be undone in init() or cleanup().
class TstMatrix : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void paging_data();
    void paging();
    void reportsOfTheCurrentCell();
    void division();
    void splitLayouts();
    void emptyMatrix();
    void onlineMarksAndDrops();
    void cellsBuiltLaterStartFromKnownStates();
    void guard();
    void callScene();
    void sceneCallsFromElsewhere();
    void saveAndDeleteScene();
    void synchronise();
    void synchroniseWithoutOutputsOrWithAFailedRead();
    void cleanAll();
    void hideAndShow();
    void hiddenBeforeARestart();
    void openAll();
    // A picture of a page for a person to look at (TRIVANE_GRAB_DIR, with
    // TRIVANE_GRAB_QM naming a translation to show it in).
    void look();

private:
    void addOutputs(int count, int width = 1920, int height = 1080);
    std::unique_ptr<Matrix> matrix(int rows, int cols, bool show = true);
    void addSource(const QByteArray &id, int type = 5);
    void addSceneWindow(int scene, int output, int winId, const QByteArray &source, int level = 0);
    // What output k got since the last call, in order.
    QList<QJsonObject> sent(int k);
    QList<QJsonObject> mirrored();
    void drainAll();

    std::unique_ptr<TestDatabase> m_db;
    // Indexed like outputIp(), so entry k receives what is sent to output k.
    std::map<int, std::unique_ptr<FakeJsonDevice>> m_outputs;
    std::unique_ptr<FakeManagementNode> m_node;
    std::unique_ptr<RecordingNotifier> m_notifier;
    // How many of the peer's commands mirrored() has already handed out. It is not reset between
    // tests, because the node and its record live for the whole run.
    int m_peerSeen = 0;
    // Index of the next output to add, which lets a test call addOutputs() more than once without
    // repeating an address.
    int m_outputCount = 0;
    // The page's clock in milliseconds. It moves only when a test adds to it.
    qint64 m_now = 1000000;
};

void TstMatrix::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    m_node.reset(new FakeManagementNode);
    // The node has to listen before the peers start work, as the next steps wait for their
    // connection to it.
    QVERIFY(m_node->listen(QHostAddress(kPeer)));
    peers()->addHost(kPeer);
    peers()->startWork(0);
    // Without this wait the first mirrored() could send its marker before a connection exists.
    QTRY_COMPARE_WITH_TIMEOUT(m_node->connectionCount(), 1, 5000);
    for (int k = 0; k < kMaxOutputs; ++k) {
        // The outputs take their commands on this port. All devices are opened here, so a datagram
        // to an output that a test did not add is received as well.
        m_outputs[k].reset(new FakeJsonDevice(QHostAddress(outputIp(k)), 6004));
        QVERIFY(m_outputs[k]->start());
    }
}

void TstMatrix::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // Puts the user's data below the test database's own directory, apart from the real home
    // directory.
    GlobalData::getInstance()->m_userDataDir = m_db->dir().filePath(QStringLiteral("home/Documents/Trivane"));
    QDir().mkpath(GlobalData::getInstance()->m_userDataDir);
    GlobalData::getInstance()->m_localCommIp.clear();
    // These settings live in a singleton and would carry over from one test to the next;
    // openAll(), for one, changes both the source mode and the selected source.
    UIData *ui = UIData::getInstance();
    ui->m_windowPreviewVal = 0;
    ui->m_vlanMode = 0;
    ui->m_sourceMode = 0;
    ui->m_streamIp = QStringLiteral("10.0.0.99");
    // An all-zero source means that nothing is selected, which the first request in openAll()
    // depends on.
    std::memset(&ui->m_selectedSource, 0, sizeof ui->m_selectedSource);
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    m_outputCount = 0;
    // Every test starts at the same instant, whatever the one before added.
    m_now = 1000000;
    // Rows and columns are only initial values, which matrix() overwrites. Protocol 1 is what
    // later commands are compared with.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix (id, name, sort, place_id, row, col, audio_mode, protocol) VALUES "
                       "(?1, 'M', 0, 1, 2, 2, 0, 1)",
                       {kMatrix}));
    // Removes what an earlier test may still have had under way, so the first sent() of this one
    // starts empty.
    drainAll();
}

void TstMatrix::cleanup()
{
    // Objects given to deleteLater() are destroyed now, while the database and notifier they may
    // use still exist. Anything they send is drained next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drainAll();
    DevsMantain::getInstance()->clearEncoderList();
    m_notifier.reset();
    m_db.reset();
}

void TstMatrix::cleanupTestCase()
{
    // The peers let go of the node before it is destroyed, so that they do not lose a connection
    // they still want.
    peers()->removeHostsExcept({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_outputs.clear();
    m_node.reset();
}

// Asks all devices and not only those a test has added, then the peer. The results are thrown away
// on purpose.
void TstMatrix::drainAll()
{
    for (int k = 0; k < kMaxOutputs; ++k)
        sent(k);
    mirrored();
}

// Stores each output in three tables: its place in the matrix, the device itself and its audio
// state. A failed check leaves this helper only, and the calling test goes on.
void TstMatrix::addOutputs(int count, int width, int height)
{
    for (int i = 0; i < count; ++i) {
        // The index also serves as sort value, so outputs appear on the pages in the order they
        // were added.
        const int k = m_outputCount++;
        QVERIFY(m_db->exec("INSERT INTO dp_matrix_outputs (wall_id, ip, channel, sort, protocol) VALUES (?1, ?2, 0, "
                           "?3, 1)",
                           {kMatrix, outputIp(k), k}));
        // Output 1 gets an empty name, which lets division() check that its address is shown
        // instead.
        QVERIFY(m_db->exec("INSERT INTO dp_output_id (ip, name, id, dev_type, dev_model, width, height, state, hz) "
                           "VALUES (?1, ?2, ?3, 2, 53, ?4, ?5, 1, 60)",
                           {outputIp(k), k == 1 ? QString() : QStringLiteral("Out%1").arg(k), 100 + k, width, height}));
        // Window -1 stands for no window; 100 is the volume later found in the command that opens
        // audio.
        QVERIFY(m_db->exec("INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id, volume) VALUES (?1, ?2, -1, 100)",
                           {kMatrix, outputIp(k)}));
    }
}

// Stores the size, reads the matrix back and builds the page from what was read. With show set to
// false the page is never laid out or restored, which is enough for tests about pages, sizes and
// the store.
std::unique_ptr<Matrix> TstMatrix::matrix(int rows, int cols, bool show)
{
    // The check macros contain a plain return, which a function returning a value cannot hold. The
    // lambda takes that return, so a failed check is recorded and building goes on.
    [&] { QVERIFY(m_db->exec("UPDATE dp_matrix SET row = ?1, col = ?2", {rows, cols})); }();
    SQLiteDB::MatrixInfo info{};
    [&] { QCOMPARE(SQLiteDB::MatrixTable().getOne(kMatrix, &info), 0); }();
    auto m = std::make_unique<Matrix>();
    // Set before the matrix is loaded, so the page never reads the real time. The lambda looks at
    // m_now on each call.
    m->setClock([this] { return m_now; });
    m->setMatrixInfo(info);
    if (show) {
        m->resize(800, 600);
        m->show();
        QCoreApplication::processEvents();
        [&] {
            // Restoring ends some time after the page is shown. For a matrix without outputs there
            // are no cells, and the condition holds at once.
            QTRY_VERIFY(std::all_of(m->screens().cbegin(), m->screens().cend(),
                                    [](MatrixScreen *s) { return s->isRestored(); }));
        }();
    }
    // Drops what building and restoring sent; a test's next sent() then holds its own step alone.
    drainAll();
    return m;
}

void TstMatrix::addSource(const QByteArray &id, int type)
{
    QVERIFY(m_db->exec("INSERT INTO dp_source (id, dev_id, name, type, ip, media_url, sub_media_url, width, height, "
                       "sub_width, sub_height, fps, m_multicast_ip) VALUES (?1, 3, ?2, ?3, '127.0.0.40', ?4, ?5, 320, "
                       "180, 160, 90, 30, '239.9.9.9')",
                       {id, "name " + id, type, "rtsp://127.0.0.40/" + id, "rtsp://127.0.0.40/" + id + "/sub"}));
    // The application works from a list in memory, so a new row has to be loaded before
    // userSources() can return it.
    DevsMantain::getInstance()->loadEncoderList(0);
}

// Stores protocol 7, which differs from the matrix's 1, so a test can tell which of the two a
// command took. The source need not exist in dp_source.
void TstMatrix::addSceneWindow(int scene, int output, int winId, const QByteArray &source, int level)
{
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_scene_window (id, wall_id, scene_id, ip, left, top, width, height, "
                       "input_id, level, user_id, source_id, source_type, media_url, sub_media_url, stream_type, "
                       "has_audio, protocol, b_server, server_ip) VALUES (?1, ?2, ?3, ?4, 0, 0, 960, 540, 3, ?5, 0, "
                       "?6, 5, ?7, '', 0, 0, 7, 0, '')",
                       {winId, kMatrix, scene, outputIp(output), level, source, "rtsp://127.0.0.40/" + source}));
}

// Sends a numbered marker to the same device and waits until it is the last datagram received.
// What was sent earlier has then arrived, so an empty result means that nothing was sent, and no
// fixed delay is needed.
QList<QJsonObject> TstMatrix::sent(int k)
{
    static int markers = 0;
    // A new number for each call keeps a marker from an earlier call from ending the wait too
    // soon.
    const int n = ++markers;
    FakeJsonDevice *device = m_outputs.at(k).get();
    ::sendUdpJsonMessage(outputIp(k), QJsonObject{{"cmd", "marker"}, {"n", n}});
    [&] {
        // The count is tested first because last() must not be called on an empty list.
        QTRY_VERIFY(device->count() > 0 && device->received().last().command() == "marker"
                    && device->received().last().object().value("n").toInt() == n);
    }();
    QList<QJsonObject> out;
    for (const FakeJsonDevice::Datagram &d : device->received()) {
        if (d.command() != "marker")
            out << d.object();
    }
    // Forgetting what was returned makes the next call begin with newer datagrams only.
    device->clear();
    return out;
}

// Works like sent() but over the peer connection. The node keeps its whole record, so m_peerSeen
// marks where the new part starts.
QList<QJsonObject> TstMatrix::mirrored()
{
    static int markers = 0;
    const int n = ++markers;
    QJsonObject marker{{"cmd", "peermarker"}, {"n", n}};
    // The marker takes the same way as the mirrored commands and so arrives behind those already
    // sent.
    peers()->sendWallCmd(marker, 0, 1, QString());
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(!m_node->commands(0).isEmpty()
                                     && m_node->commands(0).last().value("cmd").toString() == "peermarker"
                                     && m_node->commands(0).last().value("n").toInt() == n,
                                 5000);
    }();
    QList<QJsonObject> out;
    const QList<QJsonObject> all = m_node->commands(0);
    for (int i = m_peerSeen; i < all.size(); ++i) {
        if (all.at(i).value("cmd").toString() != "peermarker")
            out << all.at(i);
    }
    // Markers are counted too, since the index refers to the complete record and not to the
    // filtered result.
    m_peerSeen = all.size();
    return out;
}

// --- pages --------------------------------------------------------------------------

void TstMatrix::paging_data()
{
    QTest::addColumn<int>("outputs");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QList<int>>("pages"); // first output of each page reached by next
    // With four cells a page, outputs 0 to 3 fill the first page and output 4 stands alone on the
    // second.
    QTest::newRow("2x2, 5 outputs") << 5 << 2 << 2 << QList<int>{0, 4};
    QTest::newRow("2x2, 4 outputs") << 4 << 2 << 2 << QList<int>{0};
    // Zero rows and columns count as one each, so three outputs make three pages. Taken literally,
    // zero would leave a page without cells.
    QTest::newRow("stored 0 x 0: one output a page") << 3 << 0 << 0 << QList<int>{0, 1, 2};
}

void TstMatrix::paging()
{
    QFETCH(int, outputs);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QList<int>, pages);
    addOutputs(outputs);
    // Not shown, because which cells exist and where they sit in the grid is known without a
    // layout.
    auto m = matrix(rows, cols, false);
    // The same lower bound of one that the page is expected to apply.
    const int per = qMax(rows, 1) * qMax(cols, 1);
    const auto shown = [&] {
        QStringList ips;
        for (MatrixScreen *s : m->screens())
            ips << s->m_ip;
        return ips;
    };
    // The end is cut at the number of outputs: for five outputs and a first index of 4, only
    // output 4 is expected, not 4 to 7.
    const auto expected = [&](int first) {
        QStringList ips;
        for (int k = first; k < qMin(first + per, outputs); ++k)
            ips << outputIp(k);
        return ips;
    };
    QCOMPARE(shown(), expected(0));
    // Row by row: output 1 of a 2 x 2 page is at (0, 1).
    if (per == 4)
        QCOMPARE(m->gridLayout()->itemAtPosition(0, 1)->layout()->itemAt(0)->widget(), m->screens().at(1));
    for (int p = 1; p < pages.size(); ++p) {
        // The page listens to its own signal. The values are wall type 0, the matrix's ID and the
        // direction, where 1 is next and 0 is previous.
        emit m->signalSetMatrixNext(0, kMatrix, 1);
        QCOMPARE(m->currentPage(), p);
        QCOMPARE(shown(), expected(pages.at(p)));
        // The new page's first cell must take position (0, 0), which shows that the earlier cells
        // have left the grid.
        QCOMPARE(m->gridLayout()->itemAtPosition(0, 0)->layout()->itemAt(0)->widget(), m->screens().first());
    }
    // At the last page next does nothing, and the cells stay.
    const QVector<MatrixScreen *> last = m->screens();
    emit m->signalSetMatrixNext(0, kMatrix, 1);
    QCOMPARE(m->currentPage(), pages.size() - 1);
    QCOMPARE(m->screens(), last);
    // Another wall's request is not for this page.
    emit m->signalSetMatrixNext(1, kMatrix, 0);
    emit m->signalSetMatrixNext(0, kMatrix + 1, 0);
    QCOMPARE(m->currentPage(), pages.size() - 1);
    // Walks back from the last page but one to page 0; with a single page the loop does not run.
    for (int p = pages.size() - 2; p >= 0; --p) {
        emit m->signalSetMatrixNext(0, kMatrix, 0);
        QCOMPARE(m->currentPage(), p);
    }
    QCOMPARE(shown(), expected(0));
    const QVector<MatrixScreen *> first = m->screens();
    emit m->signalSetMatrixNext(0, kMatrix, 0);
    QCOMPARE(m->currentPage(), 0);
    // The same rule at the front: previous on page 0 neither moves nor rebuilds.
    QCOMPARE(m->screens(), first);
    // The page-turn row itself is never shown.
    QVERIFY(m->prevButton()->isHidden());
    QVERIFY(m->nextButton()->isHidden());
}

void TstMatrix::reportsOfTheCurrentCell()
{
    // This test builds its page by hand, since the listeners have to be connected before
    // setMatrixInfo() announces the first cell.
    addOutputs(5);
    // Values other than zero are stored, so that a report of 1 must have been read from this
    // output.
    QVERIFY(m_db->exec("UPDATE dp_matrix_outputs SET kvm_mode = 1, audio_mode = 1 WHERE ip = ?1", {outputIp(0)}));
    QVERIFY(m_db->exec("UPDATE dp_matrix_audiostate SET status = 1, win_id = -1, volume = 40 WHERE ip = ?1",
                       {outputIp(0)}));
    QVERIFY(m_db->exec("UPDATE dp_matrix SET row = 2, col = 2"));
    SQLiteDB::MatrixInfo info{};
    QCOMPARE(SQLiteDB::MatrixTable().getOne(kMatrix, &info), 0);
    Matrix m;
    QStringList order;
    // Keeps the full values of the audio reports, while order records just that one came and when.
    QList<QList<QVariant>> audio;
    connect(&m, &WallWidget::signalGetAudioModeData, [&](int t, int id, int mode) {
        order << QStringLiteral("mode %1 %2 %3").arg(t).arg(id).arg(mode);
    });
    connect(&m, &WallWidget::signalGetOpenWindowKvmModeData, [&](int t, int id, int mode) {
        order << QStringLiteral("kvm %1 %2 %3").arg(t).arg(id).arg(mode);
    });
    connect(&m, &WallWidget::signalGetCurrentNode,
            [&](QString ip, int model) { order << QStringLiteral("node %1 %2").arg(ip).arg(model); });
    connect(&m, &WallWidget::signalGetAudioData, [&](int t, int id, int on, int mute, int vol, QString url) {
        order << QStringLiteral("audio");
        audio << QList<QVariant>{t, id, on, mute, vol, url};
    });
    m.setMatrixInfo(info);
    m.resize(800, 600);
    m.show();
    QTRY_VERIFY(m.screens().first()->isRestored());
    // The first resize announces the cell's audio once more.
    QCOMPARE(order.mid(0, 4), (QStringList{"mode 0 4 1", "kvm 0 4 1", "node " + outputIp(0) + " 53", "audio"}));
    QCOMPARE(order.mid(4), QStringList{"audio"});
    // status 1 without a window: off.
    QCOMPARE(audio.last(), (QList<QVariant>{0, kMatrix, 0, 0, 40, QString()}));
    QCOMPARE(m.currentScreen(), m.screens().first());
    QVERIFY(m.screens().first()->isCurrent());
    QCOMPARE(m.getCurrentNodeIp(), outputIp(0));
    QCOMPARE(m.getCurrentKvmMode(), 1);
    QCOMPARE(m.m_audioMode, 1);

    // Clicking the current cell again reports nothing.
    order.clear();
    emit m.screens().first()->signalClicked();
    QVERIFY(order.isEmpty());
    // Another cell becomes current; the first loses its flag.
    emit m.screens().at(2)->signalClicked();
    // A newly chosen cell gives the same four reports as the first one did.
    QCOMPARE(order.size(), 4);
    QVERIFY(!m.screens().first()->isCurrent());
    QVERIFY(m.screens().at(2)->isCurrent());
    // A report of a cell that is not current is ignored.
    order.clear();
    // The cell of output 0 is no longer current, so its audio must not replace what is shown for
    // output 2.
    emit m.screens().first()->signalMatrixAudioChange(1);
    QVERIFY(order.isEmpty());
    emit m.screens().at(2)->signalMatrixAudioChange(1);
    QCOMPARE(order, QStringList{"audio"});

    // Open audio reports on with status 1 whatever the window.
    emit m.screens().first()->signalClicked();
    // Choosing the cell may have sent commands; they are dropped together with the old reports
    // before the request is made.
    drainAll();
    audio.clear();
    emit m.signalOpenAudio(0, kMatrix);
    QVERIFY(!audio.isEmpty());
    // The expected value is taken from the cell's own state after the request, so the report has
    // to agree with the cell.
    QCOMPARE(audio.last().at(2).toInt(), m.screens().first()->audioState().status == 1 ? 1 : 0);

    // After a turn nothing is current and audio requests do nothing.
    emit m.signalSetMatrixNext(0, kMatrix, 1);
    QCOMPARE(m.currentScreen(), nullptr);
    QCOMPARE(m.getCurrentNodeIp(), QString());
    // -1 has to mean "none", because 0 is a valid window ID.
    QCOMPARE(m.getSelectedWindowId(), -1);
    drainAll();
    order.clear();
    emit m.signalOpenAudio(0, kMatrix);
    emit m.signalAudioChange(0, kMatrix, 1, 30);
    QVERIFY(order.isEmpty());
    // All five outputs are asked, including those turned away, so a command sent to the previously
    // current one would be noticed.
    for (int k = 0; k < 5; ++k)
        QVERIFY(sent(k).isEmpty());
    QVERIFY(mirrored().isEmpty());
}

void TstMatrix::division()
{
    // Six outputs at 2 x 2 give pages 0 to 3 and 4 to 5, so the first cell of the second page is
    // output 4.
    addOutputs(6);
    auto m = matrix(2, 2, false);
    emit m->signalSetMatrixNext(0, kMatrix, 1);
    emit m->screens().at(0)->signalClicked();
    QCOMPARE(m->getCurrentNodeIp(), outputIp(4));

    emit m->signalSetMatrixDiv(0, kMatrix, 1, 3);
    // The page is chosen so that the current output stays in view: with three cells a page, output
    // 4 falls on page 4 / 3 = 1, which holds outputs 3 to 5.
    QCOMPARE(m->currentPage(), 1);
    QCOMPARE(m->screens().size(), 3);
    QCOMPARE(m->screens().at(0)->m_ip, outputIp(3));
    QCOMPARE(m->screens().at(2)->m_ip, outputIp(5));
    // The output stays in view, but the selection does not outlast the rebuilding of the cells.
    QCOMPARE(m->currentScreen(), nullptr);
    // The new size is stored, so the matrix opens with it next time.
    QCOMPARE(m_db->rows("SELECT row, col FROM dp_matrix"), (QList<QStringList>{{"1", "3"}}));
    QCOMPARE(m->gridLayout()->rowStretch(0), 3);
    // Row 1 existed in the 2 x 2 grid. If it kept its stretch, it would go on taking height
    // although no cell is in it.
    QCOMPARE(m->gridLayout()->rowStretch(1), 0);
    QCOMPARE(m->gridLayout()->columnStretch(2), 1);

    // Rows or columns below 1 do nothing.
    const QVector<MatrixScreen *> before = m->screens();
    emit m->signalSetMatrixDiv(0, kMatrix, 0, 3);
    emit m->signalSetMatrixDiv(0, kMatrix, 3, -1);
    emit m->signalSetMatrixDiv(1, kMatrix, 2, 2);
    // Equal pointers prove that a refused request does not even rebuild the page.
    QCOMPARE(m->screens(), before);
    QCOMPARE(m_db->rows("SELECT row, col FROM dp_matrix"), (QList<QStringList>{{"1", "3"}}));
    QCOMPARE(m->matrixInfo().col, 3);

    // Without a current cell the first page is shown; names below the cells.
    emit m->signalSetMatrixDiv(0, kMatrix, 2, 1);
    QCOMPARE(m->currentPage(), 0);
    QCOMPARE(m->nameLabels().at(0)->text(), QString("Out0"));
    // Output 1 was stored without a name, so its label falls back to the address.
    QCOMPARE(m->nameLabels().at(1)->text(), outputIp(1));
}

void TstMatrix::splitLayouts()
{
    // The two outputs differ in size, which makes it visible that layouts are scaled to each
    // output.
    addOutputs(1, 3840, 2160);
    addOutputs(1, 1920, 1080);
    // Stored without a reference size, as grid_tw and grid_th are set to 0 below. The rectangle
    // then counts as drawn on 1920 x 1080 and is doubled for the 3840 x 2160 output: 960 x 540
    // becomes 1920 x 1080.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_outputs_grid (wall_id, ip, channel, left, top, width, height) VALUES "
                       "(?1, ?2, 0, 0, 0, 960, 540)",
                       {kMatrix, outputIp(0)}));
    QVERIFY(m_db->exec("UPDATE dp_matrix_outputs SET grid_standard = 0, grid_mode = 1, grid_tw = 0, grid_th = 0"));
    auto m = matrix(1, 2, false);
    QCOMPARE(m->screens().at(0)->m_customCells, QVector<QRect>{QRect(0, 0, 1920, 1080)});

    emit m->screens().at(1)->signalClicked();
    GridSettingData g{};
    g.grid_standard = 0;
    g.grid_mode = 1;
    g.grid_row = 2;
    g.grid_col = 2;
    // The rectangles below are measured on this size, not on that of the output they go to.
    g.grid_tw = 3840;
    g.grid_th = 2160;
    QVector<QRect> rects{QRect(0, 0, 1920, 1080), QRect(1920, 1080, 1920, 1080)};
    QVector<MarkInfo> marks;
    // With this wall type the request stores nothing; the same settings are sent again with type 1
    // and are then taken.
    g.wall_type = 2;
    emit m->signalSetWallGrid(0, kMatrix, g, rects, marks);
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_outputs_grid WHERE ip = '" + outputIp(1).toLatin1() + "'"),
             QString("0"));
    g.wall_type = 1;
    emit m->signalSetWallGrid(0, kMatrix, g, rects, marks);
    MatrixScreen *cell = m->screens().at(1);
    // Drawn on 3840 x 2160 and shown on a 1920 x 1080 output, all values are halved: 1920 becomes
    // 960 and 1080 becomes 540.
    QCOMPARE(cell->m_customCells, (QVector<QRect>{QRect(0, 0, 960, 540), QRect(960, 540, 960, 540)}));
    QCOMPARE(cell->m_gridWidth, 3840);
    // The table keeps the rectangles unscaled together with their reference size, so scaling
    // happens each time a cell is built and rounding does not add up.
    QCOMPARE(m_db->rows("SELECT left, top, width, height FROM dp_matrix_outputs_grid WHERE ip = '"
                        + outputIp(1).toLatin1() + "' ORDER BY left"),
             (QList<QStringList>{{"0", "0", "1920", "1080"}, {"1920", "1080", "1920", "1080"}}));
    QCOMPARE(m_db->rows("SELECT grid_row, grid_col, grid_tw, grid_th FROM dp_matrix_outputs WHERE ip = '"
                        + outputIp(1).toLatin1() + "'"),
             (QList<QStringList>{{"2", "2", "3840", "2160"}}));
    // A page turned away and back builds the cell from the stored layout.
    QCOMPARE(m->outputs().at(1).grid_tw, 3840);
    // One cell a page puts output 1 on the last page, so the following next cannot go beyond it.
    emit m->signalSetMatrixDiv(0, kMatrix, 1, 1);
    emit m->signalSetMatrixNext(0, kMatrix, 1);
    QCOMPARE(m->screens().first()->m_customCells,
             (QVector<QRect>{QRect(0, 0, 960, 540), QRect(960, 540, 960, 540)}));
    // Without a current cell nothing changes.
    emit m->signalSetWallGrid(0, kMatrix, g, rects, marks);
    // One rectangle of output 0 and two of output 1, the same rows as before this request.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_outputs_grid"), QString("3"));
}

void TstMatrix::emptyMatrix()
{
    auto m = matrix(2, 2);
    QVERIFY(m->screens().isEmpty());
    QCOMPARE(m->currentScreen(), nullptr);
    emit m->signalSetMatrixNext(0, kMatrix, 1);
    // Next has nowhere to go without outputs and must not count the page up.
    QCOMPARE(m->currentPage(), 0);
    // The page paints a notice when it has no outputs. The test looks for one pixel of pure red in
    // every second line and stops at the first.
    const QImage picture = m->grab().toImage();
    bool red = false;
    for (int y = 0; y < picture.height() && !red; y += 2)
        for (int x = 0; x < picture.width() && !red; ++x)
            red = picture.pixelColor(x, y) == QColor(255, 0, 0);
    QVERIFY(red);
}

void TstMatrix::cellsBuiltLaterStartFromKnownStates()
{
    // Three outputs of which only output 1 answers, so its neighbours show what a silent output
    // looks like.
    addOutputs(3);
    DevsMantain *poller = DevsMantain::getInstance();
    // The poller's steps are called by hand in the order of a real cycle: start, answers, finish.
    // No timer takes part.
    poller->loadOutputList();
    // One finished cycle in which output 1 answered: reported once, before
    // any matrix page was built.
    poller->onTimeOut();
    poller->onlineReturn(outputIp(1));
    poller->onFinish();
    {
        // The block destroys this page before the next cycle starts, so the second page cannot
        // take over anything from it.
        auto m = matrix(1, 3);
        QCOMPARE(m->screens().at(1)->m_online, 1);
        QCOMPARE(m->screens().at(0)->m_online, 0);
    }
    // A page built while the next cycle is under way: that cycle has no
    // answers yet, the last one's count.
    poller->onTimeOut();
    {
        auto m = matrix(1, 3);
        QCOMPARE(m->screens().at(1)->m_online, 1);
        QCOMPARE(m->screens().at(2)->m_online, 0);
    }
    // Ends the cycle that was left open and empties the list, because the poller is shared with
    // the tests that follow.
    poller->onlineReturn(outputIp(1));
    poller->onFinish();
    poller->clearOutputList();
}

void TstMatrix::onlineMarksAndDrops()
{
    addOutputs(3);
    addSource("abc");
    // A 2 x 2 split gives the cell four parts, and the drop below is aimed at the first of them.
    QVERIFY(m_db->exec("UPDATE dp_matrix_outputs SET grid_standard = 1, grid_mode = 1, grid_row = 2, grid_col = 2"));
    auto m = matrix(1, 2);
    // The struct is zeroed first, so the fields that are not set here hold no chance values.
    DevNetState on{};
    std::strcpy(on.ip, outputIp(1).toLatin1().constData());
    on.online = 1;
    // Output 2 is not on this page of two cells. Its report must be passed over without touching
    // another cell.
    DevNetState offPage{};
    std::strcpy(offPage.ip, outputIp(2).toLatin1().constData());
    offPage.online = 1;
    emit DevsMantain::getInstance()->updateDevsState({on, offPage});
    QCOMPARE(m->screens().at(1)->m_online, 1);
    QCOMPARE(m->screens().at(0)->m_online, 0);

    // A drop goes to the cell under the pointer.
    UIData::getInstance()->m_selectedSource = DevsMantain::getInstance()->userSources().first();
    MatrixScreen *target = m->screens().at(1);
    const QRect g = target->geometry();
    // A quarter of the way in lies well inside the first of the four parts, away from border and
    // dividing lines. It is a screen position, as a real pointer would give.
    const QPoint inside = m->mapToGlobal(g.topLeft() + QPoint(g.width() / 4, g.height() / 4));
    // Takes the place of the mouse pointer, so the test needs no real pointer movement.
    m->setCursorSource([inside] { return inside; });
    // A running plan owns the windows, so a drop is refused for as long as it lasts.
    m->m_planRunning = 1;
    emit m->signalDragSignalEnd(0, kMatrix, QRect(), nullptr, 0);
    QVERIFY(target->windows().isEmpty());
    m->m_planRunning = 0;
    // A drop meant for another matrix must be ignored even though the pointer is over this one.
    emit m->signalDragSignalEnd(0, kMatrix + 1, QRect(), nullptr, 0);
    QVERIFY(target->windows().isEmpty());
    emit m->signalDragSignalEnd(0, kMatrix, QRect(), nullptr, 0);
    QCOMPARE(target->windows().size(), 1);
    QVERIFY(m->screens().at(0)->windows().isEmpty());
    QCOMPARE(cmds(sent(1)).first(), QString("openwindow"));
    QVERIFY(sent(0).isEmpty());
    // On the border of a cell nothing is dropped.
    const QPoint border = m->mapToGlobal(target->geometry().topLeft());
    m->setCursorSource([border] { return border; });
    emit m->signalDragSignalEnd(0, kMatrix, QRect(), nullptr, 0);
    QCOMPARE(target->windows().size(), 1);

    // Background requests for another output than the current are ignored.
    emit target->signalClicked();
    // The request names output 0 while output 1 is current. The check below confirms that output 1
    // did not take the picture instead.
    emit m->signalSetBackground(0, kMatrix, outputIp(0), "a.png", "b.png");
    QCOMPARE(m_db->value("SELECT client_pic_path FROM dp_matrix_outputs WHERE ip = '" + outputIp(1).toLatin1() + "'"),
             QString(""));
    // The selected window's place and source.
    target->windows().first().window->setSelected(true);
    // The first window of an empty output gets ID 0.
    QCOMPARE(m->getSelectedWindowId(), 0);
    Matrix::SelectedWindowRect r;
    m->getSelectedWindowRect(&r);
    QCOMPARE(r.id, 0);
    QVERIFY(r.width > 0);
    SourceInfo s{};
    m->getSelectedSourceInfo(&s);
    // The source is traced back from the selected window to the stored ID.
    QCOMPARE(QByteArray(s.id), QByteArray("abc"));
}

// --- scenes -------------------------------------------------------------------------

void TstMatrix::guard()
{
    // The times below all count from the last accepted call. The checks sit right at the limits,
    // 299 against 300 and 799 against 800, because off-by-one changes would show there.
    addOutputs(2);
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (3, 'S3', 0, ?1, 0)",
                       {kMatrix}));
    auto m = matrix(1, 2);
    emit m->signalCallScene(0, kMatrix, 3);
    QCOMPARE(cmds(sent(0)), QStringList{"callscene"});
    mirrored();

    // 299 ms after the first call is still too soon: the user gets a notification, and neither
    // outputs nor peer get a command.
    m_now += 299;
    emit m->signalCallScene(0, kMatrix, 3);
    QCOMPARE(m_notifier->notifications.size(), 1);
    QCOMPARE(m_notifier->notifications.first().title, QString("提示"));
    QCOMPARE(m_notifier->notifications.first().body, QString("操作过快"));
    QCOMPARE(m_notifier->notifications.first().corner, 1);
    QCOMPARE(m_notifier->notifications.first().displayMs, 1000);
    QVERIFY(sent(0).isEmpty());
    QVERIFY(mirrored().isEmpty());
    // Now exactly 300 ms have passed, which is enough. It also shows that the refused attempt did
    // not start the count again.
    m_now += 1;
    emit m->signalCallScene(0, kMatrix, 3);
    QCOMPARE(cmds(sent(0)), QStringList{"callscene"});

    // Hide/show keeps 800 ms from the last call.
    m_now += 799;
    emit m->signalHideAllScreen(m.get());
    QCOMPARE(m_notifier->notifications.size(), 2);
    QVERIFY(sent(0).isEmpty());
    // Makes it 800 ms since the accepted call. If the refused press at 799 had counted, this one
    // would be refused too.
    m_now += 1;
    emit m->signalHideAllScreen(m.get());
    QVERIFY(!sent(0).isEmpty());
    QCOMPARE(m_notifier->notifications.size(), 2);

    // A scene the matrix lacks sends nothing and arms nothing.
    m_now += 1000;
    // Unknown scenes are dropped before the clock is noted, so the valid call one millisecond
    // later goes through.
    emit m->signalCallScene(0, kMatrix, 99);
    QVERIFY(sent(0).isEmpty());
    m_now += 1;
    emit m->signalCallScene(0, kMatrix, 3);
    QCOMPARE(cmds(sent(0)), QStringList{"callscene"});
    QCOMPARE(m_notifier->notifications.size(), 2);
    // Another wall's call is not this matrix's.
    m_now += 1000;
    // The ID matches but the wall type does not; IDs are unique only within a type.
    emit m->signalCallScene(1, kMatrix, 3);
    QVERIFY(sent(0).isEmpty());
}

void TstMatrix::callScene()
{
    // The page shows two of the three outputs, so output 2 stands for those the page has no cell
    // for.
    addOutputs(3);
    addSource("abc");
    addSource("sub1");
    addSource("poll", MatrixScreen::kPollingSourceType);
    // "poll" is a source that plays others in turn, with "sub1" as its only entry.
    QVERIFY(m_db->exec("INSERT INTO dp_source_plan (source_id, sub_source_id, time, sort) VALUES ('poll', 'sub1', 10, 0)"));
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (3, 'S3', 0, ?1, 0)",
                       {kMatrix}));
    addSceneWindow(3, 0, 1, "abc");
    // The window stored for output 2 names the polling source itself, not the one it is playing.
    addSceneWindow(3, 2, 5, "poll");
    SourcePollManager *engine = SourcePollManager::getInstance();
    SourceInfo sub{};
    for (const SourceInfo &s : DevsMantain::getInstance()->userSources())
        if (QByteArray(s.id) == "sub1")
            sub = s;
    // A call replaces a polling source by what it plays at that moment, so the plan must be
    // running, and the wait below must succeed, before the scene is called.
    engine->startSourcePlan(QStringLiteral("poll"), {sub});
    SourceInfo on{};
    QTRY_VERIFY(engine->getCurrentSource(QStringLiteral("poll"), &on) == 1);

    auto m = matrix(1, 2);
    emit m->signalCallScene(0, kMatrix, 3);
    // The commands were made during the call, so the plan can end before they are read, and it
    // does not run on into later tests.
    engine->endSourcePlan(QStringLiteral("poll"));
    QCOMPARE(sent(0), (QList<QJsonObject>{QJsonObject{{"cmd", "callscene"}, {"id", 3}}}));
    QCOMPARE(sent(1), (QList<QJsonObject>{QJsonObject{{"cmd", "callscene"}, {"id", 3}}}));
    const QList<QJsonObject> third = sent(2);
    // Output 2 knows only the stored scene with the polling source, so it is told separately to
    // open the source playing now.
    QCOMPARE(cmds(third), (QStringList{"callscene", "openwindow"}));
    QCOMPARE(third.at(1).value("source_id").toString(), QString("sub1"));
    // 7 is the protocol stored with the scene's window, not the matrix's own 1.
    QCOMPARE(third.at(1).value("protocol").toInt(), 7);
    QVERIFY(!third.at(1).contains("level"));
    // The shown cell took the scene's window without a command.
    QCOMPARE(m->screens().at(0)->windows().size(), 1);
    QCOMPARE(m->screens().at(0)->windows().first().window->m_winId, 1);
    const QList<QJsonObject> peerCmds = mirrored();
    // The peer gets the window before the scene call, the other way round from the output.
    QCOMPARE(cmds(peerCmds), (QStringList{"openwindow", "callscene"}));
    // The default of -1 tells an absent level from a level of 0. The peer is sent the level, which
    // the output's command leaves out.
    QCOMPARE(peerCmds.at(0).value("level").toInt(-1), 0);
    QCOMPARE(peerCmds.at(0).value("outputip").toString(), outputIp(2));
    // The call concerns the whole matrix, so no single output is named.
    QCOMPARE(peerCmds.at(1).value("outputip").toString(), QString(""));
    QCOMPARE(peerCmds.at(1).value("wallid").toInt(), kMatrix);
    QCOMPARE(peerCmds.at(1).value("walltype").toInt(-1), 0);
    // Both windows of the scene become current ones in the store, including the one on the output
    // that is not shown.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_window"), QString("2"));
}

void TstMatrix::sceneCallsFromElsewhere()
{
    // Follows three ways a scene call can arrive besides the page's own: from a peer, from an
    // external controller and from polling.
    addOutputs(2);
    addSource("abc");
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (3, 'S3', 0, ?1, 0)",
                       {kMatrix}));
    auto m = matrix(1, 2);
    // A peer already wrote the store: the cells follow, nothing is sent.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left, top, width, height, input_id, "
                       "level, source_id, source_type, media_url, sub_media_url, stream_type, has_audio, protocol, "
                       "b_server, server_ip) VALUES (2, ?1, ?2, 0, 0, 0, 960, 540, 3, 0, 'abc', 2, 'u', '', 0, 0, 0, "
                       "0, '')",
                       {kMatrix, outputIp(1)}));
    QJsonObject peer{{"cmd", "callscene"}, {"id", 3}};
    // Meant for another matrix, so the window already waiting in the store must not appear yet.
    emit peers()->signalCallSceneProcess(peer, 0, kMatrix + 1, QString());
    QVERIFY(m->screens().at(1)->windows().isEmpty());
    // The cells are filled from the store alone. Sending commands or mirroring here would hand the
    // peer its own call back.
    emit peers()->signalCallSceneProcess(peer, 0, kMatrix, QString());
    QCOMPARE(m->screens().at(1)->windows().size(), 1);
    QVERIFY(sent(0).isEmpty());
    QVERIFY(sent(1).isEmpty());
    QVERIFY(mirrored().isEmpty());
    // The guard is not used by it.
    emit m->signalCallScene(0, kMatrix, 3);
    QCOMPARE(cmds(sent(0)), QStringList{"callscene"});
    mirrored();

    // An external controller on UDP 6104 takes the local path, guard included.
    ThirdDataManager::getInstance()->startUdpServer();
    QUdpSocket socket;
    int calls = 0;
    int probes = 0;
    // Counts the server's calls, apart for this matrix and for the probes. The connection is kept
    // because the lambda refers to local variables and has to be cut before they go.
    const QMetaObject::Connection counter =
        connect(ThirdDataManager::getInstance(), &ThirdDataManager::signalThirdCallSceneProcess,
                [&](QJsonObject &, int, int wallId, QString) { ++(wallId == kMatrix ? calls : probes); });
    // Probes for another wall until the server listens.
    const QByteArray probe = "{\"cmd\":\"callscene\",\"wallid\":99,\"walltype\":0,\"id\":3}";
    // The comma sends a new probe each time the condition is tried, since datagrams sent before
    // the server listens are lost.
    QTRY_VERIFY_WITH_TIMEOUT((socket.writeDatagram(probe, QHostAddress::LocalHost, ThirdDataManager::kPort), probes > 0),
                             5000);
    const QByteArray text = "{\"cmd\":\"callscene\",\"wallid\":4,\"walltype\":0,\"id\":3}";
    // Within 300 ms of the last call: refused.
    socket.writeDatagram(text, QHostAddress::LocalHost, ThirdDataManager::kPort);
    // Waits until the server has passed the datagram on; only then does an empty sent() mean that
    // the call was refused.
    QTRY_COMPARE(calls, 1);
    QCOMPARE(m_notifier->notifications.size(), 1);
    QVERIFY(sent(0).isEmpty());
    // Reaches 300 ms since the page's own call, the first moment at which the same datagram is
    // accepted.
    m_now += 300;
    const int before = calls;
    socket.writeDatagram(text, QHostAddress::LocalHost, ThirdDataManager::kPort);
    QTRY_COMPARE(calls, before + 1);
    QCOMPARE(m_notifier->notifications.size(), 1);
    // Nothing more is counted from here, and the local variables may go out of use.
    disconnect(counter);
    QCOMPARE(cmds(sent(0)), QStringList{"callscene"});
    QCOMPARE(cmds(mirrored()), QStringList{"callscene"});
    ThirdDataManager::getInstance()->stopUdpServer();

    // A polling tick is a call too.
    drainAll();
    // The previous accepted call came from the controller, and the polling tick has to keep the
    // same distance from it.
    m_now += 300;
    emit PollManager::getInstance()->signalUpdateWindow(0, kMatrix, 3);
    QCOMPARE(cmds(sent(1)), QStringList{"callscene"});
}

void TstMatrix::saveAndDeleteScene()
{
    // One cell a page with three outputs, so two of them can only be reached without a cell.
    addOutputs(3);
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (3, '大厅', 0, ?1, 0)",
                       {kMatrix}));
    auto m = matrix(1, 1);
    emit m->signalSaveScene(0, kMatrix, 3);
    // Scene 8 is not stored: the command is still sent, with an empty name.
    emit m->signalSaveScene(0, kMatrix, 8);
    emit m->signalDeleteScene(0, kMatrix, 3);
    // Whole objects are compared, so an additional field would fail as well as a wrong value.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(sent(k), (QList<QJsonObject>{QJsonObject{{"cmd", "savescene"}, {"id", 3}, {"name", "大厅"}},
                                              QJsonObject{{"cmd", "savescene"}, {"id", 8}, {"name", ""}},
                                              QJsonObject{{"cmd", "deletescene"}, {"id", 3}}}));
    const QList<QJsonObject> peerCmds = mirrored();
    QCOMPARE(cmds(peerCmds), (QStringList{"savescene", "savescene", "deletescene"}));
    QCOMPARE(peerCmds.first().value("outputip").toString(), QString(""));
    // The page only passes the requests on. Scene 3 is still stored after its deletion was sent,
    // and scene 8 was not added.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_scene"), QString("1"));
}

void TstMatrix::synchronise()
{
    addOutputs(2);
    // Inserted against their sort values: scene 2 has the lower one and must be sent first,
    // although scene 3 was stored before it.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (3, 'B', 0, ?1, 1), "
                       "(2, 'A', 0, ?1, 0)",
                       {kMatrix}));
    // Window 1 is stored first but lies on level 1, above window 0. The windows must be sent from
    // the lowest level up.
    addSceneWindow(2, 0, 1, "abc", 1);
    addSceneWindow(2, 0, 0, "abc", 0);
    addSceneWindow(3, 1, 4, "abc");
    // Scene 3 has sound on output 0 from window 4, while scene 2 on output 1 has a silent entry
    // without a window.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_scene_audiostate (wall_id, scene_id, ip, win_id, volume, mute, delay, "
                       "status, source_id, source_url, protocol, b_server, server_ip) VALUES (?1, 3, ?2, 4, 60, 0, 0, "
                       "1, 'abc', 'u', 0, 0, ''), (?1, 2, ?3, -1, 60, 0, 0, 0, '', '', 0, 0, '')",
                       {kMatrix, outputIp(0), outputIp(1)}));
    auto m = matrix(1, 1);
    emit m->signalApplyScene(0, kMatrix, 0);

    const QList<QJsonObject> first = sent(0);
    // Output 0 gets both scenes: scene 2 with its two windows, and scene 3 with sound only, since
    // its one window is on output 1.
    QCOMPARE(cmds(first), (QStringList{"clearscenes", "syncscene", "syncscenevideo", "syncscenevideo", "syncscene",
                                       "syncsceneaudio"}));
    QCOMPARE(compact(first.at(1)), QByteArray("{\"cmd\":\"syncscene\",\"id\":2,\"name\":\"A\"}"));
    QCOMPARE(first.at(2).value("id").toInt(), 0);
    QCOMPARE(first.at(3).value("id").toInt(), 1);
    // Here the protocol is 1, not the 7 stored with the scene's window, unlike the window opened
    // by a scene call.
    QCOMPARE(first.at(2).value("protocol").toInt(), 1);
    QCOMPARE(first.at(5).value("id").toInt(), 4);
    // The status is left out for the output, whereas the peer's copy of an audio entry carries it.
    QVERIFY(!first.at(5).contains("status"));
    const QList<QJsonObject> second = sent(1);
    // On output 1 the silent entry of scene 2 turns into a deletescene of type 2 instead of an
    // audio command.
    QCOMPARE(cmds(second), (QStringList{"clearscenes", "syncscene", "deletescene", "syncscene", "syncscenevideo"}));
    QCOMPARE(compact(second.at(2)), QByteArray("{\"cmd\":\"deletescene\",\"sceneid\":2,\"type\":2}"));

    const QList<QJsonObject> peerCmds = mirrored();
    // The peer gets the list of scenes first and then windows and sound output by output: three
    // entries for output 0, two for output 1, and a closing command.
    QCOMPARE(cmds(peerCmds), (QStringList{"clearscenes", "syncscene", "syncscene", "syncscenevideo", "syncscenevideo",
                                          "syncsceneaudio", "syncsceneaudio", "syncscenevideo", "syncscenefinish"}));
    QCOMPARE(peerCmds.at(3).value("outputip").toString(), outputIp(0));
    QCOMPARE(peerCmds.at(6).value("outputip").toString(), outputIp(1));
    // The silent entry reaches the peer as it is stored, with status 0, while the output itself
    // received a deletion.
    QCOMPARE(peerCmds.at(6).value("status").toInt(-1), 0);
    QCOMPARE(peerCmds.at(8).value("outputip").toString(), QString(""));
    QCOMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.first().text, QString("设置成功"));
}

void TstMatrix::synchroniseWithoutOutputsOrWithAFailedRead()
{
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (3, 'B', 0, ?1, 1)",
                       {kMatrix}));
    {
        // Without outputs nobody is there to be set, so the user sees no message, but the peer is
        // still brought up to date.
        auto m = matrix(1, 1);
        emit m->signalApplyScene(0, kMatrix, 0);
        QCOMPARE(cmds(mirrored()), (QStringList{"clearscenes", "syncscene", "syncscenefinish"}));
        QVERIFY(m_notifier->boxes.isEmpty());
    }
    addOutputs(2);
    auto m = matrix(1, 1);
    // Removing the table makes the reading fail while the outputs are still there.
    QVERIFY(m_db->exec("DROP TABLE dp_matrix_scene_window"));
    emit m->signalApplyScene(0, kMatrix, 0);
    // Not even clearscenes went out, so everything is read before the first command. An error in
    // between would otherwise leave the outputs without scenes.
    QVERIFY(sent(0).isEmpty());
    QVERIFY(sent(1).isEmpty());
    QVERIFY(mirrored().isEmpty());
    QCOMPARE(m_notifier->boxes.size(), 1);
    QCOMPARE(m_notifier->boxes.first().text, QString("设置失败"));
}

// --- whole-matrix window operations ----------------------------------------------------

void TstMatrix::cleanAll()
{
    addOutputs(3);
    addSource("abc");
    auto m = matrix(1, 2);
    // The window is on output 2, which the page of two cells does not show, so cleaning has to go
    // through the store.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left, top, width, height, level, "
                       "source_id) VALUES (0, ?1, ?2, 0, 0, 0, 10, 10, 0, 'abc')",
                       {kMatrix, outputIp(2)}));
    QVERIFY(m_db->exec("UPDATE dp_matrix_audiostate SET win_id = 0, status = 1 WHERE ip = ?1", {outputIp(2)}));
    // The argument says which page is meant, and a null pointer is not this one.
    emit m->signalCleanAllScreen(nullptr);
    QVERIFY(sent(2).isEmpty());
    emit m->signalCleanAllScreen(m.get());
    // Every output gets the same two commands, whether or not it has a window or a cell.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(sent(k), (QList<QJsonObject>{QJsonObject{{"cmd", "clearwindows"}},
                                              QJsonObject{{"cmd", "closeaudio"}, {"id", -1}, {"type", 0}, {"url", ""}}}));
    const QList<QJsonObject> peerCmds = mirrored();
    // The peer is told once for each output and gets no separate closeaudio.
    QCOMPARE(cmds(peerCmds), (QStringList{"clearwindows", "clearwindows", "clearwindows"}));
    QCOMPARE(peerCmds.at(2).value("outputip").toString(), outputIp(2));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_window"), QString("0"));
    // Clearing the windows also ends the sound that came from one; a status left at 1 would point
    // to a window that is gone.
    QCOMPARE(m_db->rows("SELECT win_id, status FROM dp_matrix_audiostate WHERE ip = '" + outputIp(2).toLatin1() + "'"),
             (QList<QStringList>{{"-1", "0"}}));
}

void TstMatrix::hideAndShow()
{
    addOutputs(3);
    addSource("abc");
    // Of the two windows on the output that is not shown, window 2 has a loaded source, while the
    // source of window 5 does not exist.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left, top, width, height, level, "
                       "source_id, stream_type) VALUES (2, ?1, ?2, 0, 0, 0, 960, 540, 0, 'abc', 1), (5, ?1, ?2, 0, "
                       "960, 0, 960, 540, 1, 'gone', 0)",
                       {kMatrix, outputIp(2)}));
    QVERIFY(m_db->exec("UPDATE dp_matrix_audiostate SET win_id = 2, status = 1, source_url = 'rtsp://a' WHERE ip = ?1",
                       {outputIp(2)}));
    auto m = matrix(1, 2);
    QVERIFY(!m->windowsHidden());

    // While a plan runs nothing happens.
    m->m_planRunning = 1;
    emit m->signalHideAllScreen(m.get());
    QVERIFY(sent(2).isEmpty());
    m->m_planRunning = 0;

    emit m->signalHideAllScreen(m.get());
    QVERIFY(m->windowsHidden());
    QCOMPARE(cmds(sent(2)), (QStringList{"clearwindows", "closeaudio"}));
    QCOMPARE(cmds(sent(0)), (QStringList{"clearwindows", "closeaudio"}));
    mirrored();
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_window"), QString("0"));
    // The windows are moved to a table of their own, not lost. Both are kept, including the one
    // without a source.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_hide_window"), QString("2"));

    // Hiding and showing share one limit, so the second press has to wait the full 800 ms.
    m_now += 800;
    emit m->signalHideAllScreen(m.get());
    QVERIFY(!m->windowsHidden());
    // Off the page: cleaned, then its windows (those with a source) back.
    const QList<QJsonObject> off = sent(2);
    QCOMPARE(cmds(off), (QStringList{"clearwindows", "closeaudio", "closeaudio", "check", "openwindow", "openaudio"}));
    // The check lists the windows about to be opened, and window 5 is not among them because its
    // source cannot be found.
    QCOMPARE(compact(off.at(3)), QByteArray("{\"cmd\":\"check\",\"ids\":[{\"id\":2}]}"));
    QCOMPARE(off.at(4).value("stream").toInt(), 1);
    QCOMPARE(off.at(4).value("protocol").toInt(), 1);
    // The sound returns with window 2, as its state was on before hiding.
    QCOMPARE(off.at(5).value("id").toInt(), 2);
    // On the page: cleaned, then the cell's own silence and restore.
    const QList<QJsonObject> shown = sent(0);
    QCOMPARE(cmds(shown).mid(0, 4), (QStringList{"clearwindows", "closeaudio", "closeaudio", "check"}));
    const QStringList later = cmds(shown).mid(4);
    // How many closeaudio commands follow is left open: comparing sets only demands that nothing
    // else comes after the fixed beginning.
    QCOMPARE(QSet<QString>(later.begin(), later.end()), QSet<QString>{"closeaudio"});
    const QList<QJsonObject> peerCmds = mirrored();
    QVERIFY(cmds(peerCmds).contains("openwindow"));
    // Only window 2 is opened again, and its level 0 must be present for the peer; -1 would mean
    // that the field is absent.
    for (const QJsonObject &o : peerCmds)
        if (o.value("cmd").toString() == "openwindow")
            QCOMPARE(o.value("level").toInt(-1), 0);
    // Both windows are stored as current again, although only one of them could be opened.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_window"), QString("2"));

    // A matrix without windows that is not hidden: hiding stores nothing and
    // the next press shows again, still cleaning every output.
    QVERIFY(m_db->exec("DELETE FROM dp_matrix_window"));
    m_now += 800;
    emit m->signalHideAllScreen(m.get());
    // The state changes with the press alone, even though there was nothing to hide.
    QVERIFY(m->windowsHidden());
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_hide_window"), QString("0"));
    drainAll();
    m_now += 800;
    emit m->signalHideAllScreen(m.get());
    QVERIFY(!m->windowsHidden());
    // Output 1 never had a window and is cleaned all the same.
    QCOMPARE(cmds(sent(1)).mid(0, 2), (QStringList{"clearwindows", "closeaudio"}));
}

void TstMatrix::hiddenBeforeARestart()
{
    addOutputs(1);
    addSource("abc");
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left, top, width, height, level, "
                       "source_id) VALUES (2, ?1, ?2, 0, 0, 0, 960, 540, 0, 'abc')",
                       {kMatrix, outputIp(0)}));
    // Copies the windows to the hidden ones; deleting the current ones next gives the state a
    // program leaves when it ends while hidden.
    QCOMPARE(SQLiteDB::MatrixHideWindowTable().saveWindows(kMatrix), 0);
    QVERIFY(m_db->exec("DELETE FROM dp_matrix_window"));
    auto m = matrix(1, 1);
    // A new page learns from the store that it is hidden, so its first press shows the windows
    // instead of hiding them.
    QVERIFY(m->windowsHidden());
    emit m->signalHideAllScreen(m.get());
    QVERIFY(!m->windowsHidden());
    // Showing empties this table. Rows left behind would make the next page believe that it is
    // hidden.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_hide_window"), QString("0"));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_window"), QString("1"));
    QCOMPARE(m->screens().first()->windows().size(), 1);
    // Closed again after being shown: a rebuilt page does not take it for
    // hidden, nor brings the window back.
    QVERIFY(m_db->exec("DELETE FROM dp_matrix_window"));
    auto rebuilt = matrix(1, 1);
    QVERIFY(!rebuilt->windowsHidden());
    emit rebuilt->signalHideAllScreen(rebuilt.get());
    // The window was closed for good, and pressing the button on the rebuilt page must not bring
    // it back.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_matrix_window"), QString("0"));
}

void TstMatrix::openAll()
{
    addOutputs(3);
    addSource("abc");
    auto m = matrix(1, 2);
    // No source is selected at this point, as init() cleared it, so there is nothing to open.
    emit m->signalOpenAllScreen(m.get());
    QVERIFY(sent(2).isEmpty());
    QVERIFY(mirrored().isEmpty());

    SourceInfo source = DevsMantain::getInstance()->userSources().first();
    UIData::getInstance()->m_selectedSource = source;
    // This mode is what appears as stream 1 in the commands below.
    UIData::getInstance()->m_sourceMode = 1;
    emit m->signalOpenAllScreen(m.get());
    const QList<QJsonObject> off = sent(2);
    QCOMPARE(cmds(off), (QStringList{"closeaudio", "check", "openwindow", "openaudio"}));
    QCOMPARE(compact(off.at(1)), QByteArray("{\"cmd\":\"check\",\"ids\":[{\"id\":0}]}"));
    // The window covers the whole output; 1920 is the width given by addOutputs().
    QCOMPARE(off.at(2).value("width").toInt(), 1920);
    QCOMPARE(off.at(2).value("stream").toInt(), 1);
    // The values come from three places: the volume from the stored audio state, the multicast
    // address and URL from addSource(), and the ID from the window just opened.
    QCOMPARE(compact(off.at(3)),
             QByteArray("{\"cmd\":\"openaudio\",\"id\":0,\"mcast_ip\":\"239.9.9.9\",\"mcast_port\":3000,"
                        "\"source_type\":5,\"type\":2,\"url\":\"rtsp://127.0.0.40/abc\",\"vol\":100}"));
    // The shown outputs are the cells' own.
    QCOMPARE(cmds(sent(0)).first(), QString("closeaudio"));
    QVERIFY(cmds(sent(1)).contains("openwindow"));
    const QList<QJsonObject> peerCmds = mirrored();
    // The shown cells send to the peer as well, so the commands for output 2 are picked out before
    // their order is compared.
    QStringList offPeer;
    for (const QJsonObject &o : peerCmds)
        if (o.value("outputip").toString() == outputIp(2))
            offPeer << o.value("cmd").toString();
    // The peer is told to clear the output, where the output itself got closeaudio and check.
    QCOMPARE(offPeer, (QStringList{"clearwindows", "openwindow", "openaudio"}));
    // The stored source type is 2 although the source was added with 5, which the audio command
    // still carries.
    QCOMPARE(m_db->rows("SELECT id, width, height, source_id, source_type, protocol FROM dp_matrix_window WHERE ip = '"
                        + outputIp(2).toLatin1() + "'"),
             (QList<QStringList>{{"0", "1920", "1080", "abc", "2", "1"}}));
    // The sound is stored as on for window 0, in agreement with the command sent.
    QCOMPARE(m_db->rows("SELECT win_id, status, source_id FROM dp_matrix_audiostate WHERE ip = '"
                        + outputIp(2).toLatin1() + "'"),
             (QList<QStringList>{{"0", "1", "abc"}}));
}

// Runs only on request and judges little by itself: it builds a page with its surroundings, drops
// one source on it and saves two pictures.
void TstMatrix::look()
{
    if (!qEnvironmentVariableIsSet("TRIVANE_GRAB_DIR"))
        QSKIP("no picture asked for");
    const QString dir = qEnvironmentVariable("TRIVANE_GRAB_DIR");
    QTranslator translator;
    if (!qEnvironmentVariable("TRIVANE_GRAB_QM").isEmpty()) {
        QVERIFY(translator.load(qEnvironmentVariable("TRIVANE_GRAB_QM")));
        // Installed before any widget is built, so that texts set while building are already
        // translated.
        QCoreApplication::installTranslator(&translator);
    }
    addOutputs(3);
    addSource("abc");
    QVERIFY(m_db->exec("UPDATE dp_matrix_outputs SET grid_standard = 1, grid_mode = 1, grid_row = 2, grid_col = 2"));
    QWidget page;
    // The selector goes by object name, so the background colours this widget and is not passed on
    // to its children. The name is set next.
    page.setStyleSheet(QStringLiteral("QWidget#page{background-color:#1e1e2a;}"));
    page.setObjectName(QStringLiteral("page"));
    page.resize(1000, 700);
    SQLiteDB::MatrixInfo info{};
    QVERIFY(m_db->exec("UPDATE dp_matrix SET row = 2, col = 2"));
    QCOMPARE(SQLiteDB::MatrixTable().getOne(kMatrix, &info), 0);
    // A child of the page, which deletes it. No clock is set, so this matrix runs on real time.
    auto *m = new Matrix(&page);
    m->setMatrixInfo(info);
    m->setGeometry(0, 70, 1000, 630);
    // The walls and the user's links to walls and matrix are stored before the strip loads its
    // place, as it has nothing else to show.
    QVERIFY(m_db->exec("INSERT INTO dp_wall (id, name, sort, place_id) VALUES (1, '大厅拼接墙', 0, 1), "
                       "(2, 'Wall 2', 1, 1)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_wall (user_id, wall_id) VALUES (0, 1), (0, 2)"));
    QVERIFY(m_db->exec("INSERT INTO dp_user_matrix (user_id, wall_id) VALUES (0, ?1)", {kMatrix}));
    UIData::getInstance()->m_currentUserId = 0;
    auto *strip = new ScreenButtonListFrame(&page);
    strip->setGeometry(10, 5, 600, 60);
    strip->setFrameSize(600, 60);
    strip->setTurnButtonSize(30);
    strip->setPrevBtnTextStyle(QStringLiteral("<"), "#ffffff", "#409eff");
    strip->setPrevBtnBgStyle("#333344", "#555566", QString(), QString());
    strip->setNextBtnTextStyle(QStringLiteral(">"), "#ffffff", "#409eff");
    strip->setNextBtnBgStyle("#333344", "#555566", QString(), QString());
    strip->setButtonStyle(14, 0, "#c4c4c4", "#ffffff", "#2a2a3a", "#409eff", QString(), QString());
    strip->setOrientation(0);
    strip->loadPlace(1, 5);
    auto *division = new ShowNumButton(&page);
    division->setBgStyle("#333344", "#555566", QString(), QString());
    division->setTextStyle(QStringLiteral("2x2"), 14, 0, "#ffffff", "#409eff");
    division->setRowCol(2, 2);
    division->setGeometry(630, 15, 80, 40);
    page.show();
    // The cells have to be restored before their geometry is used for the drop.
    QTRY_VERIFY(std::all_of(m->screens().cbegin(), m->screens().cend(), [](MatrixScreen *s) { return s->isRestored(); }));
    UIData::getInstance()->m_selectedSource = DevsMantain::getInstance()->userSources().first();
    const QRect g = m->screens().at(0)->geometry();
    // Aims at the first of the four parts, a quarter of the way into the cell, away from its
    // border.
    const QPoint at = m->mapToGlobal(g.topLeft() + QPoint(g.width() / 4, g.height() / 4));
    m->setCursorSource([at] { return at; });
    // Puts a window on the first cell, so the picture shows a used page.
    emit m->signalDragSignalEnd(0, kMatrix, QRect(), nullptr, 0);
    QCoreApplication::processEvents();
    // Saving fails if the directory does not exist, and the test then fails with it.
    QVERIFY(page.grab().save(dir + QStringLiteral("/matrixpage.png")));
    Matrix empty;
    SQLiteDB::MatrixInfo none{};
    // No output is stored for this ID, so the second picture shows a matrix without outputs.
    none.id = 99;
    empty.setMatrixInfo(none);
    empty.resize(700, 300);
    empty.show();
    QVERIFY(empty.grab().save(dir + QStringLiteral("/matrixempty.png")));
    QCoreApplication::removeTranslator(&translator);
}

// Supplies main() with an application object. The include below it brings in the meta-object code
// of the test class, which is defined in this source file.
QTEST_MAIN(TstMatrix)
#include "tst_matrix.moc"
