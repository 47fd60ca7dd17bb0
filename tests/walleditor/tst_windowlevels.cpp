/*
 * Checks how one window is sent to the top or to the bottom of a list of id and level pairs. Each
 * data row names a list, a window and a direction, and expects a return value that tells whether
 * anything changed and the list as it stands afterwards. The lists are compared as short text,
 * which covers the order of the entries as well as their levels.
 */
#include <QtTest>

#include "walleditor/wallcommandcodec.h"
#include "walleditor/windowlevels.h"

namespace {

using Entry = WallCommandCodec::WindowLevel;

// "id:level" of each entry in list order.
QStringList text(const QVector<Entry> &entries)
{
    QStringList out;
    for (const Entry &e : entries)
        out << QStringLiteral("%1:%2").arg(QChar('A' + e.id)).arg(e.level);
    return out;
}

QVector<Entry> abcd()
{
    // Ids start at 0 and levels at 1, so the window with id 1 has level 2 and reads "B:2".
    return {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
}

} // namespace

// Lets a QVector of entries be a column of the test data. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(WallCommandCodec::WindowLevel)

class TstWindowLevels : public QObject
{
    Q_OBJECT
private slots:
    void permutesTheLevels_data();
    void permutesTheLevels();
};

void TstWindowLevels::permutesTheLevels_data()
{
    QTest::addColumn<QVector<Entry>>("entries");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("raise");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("after");
    // B takes the top level 4, C and D above it each drop by one, and A below it keeps its level.
    QTest::newRow("raise B") << abcd() << 1 << true << true << QStringList{"A:1", "C:2", "D:3", "B:4"};
    QTest::newRow("lower C") << abcd() << 2 << false << true << QStringList{"C:1", "A:2", "B:3", "D:4"};
    QTest::newRow("raise the bottom one") << abcd() << 0 << true << true << QStringList{"B:1", "C:2", "D:3", "A:4"};
    QTest::newRow("raise the top one: nothing") << abcd() << 3 << true << false
                                                << QStringList{"A:1", "B:2", "C:3", "D:4"};
    QTest::newRow("lower the bottom one: nothing") << abcd() << 0 << false << false
                                                   << QStringList{"A:1", "B:2", "C:3", "D:4"};
    QTest::newRow("unknown window: nothing") << abcd() << 9 << true << false
                                             << QStringList{"A:1", "B:2", "C:3", "D:4"};
    QTest::newRow("empty list") << QVector<Entry>{} << 0 << true << false << QStringList{};
    // Gaps between the levels stay: only the values move.
    QTest::newRow("levels with gaps") << QVector<Entry>{{0, 0}, {1, 5}, {2, 9}} << 0 << true << true
                                      << QStringList{"B:0", "C:5", "A:9"};
}

void TstWindowLevels::permutesTheLevels()
{
    QFETCH(QVector<Entry>, entries);
    QFETCH(int, id);
    QFETCH(bool, raise);
    QFETCH(bool, changed);
    QFETCH(QStringList, after);
    // The lambda tells setLevel how to read an entry's id. The list is changed in place, so it is
    // only turned into text after the call.
    QCOMPARE(WindowLevels::setLevel(entries, id, raise, [](const Entry &e) { return e.id; }), changed);
    QCOMPARE(text(entries), after);
}

QTEST_GUILESS_MAIN(TstWindowLevels)
#include "tst_windowlevels.moc"
