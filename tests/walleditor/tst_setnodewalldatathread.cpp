/*
 * Runs SetNodeWallDataThread against a temporary database and fake nodes on loopback addresses,
 * then checks what reaches them. A case stores walls or matrices in the database, starts its
 * listeners, hooks a spy to the finish signal and calls startWork(). JSON commands are read back
 * from FakeJsonDevice, picture uploads from FakeTcpNode. Since results arrive through the event
 * loop, the checks wait or retry instead of reading once. init() and cleanup() give each case its
 * own database and picture folder, and the latter is shared with the thread through GlobalData.
 */
#include <QtTest>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <memory>

#include "app/globaldata.h"
#include "deviceconfig/filetranscodec.h"
#include "tests/support/fakejsondevice.h"
#include "tests/support/faketcpnode.h"
#include "tests/support/testdatabase.h"
#include "walleditor/setnodewalldatathread.h"

namespace {

using Devices = std::vector<std::unique_ptr<FakeJsonDevice>>;

// Stops at the first address that cannot be bound and returns false; the devices started before it
// stay in the vector, which owns them.
bool startDevices(Devices &devices, const QStringList &ips)
{
    for (const QString &ip : ips) {
        devices.push_back(std::make_unique<FakeJsonDevice>(QHostAddress(ip), quint16(6004)));
        QString error;
        if (!devices.back()->start(&error)) {
            qWarning() << error;
            return false;
        }
        // 1 << 20 asks for 1 MiB, so that a burst of commands can wait in the socket until the
        // test's event loop reads it.
        devices.back()->setReceiveBuffer(1 << 20);
    }
    return true;
}

// The pointer is borrowed from the vector. It is null for an address that was not started, and the
// callers dereference it unchecked, so ask only for addresses given to startDevices().
FakeJsonDevice *device(Devices &devices, const QString &ip)
{
    for (auto &d : devices)
        if (d->ip() == ip)
            return d.get();
    return nullptr;
}

// Read from GlobalData at each call, so it follows the folder that init() sets for the running
// case.
QString userDataFolder()
{
    return GlobalData::getInstance()->m_userDataDir;
}

// A matrix of two outputs with one scene, and wall 300 of one row of three
// nodes with one audio node and two scenes.
bool storeFixture(TestDatabase &db)
{
    return db.exec(R"SQL(
INSERT INTO dp_matrix (id, name, sort, place_id, row, col, audio_mode, protocol) VALUES (1, 'M', 1, 0, 1, 2, 0, 1);
INSERT INTO dp_output_id (id, ip, name, dev_type, dev_model, width, height, state, hz)
  VALUES (41, '127.0.0.11', 'o1', 0, 0, 1920, 1080, 1, 60), (42, '127.0.0.12', 'o2', 0, 0, 3840, 2160, 1, 30);
INSERT INTO dp_matrix_outputs (id, wall_id, ip, channel, sort, protocol) VALUES
  (41, 1, '127.0.0.11', 0, 1, 1), (42, 1, '127.0.0.12', 0, 2, 1);
INSERT INTO dp_matrix_scene (id, name, user_id, wall_id, sort) VALUES (5, 'ms', 0, 1, 1);
INSERT INTO dp_matrix_scene_window (id, wall_id, scene_id, ip, left, top, width, height, input_id, level, user_id,
  source_id, source_type, media_url, sub_media_url, stream_type, has_audio, protocol, b_server, server_ip)
  VALUES (1, 1, 5, '127.0.0.11', 0, 0, 960, 540, 3, 1, 0, 's1', 1, 'rtsp://m', 'rtsp://s', 1, 0, 1, 0, '');
INSERT INTO dp_matrix_scene_audiostate (wall_id, scene_id, ip, win_id, volume, mute, delay, status, source_id,
  source_url, protocol, b_server, server_ip) VALUES
  (1, 5, '127.0.0.11', 1, 50, 0, 0, 1, 's1', 'rtsp://m', 1, 0, ''),
  (1, 5, '127.0.0.12', -1, 50, 0, 0, 0, '', '', 1, 0, '');
INSERT INTO dp_matrix_window (id, wall_id, ip, user_id, left, top, width, height, input_id, level, source_id,
  source_type, media_url, sub_media_url, stream_type, has_audio, protocol, b_server, server_ip)
  VALUES (2, 1, '127.0.0.12', 0, 0, 0, 1920, 1080, 3, 1, 's1', 1, 'rtsp://m', 'rtsp://s', 1, 0, 1, 0, '');
INSERT INTO dp_matrix_audiostate (wall_id, ip, win_id, volume, mute, delay, status, source_id, source_url,
  protocol, b_server, server_ip) VALUES (1, '127.0.0.11', 2, 60, 0, 0, 1, 's1', 'rtsp://m', 1, 0, '');

INSERT INTO dp_wall (id, name, sort, screen_type, rows, cols, unitw, unith, hz, timing, ledw, ledh, place_id,
  protocol, node_r_level) VALUES (300, 'W', 1, 0, 1, 3, 1920, 1080, 50, 0, 5760, 1080, 0, 0, 2);
INSERT INTO dp_wall_node (ip, wall_id, row, col, width, height, left, top, unit_w, unit_h) VALUES
  ('127.0.0.21', 300, 0, 0, 1920, 1080, 0, 0, 1920, 1080),
  ('127.0.0.22', 300, 0, 1, 1920, 1080, 1920, 0, 1920, 1080),
  ('', 300, 0, 2, 1920, 1080, 3840, 0, 1920, 1080),
  ('127.0.0.23', 300, 0, 3, 1920, 1080, 5760, 0, 1920, 1080);
INSERT INTO dp_wall_audio_node (ip, wall_id) VALUES ('127.0.0.24', 300);
INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (7, 0, 300, 1, 'a'), (8, 0, 300, 2, 'b');
INSERT INTO dp_wall_scene_window (id, wall_id, user_id, left, top, width, height, input_id, level, source_id,
  source_type, media_url, sub_media_url, stream_type, has_audio, protocol, b_server, server_ip, scene_id)
  VALUES (1, 300, 0, 0, 0, 1920, 1080, 3, 1, 's1', 1, 'rtsp://m', 'rtsp://s', 1, 0, 0, 0, '', 7);
INSERT INTO dp_wall_scene_audiostate (wall_id, ip, win_id, volume, mute, delay, status, source_id, source_url,
  protocol, b_server, server_ip, scene_id) VALUES
  (300, '', 1, 50, 0, 0, 0, 's1', 'rtsp://m', 0, 0, '', 7),
  (300, '', 1, 50, 0, 0, 1, 's1', 'rtsp://m', 0, 0, '', 8);
INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height, input_id, level, source_id,
  source_type, media_url, sub_media_url, stream_type, has_audio, protocol, b_server, server_ip)
  VALUES (3, 300, 0, 0, 0, 3840, 1080, 3, 1, 's1', 1, 'rtsp://m', 'rtsp://s', 1, 0, 0, 0, '');
INSERT INTO dp_wall_audiostate (wall_id, ip, win_id, volume, mute, delay, status, source_id, source_url, protocol,
  b_server, server_ip) VALUES (300, '', -1, 50, 0, 0, 0, '', '', 0, 0, '');
)SQL");
}

