/*
 * Checks the comparison of the windows on a canvas with the rows of a scene, which sorts the
 * difference into changes, rows to create, windows to remove and an optional level to restack
 * from. Each data row holds both input lists and the expected outcome, and describe() turns the
 * changes into short strings that can be compared and printed. Rows and windows are matched by id,
 * but the results hold list positions: toCreate counts into the rows, toRemove into the shown
 * windows.
 */
#include <QtTest>

#include <cstring>

#include "app/utf8text.h"
#include "walleditor/scenerefreshplan.h"

// Test columns travel through QVariant, which needs the element types declared; the QVector of a
// declared type is then known by itself.
Q_DECLARE_METATYPE(SQLiteDB::WindowInfo)
Q_DECLARE_METATYPE(SceneRefreshPlan::Shown)

namespace {

SQLiteDB::WindowInfo row(int id, const QRect &r, const char *source, int level, int stream = 0)
{
    SQLiteDB::WindowInfo info;
    // Zeroed first, so that the fields not set below hold a known value and not what was on the
    // stack.
    std::memset(&info, 0, sizeof info);
    info.id = id;
    info.left = r.x();
    info.top = r.y();
    info.width = r.width();
    info.height = r.height();
    info.level = level;
    info.stream_type = stream;
    copyUtf8Field(info.source_id, QByteArray(source));
    return info;
}

SceneRefreshPlan::Shown shown(int id, const QRect &r, const char *source, int level, int stream = 0)
{
    SceneRefreshPlan::Shown s;
    s.id = id;
    s.wallRect = r;
    s.sourceId = QString::fromLatin1(source);
    s.level = level;
    s.stream = stream;
    return s;
}

// "row>shown:m s l" per change (moved, source, level flags that are set).
QStringList describe(const SceneRefreshPlan &plan)
{
    QStringList out;
    for (const SceneRefreshPlan::Change &c : plan.changes) {
        QString flags;
        flags += c.moved ? "m" : "";
        flags += c.sourceChanged ? "s" : "";
        flags += c.levelChanged ? "l" : "";
        out << QString("%1>%2:%3").arg(c.row).arg(c.shown).arg(flags);
    }
    return out;
}

const QRect A(0, 0, 1920, 1080);
const QRect B(1920, 0, 1920, 1080);
const QRect C(0, 1080, 1920, 1080);

} // namespace

class TstSceneRefreshPlan : public QObject
{
    Q_OBJECT
private slots:
    void plan_data();
    void plan();
};

void TstSceneRefreshPlan::plan_data()
{
    using Rows = QVector<SQLiteDB::WindowInfo>;
    using ShownList = QVector<SceneRefreshPlan::Shown>;
    QTest::addColumn<ShownList>("before");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QVector<int>>("create");
    QTest::addColumn<QVector<int>>("remove");
    QTest::addColumn<int>("restackLevel"); // -1: none

    const ShownList three{shown(1, A, "s1", 0), shown(2, B, "s2", 1), shown(3, C, "s3", 2)};
    QTest::newRow("the same scene again changes nothing")
        << three << Rows{row(1, A, "s1", 0), row(2, B, "s2", 1), row(3, C, "s3", 2)} << QStringList{}
        << QVector<int>{} << QVector<int>{} << -1;
    QTest::newRow("every window moved, none made again")
        << three << Rows{row(1, B, "s1", 0), row(2, C, "s2", 1), row(3, A, "s3", 2)}
        << QStringList{"0>0:m", "1>1:m", "2>2:m"} << QVector<int>{} << QVector<int>{} << -1;
    // Shown window 1 has stream 0 and its row stream 1: the same source on another stream counts
    // as a source change.
    QTest::newRow("another source, and the same source on its other stream")
        << three << Rows{row(1, A, "s9", 0), row(2, B, "s2", 1, 1), row(3, C, "s3", 2)}
        << QStringList{"0>0:s", "1>1:s"} << QVector<int>{} << QVector<int>{} << -1;
    // Row 0 is id 3, found at shown position 2, hence "0>2". Its level goes from 2 to 0, and 0 is
    // where the restacking starts.
    QTest::newRow("levels only: restacked from the first changed row's level")
        << three << Rows{row(3, C, "s3", 0), row(1, A, "s1", 1), row(2, B, "s2", 2)}
        << QStringList{"0>2:l", "1>0:l", "2>1:l"} << QVector<int>{} << QVector<int>{} << 0;
    // Row 0 is the unchanged id 2 and takes shown position 1. Rows 1 and 2 have no window, shown
    // positions 0 and 2 have no row. New rows alone ask for no restacking.
    QTest::newRow("new rows made, windows without a row removed")
        << three << Rows{row(2, B, "s2", 1), row(5, A, "s5", 3), row(6, C, "s6", 4)} << QStringList{}
        << QVector<int>{1, 2} << QVector<int>{0, 2} << -1;
    QTest::newRow("no rows: every window goes")
        << three << Rows{} << QStringList{} << QVector<int>{} << QVector<int>{0, 1, 2} << -1;
    QTest::newRow("an empty canvas makes every row")
        << ShownList{} << Rows{row(4, A, "s1", 0), row(7, B, "s2", 1)} << QStringList{} << QVector<int>{0, 1}
        << QVector<int>{} << -1;
    // The second window with id 1 is neither changed nor listed for removal.
    QTest::newRow("two windows with one id: the first takes the row")
        << ShownList{shown(1, A, "s1", 0), shown(1, B, "s1", 1)} << Rows{row(1, C, "s1", 0)}
        << QStringList{"0>0:m"} << QVector<int>{} << QVector<int>{} << -1;
}

void TstSceneRefreshPlan::plan()
{
    QFETCH(QVector<SceneRefreshPlan::Shown>, before);
    QFETCH(QVector<SQLiteDB::WindowInfo>, rows);
    QFETCH(QStringList, changes);
    QFETCH(QVector<int>, create);
    QFETCH(QVector<int>, remove);
    QFETCH(int, restackLevel);
    const SceneRefreshPlan plan = SceneRefreshPlan::compute(before, rows);
    QCOMPARE(describe(plan), changes);
    QCOMPARE(plan.toCreate, create);
    QCOMPARE(plan.toRemove, remove);
    QCOMPARE(plan.restack, restackLevel >= 0);
    // Without a restack the level has no meaning, so it is left unchecked.
    if (plan.restack)
        QCOMPARE(plan.restackLevel, restackLevel);
}

QTEST_GUILESS_MAIN(TstSceneRefreshPlan)
#include "tst_scenerefreshplan.moc"
