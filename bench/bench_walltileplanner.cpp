// Cutting the background pictures of 8 walls of 4 x 4 nodes (cells of
// 1920 x 1080, a 7680 x 4320 picture each) into their 128 pieces and saving
// them as JPEG, as the configuration push does: each picture decoded once,
// planned, every piece cut, scaled to its cell and saved.
// Baseline: the same cuts, scales and saves written with bare QImage calls
// (copy, scaled, save) from the same decoded pictures, the rectangles known
// beforehand. Target: at most 1.3 times. The two take turns in alternating
// rounds (3, and up to 7 while short), and each side's best round counts.
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstring>

#include "bench/interleavedrounds.h"
#include "walleditor/walltileplanner.h"

namespace {

constexpr int kWalls = 8;
constexpr int kSide = 4;
constexpr double kTarget = 1.3;
constexpr int kMinRounds = 3;
constexpr int kMaxRounds = 7;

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

    QVERIFY(QDir().mkpath(dir.filePath("bare")));
    QString failure;
    // Milliseconds for the 8 walls; every piece written.
    const auto planner = [&]() -> double {
        QElapsedTimer timer;
        timer.start();
        int written = 0;
        for (int w = 0; w < kWalls; ++w) {
            QImage image;
            QVector<WallTile> tiles;
            int skipped = 0;
            if (!image.load(picture) || !WallTilePlanner::plan(wall(w), cells, image.size(), &tiles, &skipped)) {
                failure = QStringLiteral("wall %1 not planned").arg(w);
                return -1;
            }
            QVector<QPair<int, QString>> files;
            int failed = 0;
            WallTilePlanner::saveTiles(image, w, tiles, dir.filePath("bk"), &files, &failed);
            if (failed != 0) {
                failure = QStringLiteral("%1 pieces of wall %2 not saved").arg(failed).arg(w);
                return -1;
            }
            written += files.size();
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (written != kWalls * kSide * kSide) {
            failure = QStringLiteral("%1 pieces written").arg(written);
            return -1;
        }
        return ms;
    };
    const auto bareCalls = [&]() -> double {
        QElapsedTimer timer;
        timer.start();
        int bare = 0;
        for (int w = 0; w < kWalls; ++w) {
            QImage image;
            if (!image.load(picture)) {
                failure = QStringLiteral("the picture did not load");
                return -1;
            }
            for (const SQLiteDB::WallNodeInfo &n : cells) {
                const QRect cut(n.col * 1920, n.row * 1080, 1920, 1080);
                const QString file = dir.filePath(QStringLiteral("bare/%1_%2_%3.jpg").arg(w).arg(n.row).arg(n.col));
                if (image.copy(cut).scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file, "JPG"))
                    ++bare;
            }
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (bare != kWalls * kSide * kSide) {
            failure = QStringLiteral("%1 bare pieces written").arg(bare);
            return -1;
        }
        return ms;
    };
    InterleavedRounds rounds;
    QVERIFY2(rounds.runUntil(kTarget, kMinRounds, kMaxRounds, planner, bareCalls), qPrintable(failure));
    qInfo("tiles of %d walls against bare QImage calls: %s (target %.1f)", kWalls, qPrintable(rounds.summary()),
          kTarget);
    QVERIFY2(rounds.ratio() <= kTarget, qPrintable(QString::number(rounds.ratio())));
}

QTEST_GUILESS_MAIN(BenchWallTilePlanner)
#include "bench_walltileplanner.moc"
