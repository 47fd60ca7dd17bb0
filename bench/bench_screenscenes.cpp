// Recalling a scene on the wall canvas: an 8 x 8 wall of 1920 x 1080 nodes
// showing 256 windows, and two stored scenes of 256 windows each that
// differ in half of them (128 windows elsewhere and on another source).
// The canvas calls the two in turn: "callscene" to the nodes, the scene
// recalled in the database, the windows brought up to the rows (only the
// changed half touched), the loads counted again and the audio reloaded.
// Baseline: the database's recall alone (`Call_Scene`) plus reading the
// wall's rows again, taken next to each call. Target: at most 3 times.
// Medians over several rounds; window previews off, as in the canvas's
// other benchmark.
#include <QtTest>

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <cstring>
#include <memory>

#include "db/uidata.h"
#include "db/recordfield.h"
#include "db/walltable.h"
#include "db/wallscenetable.h"
#include "db/wallwindowtable.h"
#include "net/devsmantain.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testenv.h"
#include "video/videoclientmanager.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"

namespace {

constexpr int kSide = 8;
constexpr int kWall = 1;
constexpr int kWindows = 256;
constexpr int kSources = 64;
constexpr int kRounds = 15;
constexpr double kTarget = 3.0;

qint64 median(QVector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Window i of a scene: a quarter of node i / 4; in scene 2 the odd windows
// lie one node further right and show the next source.
QRect windowRect(int i, int scene)
{
    const int node = (i / 4 + (scene == 2 && i % 2 ? 1 : 0)) % (kSide * kSide);
    const int quarter = i % 4;
    return QRect((node % kSide) * 1920 + (quarter % 2) * 960, (node / kSide) * 1080 + (quarter / 2) * 540, 960, 540);
}

QString sourceOf(int i, int scene)
{
    return QStringLiteral("src%1").arg((i + (scene == 2 && i % 2 ? 1 : 0)) % kSources);
}

} // namespace

class BenchScreenScenes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void recallHalfChanged();

private:
    std::unique_ptr<TestDatabase> m_db;
    SQLiteDB::WallInfo m_wall{};
};

void BenchScreenScenes::initTestCase()
{
    TRIVANE_REQUIRE_NETNS();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    std::memset(&m_wall, 0, sizeof m_wall);
    m_wall.id = kWall;
    SQLiteDB::setField(m_wall.name, "bench");
    m_wall.rows = kSide;
    m_wall.cols = kSide;
    m_wall.unitw = 1920;
    m_wall.unith = 1080;
    m_wall.ledw = kSide * 1920;
    m_wall.ledh = kSide * 1080;
    m_wall.hz = 60;
    m_wall.node_type = 4;
    QCOMPARE(SQLiteDB::WallTable().insertOne(&m_wall), 0);
    QVERIFY(m_db->exec("UPDATE dp_wall_node SET ip = '127.0.1.' || (1 + row * 8 + col) WHERE wall_id = 1"));

    QList<QVariantList> sources;
    for (int s = 0; s < kSources; ++s)
        sources << QVariantList{QStringLiteral("src%1").arg(s), QStringLiteral("source %1").arg(s),
                                QStringLiteral("rtsp://127.0.2.%1/main").arg(1 + s)};
    QVERIFY(m_db->execEach("INSERT INTO dp_source (id, dev_id, name, type, ip, media_url, sub_media_url, width, "
                           "height, sub_width, sub_height, fps, sort) VALUES (?1, 1, ?2, 5, '127.0.2.1', ?3, "
                           "'file:///refused', 1920, 1080, 640, 360, 30, 0)",
                           sources));
    QVERIFY(m_db->exec("INSERT INTO dp_wall_scene (id, user_id, wall_id, sort, name) VALUES (1, 0, 1, 0, 'a'), "
                       "(2, 0, 1, 1, 'b')"));
    QList<QVariantList> live;
    QList<QVariantList> scenes;
    for (int scene : {1, 2}) {
        for (int i = 0; i < kWindows; ++i) {
            const QRect r = windowRect(i, scene);
            const QVariantList row{i, r.x(), r.y(), r.width(), r.height(), i, sourceOf(i, scene), scene};
            scenes << row;
            if (scene == 1)
                live << row.mid(0, 7);
        }
    }
    QVERIFY(m_db->execEach("INSERT INTO dp_wall_scene_window (id, wall_id, user_id, left, top, width, height, level, "
                           "source_id, scene_id) VALUES (?1, 1, 0, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                           scenes));
    QVERIFY(m_db->execEach("INSERT INTO dp_wall_window (id, wall_id, user_id, left, top, width, height, level, "
                           "source_id) VALUES (?1, 1, 0, ?2, ?3, ?4, ?5, ?6, ?7)",
                           live));
    QVERIFY(m_db->exec("INSERT INTO dp_wall_scene_audiostate (wall_id, win_id, volume, status, scene_id) VALUES "
                       "(1, -1, 50, 0, 1), (1, -1, 50, 0, 2)"));
    DevsMantain::getInstance()->loadEncoderList(0);
    UIData::getInstance()->m_windowPreviewVal = 0;
}

void BenchScreenScenes::recallHalfChanged()
{
    Screen screen;
    screen.setWallInfo(m_wall);
    screen.resize(1280, 720);
    screen.show();
    QCOMPARE(screen.windows().size(), kWindows);
    qint64 now = 0;
    screen.sceneCallGuard().setClock([&now] { return now += 1000; });

    QVector<qint64> canvas, bare;
    for (int round = 0; round < 2 * kRounds; ++round) {
        const int scene = 2 - round % 2;
        const UnitWindow *first = screen.windows().first().window;
        QElapsedTimer timer;
        timer.start();
        emit screen.signalCallScene(1, kWall, scene);
        canvas << timer.nsecsElapsed();
        if (screen.windows().size() != kWindows || screen.windows().first().window != first
            || screen.windows().at(1).window->m_wallRect != windowRect(1, scene))
            qFatal("scene %d not shown", scene);

        // The same recall again in the database, and the rows read back.
        timer.restart();
        SQLiteDB::WallSceneTable().Call_Scene(kWall, scene, 0);
        QVector<SQLiteDB::WindowInfo> rows;
        SQLiteDB::WallWindowTable().readWindows(kWall, rows);
        bare << timer.nsecsElapsed();
        if (rows.size() != kWindows)
            qFatal("%d rows read", rows.size());
        QCoreApplication::processEvents();
    }
    VideoClientManager::getInstance()->shutdown();

    QVector<qint64> ratios;
    for (int i = 0; i < canvas.size(); ++i)
        ratios << qint64(1000.0 * canvas.at(i) / bare.at(i));
    const double ratio = median(ratios) / 1000.0;
    qInfo("scene recall, %d windows, half changed: %.2f ms; recall and rows alone %.2f ms: %.2f x (target %.1f)",
          kWindows, median(canvas) / 1e6, median(bare) / 1e6, ratio, kTarget);
    QVERIFY(ratio <= kTarget);
}

QTEST_MAIN(BenchScreenScenes)
#include "bench_screenscenes.moc"
