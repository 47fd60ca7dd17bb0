/*
 * Checks how replies, appended as pairs of address and number, turn into one state for the address
 * asked about, and that clearing drops them. A data row gives the replies as two parallel lists,
 * which the test appends in order before asking for 127.0.0.2.
 */
#include <QtTest>

#include "sources/sourceproberesults.h"

using State = SourceProbeResults::State;
// Needed for State to travel in a QVariant, which is how the data table stores its columns.
Q_DECLARE_METATYPE(State)

class TstSourceProbeResults : public QObject
{
    Q_OBJECT
private slots:
    void stateOf_data();
    void stateOf();
    void clearForgetsTheCycle();
};

void TstSourceProbeResults::stateOf_data()
{
    QTest::addColumn<QStringList>("ips");
    // Must be as long as ips, because the test reads both lists with one index.
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<State>("expected"); // for 127.0.0.2
    QTest::newRow("no reply at all") << QStringList() << QList<int>() << State::Offline;
    QTest::newRow("only others replied") << QStringList{"127.0.0.3"} << QList<int>{1} << State::Offline;
    QTest::newRow("input present") << QStringList{"127.0.0.2"} << QList<int>{3} << State::Online;
    QTest::newRow("no input") << QStringList{"127.0.0.2"} << QList<int>{0} << State::NoInput;
    // The replies are 0 and then 1 for one address; the 0 wins, yet count() still gives 2.
    QTest::newRow("first reply decides") << QStringList{"127.0.0.2", "127.0.0.2"} << QList<int>{0, 1}
                                         << State::NoInput;
}

void TstSourceProbeResults::stateOf()
{
    QFETCH(QStringList, ips);
    QFETCH(QList<int>, states);
    QFETCH(State, expected);
    SourceProbeResults r;
    for (int i = 0; i < ips.size(); ++i)
        r.append(ips.at(i), states.at(i));
    QCOMPARE(r.stateOf(QStringLiteral("127.0.0.2")), expected);
    QCOMPARE(r.count(), ips.size());
}

void TstSourceProbeResults::clearForgetsTheCycle()
{
    SourceProbeResults r;
    r.append(QStringLiteral("127.0.0.2"), 1);
    r.clear();
    QVERIFY(r.isEmpty());
    // With its reply gone, the address reads like one that never answered.
    QCOMPARE(r.stateOf(QStringLiteral("127.0.0.2")), State::Offline);
    QCOMPARE(SourceProbeResults::iconPath(State::Online), QStringLiteral(":/Resources/img/icon/pc.png"));
    QCOMPARE(SourceProbeResults::iconPath(State::NoInput), QStringLiteral(":/Resources/img/icon/pc_disconnect.png"));
    QCOMPARE(SourceProbeResults::iconPath(State::Offline), QStringLiteral(":/Resources/img/icon/pc_offline.png"));
}

QTEST_GUILESS_MAIN(TstSourceProbeResults)
#include "tst_sourceproberesults.moc"