// A 2 x 2 wall of 1920 x 1080 cells with a 1920 x 1080 picture.
bool storeTileWall(TestDatabase &db, int id, const QString &picPath, const QStringList &ips)
{
    // ledw and ledh are the sums of the cells, 2 * 1920 = 3840 and 2 * 1080 = 2160. The picture is
    // therefore half as wide and half as high as the wall.
    if (!db.exec("INSERT INTO dp_wall (id, name, sort, screen_type, rows, cols, unitw, unith, hz, timing, ledw, ledh,"
                 " place_id, protocol, node_r_level, pic_path) VALUES (?, 'T', 1, 0, 2, 2, 1920, 1080, 60, 0, 3840,"
                 " 2160, 0, 0, 0, ?)",
                 {id, picPath}))
        return false;
    QList<QVariantList> rows;
    // Nodes are numbered row by row: i = 3 gives row 1, column 1, left 1920, top 1080. A list with
    // fewer than four addresses is fine, as value(i) yields an empty string past its end.
    for (int i = 0; i < 4; ++i)
        rows << QVariantList{ips.value(i), id, i / 2, i % 2, 1920, 1080, (i % 2) * 1920, (i / 2) * 1080};
    return db.execEach("INSERT INTO dp_wall_node (ip, wall_id, row, col, width, height, left, top, unit_w, unit_h)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1920, 1080)",
                       rows);
}

// Red grows with x, green with y, and blue jumps from 40 to 200 at the middle column. A pixel's
// colour thus tells its position, and a tile cut at the wrong place or scale is noticed.
QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, x < w / 2 ? 40 : 200));
    return image;
}

