// The users page over 10 000 sources in 1 000 groups and 200 places with
// their walls and matrices: rebuilding both trees and clicking an account
// (its rights shown as check boxes), against filling a bare QTreeWidget
// with the same items and check boxes (each side replacing the items of its
// previous round, in alternating rounds, judged by each side's best).
// Target: at most 3 times the bare fill. Then ticking a group of 5 000 sources, which must be one write
// transaction (the database file's change counter moves by one).
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtEndian>
#include <QtTest>

#include "bench/interleavedrounds.h"
#include "client/usermanagerwidget.h"
#include "tests/support/testdatabase.h"

namespace {

const int kSources = 10000;
const int kGroups = 1000;
const int kTopGroups = 100;
const int kPlaces = 200;
const int kBigGroupSources = 5000;
const int kMinRounds = 5;
const int kMaxRounds = 15;
const double kTargetRatio = 3.0;

// Offset 24 of an SQLite file: incremented by every write transaction (in
// the rollback-journal mode the program uses).
quint32 changeCounter(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(28);
    return head.size() == 28 ? qFromBigEndian<quint32>(head.constData() + 24) : 0;
}

} // namespace

class BenchUserManagerWidget : public QObject
{
    Q_OBJECT
private slots:
    void refreshAndClick();
};

void BenchUserManagerWidget::refreshAndClick()
{
    TestDatabase db;
    // Groups 1..100 at the top, each with nine sub-groups; group 1 holds
    // 5 000 sources, the other 5 000 are spread over the sub-groups.
    QVERIFY(db.exec(QByteArray("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ")
                    + QByteArray::number(kGroups)
                    + ") INSERT INTO dp_sourcegroup (id, name, parent_id) SELECT i, 'group ' || i, "
                      "CASE WHEN i <= "
                    + QByteArray::number(kTopGroups) + " THEN 0 ELSE (i - 101) / 9 + 1 END FROM c;"));
    QVERIFY(db.exec(QByteArray("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ")
                    + QByteArray::number(kSources)
                    + ") INSERT INTO dp_source (id, name, group_id, sort) SELECT 'src' || i, '信号源 ' || i, "
                      "CASE WHEN i <= "
                    + QByteArray::number(kBigGroupSources) + " THEN 1 ELSE 101 + i % 900 END, i FROM c;"
                      "INSERT INTO dp_user_source (user_id, source_id) SELECT 0, id FROM dp_source;"));
    QVERIFY(db.exec(QByteArray("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ")
                    + QByteArray::number(kPlaces)
                    + ") INSERT INTO dp_place (id, name) SELECT i, '会议室 ' || i FROM c;"
                      "INSERT INTO dp_user_place (user_id, place_id) SELECT 0, id FROM dp_place;"
                      "INSERT INTO dp_wall (id, name, place_id) SELECT id, 'wall ' || id, id FROM dp_place;"
                      "INSERT INTO dp_wall (id, name, place_id) SELECT id + 1000, 'wall b' || id, id FROM dp_place;"
                      "INSERT INTO dp_matrix (id, name, place_id) SELECT id, 'matrix ' || id, id FROM dp_place;"
                      "INSERT INTO dp_user (id, name, pwd, gen_time, login_cnt, token) VALUES (5, 'op1', '', '', 0, '');"
                      "INSERT INTO dp_user_sourcegroup (user_id, group_id) SELECT 5, id FROM dp_sourcegroup "
                      " WHERE id % 3 = 0;"
                      "INSERT INTO dp_user_source (user_id, source_id) SELECT 5, id FROM dp_source WHERE sort % 3 = 0;"
                      "INSERT INTO dp_user_place (user_id, place_id) SELECT 5, id FROM dp_place WHERE id % 2 = 0;"
                      "INSERT INTO dp_user_wall (user_id, wall_id) SELECT 5, id FROM dp_wall WHERE id % 2 = 0;"));

    UserManagerWidget page;
    page.resize(959, 662);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *table = page.findChild<QTableWidget *>(QStringLiteral("userTable"));
    auto *sourceTree = page.findChild<QTreeWidget *>(QStringLiteral("sourceTree"));
    auto *placeTree = page.findChild<QTreeWidget *>(QStringLiteral("placeTree"));
    QVERIFY(table && sourceTree && placeTree);
    const QRect op1 = table->visualItemRect(table->item(1, 1));

    // The same tree, texts and check boxes, without the page: like the page,
    // it replaces the items of its previous round.
    QTreeWidget bare;
    bare.resize(400, 600);
    bare.setHeaderHidden(true);
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    const auto fillBare = [&]() {
        QElapsedTimer t;
        t.start();
        bare.clear();
        const UserRightsModel &m = page.rightsModel();
        QVector<QTreeWidgetItem *> made(m.nodeCount(), nullptr);
        made[UserRightsModel::sourceRoot()] = new QTreeWidgetItem(&bare, QStringList(QStringLiteral("信号列表")));
        made[UserRightsModel::placeRoot()] = new QTreeWidgetItem(&bare, QStringList(QStringLiteral("场所")));
        for (int i = 2; i < m.nodeCount(); ++i) {
            const UserRightsModel::Node &n = m.node(i);
            made[i] = new QTreeWidgetItem(made.at(n.parent), QStringList(n.name));
            made[i]->setCheckState(0, static_cast<Qt::CheckState>(n.state));
        }
        made.at(0)->setExpanded(true);
        made.at(1)->setExpanded(true);
        QCoreApplication::processEvents();
        return t.nsecsElapsed() / 1e6;
    };
    int items = 0;
    const auto refreshPage = [&]() {
        QElapsedTimer t;
        t.start();
        page.refreshTrees();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, op1.center());
        QCoreApplication::processEvents();
        const double ms = t.nsecsElapsed() / 1e6;
        items = page.rightsModel().nodeCount() - 2;
        // A round that did not show the account's rights fails the run.
        return page.currentUserId() == 5 && items == kGroups + kSources + kPlaces * 4 ? ms : -1.0;
    };
    QVERIFY(refreshPage() >= 0);
    fillBare();
    InterleavedRounds rounds;
    QVERIFY2(rounds.runUntil(kTargetRatio, kMinRounds, kMaxRounds, refreshPage, fillBare),
             "a round did not show the account's rights");
    const double ratio = rounds.ratio();
    qInfo("%d tree items: refreshTrees and a click against a bare QTreeWidget fill: %s (target <= %.1f)", items,
          qPrintable(rounds.summary()), kTargetRatio);

    // Group 1 and its 5 000 sources, in one write.
    QTreeWidgetItem *big = nullptr;
    for (int i = 0; i < page.rightsModel().nodeCount() && !big; ++i) {
        if (page.rightsModel().node(i).kind == UserRightsModel::Group && page.rightsModel().node(i).id == 1)
            big = page.treeItem(i);
    }
    QVERIFY(big);
    QCOMPARE(big->childCount(), 9 + kBigGroupSources);
    const quint32 before = changeCounter(db.path());
    QElapsedTimer tick;
    tick.start();
    big->setCheckState(0, Qt::Checked);
    const qint64 tickNs = tick.nsecsElapsed();
    const quint32 after = changeCounter(db.path());
    qInfo("ticking a group of %d sources: %.0f ms, %u write transaction(s)", kBigGroupSources, tickNs / 1e6,
          after - before);
    QCOMPARE(after - before, 1u);
    QCOMPARE(db.value("SELECT count(*) FROM dp_user_source WHERE user_id = 5 AND source_id IN "
                      "(SELECT id FROM dp_source WHERE group_id = 1)"),
             QString::number(kBigGroupSources));
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QStringLiteral("ratio %1").arg(ratio)));
}

QTEST_MAIN(BenchUserManagerWidget)
#include "bench_usermanagerwidget.moc"
