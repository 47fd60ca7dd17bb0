// Cutting the background pictures of 8 walls of 4 x 4 nodes (cells of
// 1920 x 1080, a 7680 x 4320 picture each) into their 128 pieces and saving
// them as JPEG, as the configuration push does: each picture decoded once,
// planned, every piece cut, scaled to its cell and saved.
// Baseline: the same cuts, scales and saves written with bare QImage calls
// (copy, scaled, save) from the same decoded pictures, the rectangles known
// beforehand. Target: at most 1.3 times. One run of each, side by side.
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstring>

#include "walleditor/walltileplanner.h"

namespace {

constexpr int kWalls = 8;
constexpr int kSide = 4;
constexpr double kTarget = 1.3;

SQLiteDB::WallInfo wall(int id)
{
    SQLiteDB::WallInfo w;
    std::memset(&w, 0, sizeof w);
    w.id = id;
    w.rows = kSide;
    w.cols = kSide;
    w.unitw = 1920;
    w.unith = 1080;
    w.ledw = kSide * 1920;
    w.ledh = kSide * 1080;
    return w;
}

QVector<SQLiteDB::WallNodeInfo> nodes()
{
    QVector<SQLiteDB::WallNodeInfo> list;
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            SQLiteDB::WallNodeInfo n;
            std::memset(&n, 0, sizeof n);
            qstrncpy(n.ip, QByteArray("127.0.0.").append(QByteArray::number(1 + r * kSide + c)).constData(),
                     sizeof n.ip);
            n.row = r;
            n.col = c;
            n.width = 1920;
            n.height = 1080;
            list.append(n);
        }
    }
    return list;
}

} // namespace

class BenchWallTilePlanner : public QObject
{
    Q_OBJECT
private slots:
    void tilesAgainstBareImageCalls();
};

void BenchWallTilePlanner::tilesAgainstBareImageCalls()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage source(kSide * 1920, kSide * 1080, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = qRgb(x & 255, y & 255, (x + y) & 255);
    }
    const QString picture = dir.filePath("wall.jpg");
    QVERIFY(source.save(picture, "JPG"));
    const QVector<SQLiteDB::WallNodeInfo> cells = nodes();

    QElapsedTimer timer;
    timer.start();
    int written = 0;
    for (int w = 0; w < kWalls; ++w) {
        QImage image;
        QVERIFY(image.load(picture));
        QVector<WallTile> tiles;
        int skipped = 0;
        QVERIFY(WallTilePlanner::plan(wall(w), cells, image.size(), &tiles, &skipped));
        QVector<QPair<int, QString>> files;
        int failed = 0;
        WallTilePlanner::saveTiles(image, w, tiles, dir.filePath("bk"), &files, &failed);
        QCOMPARE(failed, 0);
        written += files.size();
    }
    const qint64 plannerNs = timer.nsecsElapsed();
    QCOMPARE(written, kWalls * kSide * kSide);

    QVERIFY(QDir().mkpath(dir.filePath("bare")));
    timer.restart();
    int bare = 0;
    for (int w = 0; w < kWalls; ++w) {
        QImage image;
        QVERIFY(image.load(picture));
        for (const SQLiteDB::WallNodeInfo &n : cells) {
            const QRect cut(n.col * 1920, n.row * 1080, 1920, 1080);
            const QString file = dir.filePath(QStringLiteral("bare/%1_%2_%3.jpg").arg(w).arg(n.row).arg(n.col));
            if (image.copy(cut).scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file, "JPG"))
                ++bare;
        }
    }
    const qint64 bareNs = timer.nsecsElapsed();
    QCOMPARE(bare, written);

    const double ratio = double(plannerNs) / double(bareNs);
    qInfo("tiles of %d walls: %.1f ms, bare QImage calls %.1f ms, ratio %.2f (target %.1f)", kWalls,
          plannerNs / 1e6, bareNs / 1e6, ratio, kTarget);
    QVERIFY2(ratio <= kTarget, qPrintable(QString::number(ratio)));
}

QTEST_GUILESS_MAIN(BenchWallTilePlanner)
#include "bench_walltileplanner.moc"