// The path is relative to the user data folder, and missing parent folders are made first because
// QImage::save() does not create them. The data is PNG whatever the extension says.
bool savePicture(const QString &rel, const QImage &image)
{
    const QString path = userDataFolder() + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, "PNG");
}

// Gives the largest difference of the three colour channels and ignores alpha: (200, 40, 40)
// against (190, 45, 40) is 10. Used where JPEG loss rules out an exact comparison.
int channelDistance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

} // namespace

class TstSetNodeWallDataThread : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyNodeGetsItsSequence();
    void emptyDatabaseFinishesAtOnce();
    void tilesAreCutSavedAndUploaded();
    void matrixPicturesGoAsJpeg();
    void failuresAreCounted_data();
    void failuresAreCounted();
    void destroyingARunningPushIsSilent();

private:
    // Lives from init() to cleanup(), so a data-driven case gets a new database for each of its
    // rows.
    std::unique_ptr<TestDatabase> m_db;
};

// Qt Test calls this before each case and each data row. If a check fails here, the case itself is
// not run.
void TstSetNodeWallDataThread::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The folder the thread reads its pictures from, fresh for every case.
    GlobalData::getInstance()->m_userDataDir = m_db->dir().filePath(QStringLiteral("Documents/Trivane"));
    QVERIFY(QDir().mkpath(userDataFolder()));
}

void TstSetNodeWallDataThread::cleanup()
{
    // Before the next case's folder is made: the old one takes the
    // program's database paths with it.
    m_db.reset();
}

// Pushes the fixture twice with the same thread object and compares the full command order per
// node, then the contents of single commands.
void TstSetNodeWallDataThread::everyNodeGetsItsSequence()
{
    QVERIFY(storeFixture(*m_db));
    Devices devices;
    QVERIFY(startDevices(devices, {"127.0.0.11", "127.0.0.12", "127.0.0.21", "127.0.0.22", "127.0.0.23",
                                   "127.0.0.24"}));
    const QHash<QString, QStringList> golden{
        {"127.0.0.11",
         {"newmatrix", "setprotocol", "setvoattr", "setkeylock", "clearscene", "syncscene", "syncscenevideo",
          "syncsceneaudio", "openaudio"}},
        {"127.0.0.12",
         {"newmatrix", "setprotocol", "setvoattr", "setkeylock", "clearscene", "syncscene", "deletescene",
          "openwindow", "closeaudio"}},
        {"127.0.0.21",
         {"clearwindows", "closeaudio", "newwall", "setprotocol", "setstreamdelay", "setkeylock", "clearscene",
          "syncscene", "syncscenevideo", "clearscene", "syncscene", "openwindow"}},
        {"127.0.0.24",
         {"clearscene", "syncscene", "deletescene", "clearscene", "syncscene", "syncsceneaudio", "closeaudio"}},
    };

    SetNodeWallDataThread thread;
    // Connected before startWork(), so that no signal can be missed.
    QSignalSpy finished(&thread, &SetNodeWallDataThread::finish);
    // A second start after the first finished pushes everything again.
    for (int round = 0; round < 2; ++round) {
        // Without this the second round's commands would be appended to the first's and the lists
        // would not match.
        for (auto &d : devices)
            d->clear();
        QVERIFY(thread.startWork());
        // The spy keeps counting over both rounds, hence round + 1. The wait() that follows makes
        // sure the thread has ended before startWork() is called again.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), round + 1, 10000);
        QVERIFY(thread.wait(5000));
        QVERIFY2(thread.pushed(), qPrintable(QString::number(thread.failedCount())));
        // Retried, because commands may still lie unread in the sockets when the finish signal
        // arrives.
        for (auto it = golden.constBegin(); it != golden.constEnd(); ++it)
            QTRY_COMPARE(device(devices, it.key())->commands(), it.value());
        // The nodes in columns 1 and 3 get the same command names as the one in column 0; only the
        // contents differ.
        QTRY_COMPARE(device(devices, "127.0.0.22")->commands(), golden.value("127.0.0.21"));
        QTRY_COMPARE(device(devices, "127.0.0.23")->commands(), golden.value("127.0.0.21"));
    }
    QCOMPARE(finished.count(), 2);

    FakeJsonDevice *o1 = device(devices, "127.0.0.11");
    // The index is the position in the golden list: 2 is setvoattr. Size and rate come from the
    // dp_output_id row of the same address. The texts are compared byte for byte, so key order
    // counts too.
    QCOMPARE(o1->texts().at(2), QByteArray(R"({"chn":0,"cmd":"setvoattr","height":1080,"hz":60,"width":1920})"));
    QCOMPARE(device(devices, "127.0.0.12")->texts().at(2),
             QByteArray(R"({"chn":0,"cmd":"setvoattr","height":2160,"hz":30,"width":3840})"));
    QCOMPARE(device(devices, "127.0.0.12")->texts().at(6), QByteArray(R"({"cmd":"deletescene","sceneid":5,"type":2})"));
    QCOMPARE(device(devices, "127.0.0.12")->texts().at(8), QByteArray(R"({"cmd":"closeaudio"})"));
    // Index 2 is newwall here. Wall 300 is 1 * 256 + 44, and the address expected ends in 2.44:
    // the high part plus one, then the low part.
    const QJsonObject newWall = device(devices, "127.0.0.22")->received().at(2).object();
    QCOMPARE(newWall.value("multiaddr").toString(), QStringLiteral("239.1.2.44"));
    QCOMPARE(newWall.value("col").toInt(), 1);
    QCOMPARE(newWall.value("w").toInt(), 1920);
    // The wall's row stores hz 50, yet 60 is what the node is expected to be told.
    QCOMPARE(newWall.value("hz").toInt(), 60);
    // The node without an address is still part of every node's wall.
    QCOMPARE(newWall.value("allres").toArray().size(), 4);
    QCOMPARE(device(devices, "127.0.0.21")->texts().at(4),
             QByteArray(R"({"cmd":"setstreamdelay","streamdelay":100000})"));
    // Scene 7 is the one whose audio row has status 0; this pins down which of the two scenes is
    // deleted.
    QCOMPARE(device(devices, "127.0.0.24")->texts().at(2), QByteArray(R"({"cmd":"deletescene","sceneid":7,"type":2})"));
}

// With no walls and no matrices the push still has to report its end, once and as a success.
void TstSetNodeWallDataThread::emptyDatabaseFinishesAtOnce()
{
    SetNodeWallDataThread thread;
    QSignalSpy finished(&thread, &SetNodeWallDataThread::finish);
    QVERIFY(thread.startWork());
    // QSignalSpy::wait() needs a signal that comes after the call, so finish must arrive through
    // the event loop and not from within startWork().
    QVERIFY(finished.wait(5000));
    QVERIFY(thread.wait(5000));
    // Delivers whatever is still queued once the thread has ended, so that a second finish would
    // show up in the count.
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
    QVERIFY(thread.pushed());
    QCOMPARE(thread.pendingUploads(), 0);
}

// Follows one picture from the wall's row to the tile file on disk and on to the node that shows
// it.
void TstSetNodeWallDataThread::tilesAreCutSavedAndUploaded()
{
    const QStringList ips{"127.0.0.31", "127.0.0.32", "127.0.0.33", "127.0.0.34"};
    QVERIFY(storeTileWall(*m_db, 9, "pics/bg.png", ips));
    const QImage picture = gradient(1920, 1080);
    QVERIFY(savePicture("pics/bg.png", picture));
    // The folder must not exist yet, which proves that the push makes it and that the tile read
    // below is a new one.
    QVERIFY(!QDir(userDataFolder() + "/bk").exists());
    std::vector<std::unique_ptr<FakeTcpNode>> nodes;
    for (const QString &ip : ips) {
        nodes.push_back(std::make_unique<FakeTcpNode>());
        // All four nodes listen before the push starts, since an upload to a closed port counts as
        // a failure.
        QVERIFY(nodes.back()->listen(ip, FileTransCodec::kFilePort));
    }

    SetNodeWallDataThread thread;
    QSignalSpy finished(&thread, &SetNodeWallDataThread::finish);
    QVERIFY(thread.startWork());
    QVERIFY(finished.wait(20000));
    QVERIFY2(thread.pushed(), qPrintable(QString::number(thread.failedCount())));
    QCOMPARE(thread.pendingUploads(), 0);

    // The name carries wall id 9, then row 1 and column 1: the tile of the bottom-right node.
    const QString file = userDataFolder() + "/bk/wall_bk_9_1_1_.jpg";
    QImage tile;
    QVERIFY(tile.load(file));
    QCOMPARE(tile.size(), QSize(1920, 1080));
    // The 1920 x 1080 picture covers a 3840 x 2160 wall, so a cell shows 960 x 540 of it, enlarged
    // twice. Row 1, column 1 starts at (960, 540) in the picture.
    const QImage expected = picture.copy(960, 540, 960, 540).scaled(1920, 1080);
    // Exact equality is impossible after JPEG compression; 12 steps per channel are allowed at
    // points spread over the tile.
    for (const QPoint p : {QPoint(40, 40), QPoint(960, 540), QPoint(1800, 1000), QPoint(100, 900)})
        QVERIFY2(channelDistance(tile.pixel(p), expected.pixel(p)) <= 12, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));

    QVERIFY(nodes.back()->waitForConnections(1, 5000));
    QByteArray sent;
    // TCP may deliver the upload in pieces, so this retries until the head and the whole file are
    // in. value(0) is empty as long as nothing has arrived.
    QTRY_VERIFY((sent = nodes.back()->received().value(0)).size() >= FileTransCodec::kHeadSize + QFileInfo(file).size());
    QCOMPARE(qFromLittleEndian<quint32>(sent.constData() + FileTransCodec::kCodeOffset), FileTransCodec::kLogoCode);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Everything after the head equals the file on disk, with no byte missing or added.
    QCOMPARE(sent.mid(FileTransCodec::kHeadSize), f.readAll());
}

void TstSetNodeWallDataThread::matrixPicturesGoAsJpeg()
{
    // One output keeps a PNG (as older versions stored them), the other a
    // JPEG: both nodes get JPEG data under the background code.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix (id, name, sort, place_id, row, col, audio_mode, protocol) VALUES "
                       "(1, 'M', 1, 0, 1, 2, 0, 1)"));
    // Both picture paths are relative to the user data folder, and the files stored below must
    // match them exactly.
    QVERIFY(m_db->exec("INSERT INTO dp_matrix_outputs (id, wall_id, ip, channel, sort, protocol, pic_path, "
                       "client_pic_path) VALUES (41, 1, '127.0.0.61', 0, 1, 1, 'matrixbg/1_127.0.0.61.png', "
                       "'matrixbg/1_127.0.0.61.png'), (42, 1, '127.0.0.62', 0, 2, 1, 'matrixbg/1_127.0.0.62.jpg', "
                       "'matrixbg/1_127.0.0.62.jpg')"));
    QImage png(64, 36, QImage::Format_ARGB32);
    png.fill(QColor(200, 40, 40));
    // A transparent corner: JPEG keeps none, it goes black.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            png.setPixel(x, y, qRgba(0, 0, 0, 0));
    QVERIFY(savePicture("matrixbg/1_127.0.0.61.png", png));
    const QString jpegPath = userDataFolder() + "/matrixbg/1_127.0.0.62.jpg";
    // Not written by savePicture(), which would make it a PNG. The folder exists already because
    // the PNG was stored there first.
    QVERIFY(gradient(64, 36).save(jpegPath, "JPG"));
    std::vector<std::unique_ptr<FakeTcpNode>> nodes;
    for (const QString &ip : {QStringLiteral("127.0.0.61"), QStringLiteral("127.0.0.62")}) {
        nodes.push_back(std::make_unique<FakeTcpNode>());
        QVERIFY(nodes.back()->listen(ip, FileTransCodec::kFilePort));
    }

    SetNodeWallDataThread thread;
    QSignalSpy finished(&thread, &SetNodeWallDataThread::finish);
    QVERIFY(thread.startWork());
    QVERIFY(finished.wait(20000));
    QVERIFY2(thread.pushed(), qPrintable(QString::number(thread.failedCount())));

    // Filled in the order of the nodes: 0 belongs to the output with the PNG, 1 to the one with
    // the JPEG.
    QList<QByteArray> payloads;
    for (auto &node : nodes) {
        QVERIFY(node->waitForConnections(1, 5000));
        QByteArray sent;
        // The size of the converted picture is not known beforehand, so this waits for a head and
        // more than two bytes of data instead of an exact length.
        QTRY_VERIFY((sent = node->received().value(0)).size() > FileTransCodec::kHeadSize + 2);
        QCOMPARE(qFromLittleEndian<quint32>(sent.constData() + FileTransCodec::kCodeOffset),
                 FileTransCodec::kLogoCode);
        payloads << sent.mid(FileTransCodec::kHeadSize);
    }
    // The PNG went as a JPEG copy of it.
    QBuffer converted(&payloads[0]);
    // The reader is given no format, so it has to recognise the data by its content.
    QImageReader reader(&converted);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage sentPicture = reader.read();
    QCOMPARE(sentPicture.size(), QSize(64, 36));
    // Pixel (40, 24) lies in the red area, and (2, 2) inside the 16 x 12 transparent corner.
    QVERIFY(channelDistance(sentPicture.pixel(40, 24), qRgb(200, 40, 40)) <= 12);
    QVERIFY(channelDistance(sentPicture.pixel(2, 2), qRgb(0, 0, 0)) <= 12);
    // The stored PNG stays as it was; the JPEG goes unchanged.
    QImage stored;
    QVERIFY(stored.load(userDataFolder() + "/matrixbg/1_127.0.0.61.png", "PNG"));
    QFile jpeg(jpegPath);
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    QCOMPARE(payloads[1], jpeg.readAll());
}

// Each row sets up one cause of failure, and failuresAreCounted() expects a count of exactly 1 for
// it. The kind string chooses the setup there.
void TstSetNodeWallDataThread::failuresAreCounted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("refused upload") << "refused";
    QTest::newRow("picture that does not load") << "unloadable";
    QTest::newRow("ledw 0") << "ledw";
    QTest::newRow("wall id above 65279") << "wallid";
}

void TstSetNodeWallDataThread::failuresAreCounted()
{
    QFETCH(QString, kind);
    // Nothing listens on 127.0.0.41:9720: that upload is refused.
    const QStringList ips{"127.0.0.41", "", "", ""};
    QVERIFY(savePicture("pics/bg.png", gradient(64, 36)));
    // Written for every row, but only "unloadable" points the wall at it. The extension says PNG
    // while the content is plain text, so no picture can be read from it.
    QVERIFY(m_db->dir().writeFile("Documents/Trivane/pics/broken.png", "not a picture"));
    // 65280 is 255 * 256. By the pattern seen for wall 300 its third octet would be 256, one more
    // than an address can hold; 65279 gives 255.255.
    const int id = kind == "wallid" ? 65280 : 9;
    QVERIFY(storeTileWall(*m_db, id, kind == "unloadable" ? "pics/broken.png" : "pics/bg.png", ips));
    // Needs no WHERE clause, as the database holds a single wall.
    if (kind == "ledw")
        QVERIFY(m_db->exec("UPDATE dp_wall SET ledw = 0"));
    Devices devices;
    // This device takes the JSON commands only. The file port on the same address stays closed,
    // which is what refuses the upload.
    QVERIFY(startDevices(devices, {"127.0.0.41"}));

    SetNodeWallDataThread thread;
    QSignalSpy finished(&thread, &SetNodeWallDataThread::finish);
    QVERIFY(thread.startWork());
    QVERIFY(finished.wait(20000));
    // Ends the thread and empties the event queue before counting, so that a repeated finish would
    // be seen.
    QVERIFY(thread.wait(5000));
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!thread.pushed());
    // The three nodes with empty addresses must not add to the count, whatever the cause of the
    // failure.
    QCOMPARE(thread.failedCount(), 1);
    if (kind == "wallid") {
        // A wall the nodes cannot join gets no datagram at all.
        QCoreApplication::processEvents();
        QCOMPARE(device(devices, "127.0.0.41")->count(), 0);
    }
}

void TstSetNodeWallDataThread::destroyingARunningPushIsSilent()
{
    // The push still waits for its upload when its owner goes.
    QVERIFY(storeTileWall(*m_db, 9, "pics/bg.png", {"127.0.0.51", "", "", ""}));
    QVERIFY(savePicture("pics/bg.png", gradient(64, 36)));
    FakeTcpNode node;
    QVERIFY(node.listen("127.0.0.51", FileTransCodec::kFilePort));
    // The counter and the context object outlive the inner block, so a late signal would be
    // counted instead of reaching a destroyed receiver.
    int finishes = 0;
    QObject context;
    {
        SetNodeWallDataThread thread;
        connect(&thread, &SetNodeWallDataThread::finish, &context, [&finishes] { ++finishes; });
        QVERIFY(thread.startWork());
        // No events are handled until the thread is gone: the upload's
        // result cannot be counted before.
        while (thread.pendingUploads() == 0 && !thread.isFinished())
            QThread::yieldCurrentThread();
        // One, because a single node has an address. The loop also ends if the thread finishes
        // without starting an upload, and this check then fails.
        QCOMPARE(thread.pendingUploads(), 1);
    }
    // Several rounds, so that a call posted while an earlier one is handled would also be
    // delivered before the count is read.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(finishes, 0);
}

// Q_OBJECT stands in a .cpp here, so the generated moc code has to be included after the class.
QTEST_MAIN(TstSetNodeWallDataThread)
#include "tst_setnodewalldatathread.moc"
