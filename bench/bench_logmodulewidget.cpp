// "显示所有" on the operation-log page over 100 000 entries (the query of the
// log database, the items with their data, the table filled), against
// filling a bare QTableWidget with the same texts already in memory, in two
// cases: into empty tables (their rows of the round before let go of first,
// outside the timing), and over the rows of the round before, which each
// fill replaces, as "显示所有" and the filter do on an open page. Target: at
// most 2 times the bare fill over the rows before; the fill into empty
// tables is reported beside it.
#include <QtTest>

#include <QElapsedTimer>
#include <QTableWidget>

#include "bench/interleavedrounds.h"
#include "client/logmodulewidget.h"
#include "tests/support/testdatabase.h"

namespace {
const int kRows = 100000;
const int kMinRounds = 3;
const int kMaxRounds = 15;
const double kTargetRatio = 2.0;
} // namespace

class BenchLogModuleWidget : public QObject
{
    Q_OBJECT
private slots:
    void showAll_data();
    void showAll();
};

void BenchLogModuleWidget::showAll_data()
{
    QTest::addColumn<bool>("emptyFirst");
    QTest::addColumn<bool>("checked");
    QTest::newRow("into empty tables") << true << false;
    QTest::newRow("over the rows before") << false << true;
}

void BenchLogModuleWidget::showAll()
{
    QFETCH(bool, emptyFirst);
    QFETCH(bool, checked);
    TestDatabase db;
    QVERIFY(db.exec(QByteArray("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ")
                        + QByteArray::number(kRows)
                        + ") INSERT INTO dp_op_log (userid, type, action, gen_time, client_ip) "
                          "SELECT 0, i % 3, 'admin 用户登录了系统. ' || i, 1700000000 + i, '192.168.1.20' FROM c;",
                    TestDatabase::Db::Log));
    LogModuleWidget page;
    page.resize(902, 469);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The same texts, ready in memory, for the bare fill (taken from the
    // page's first round, which comes first).
    QVector<QStringList> texts;
    texts.reserve(kRows);
    const auto pageFill = [&] {
        if (emptyFirst)
            page.table()->setRowCount(0);
        QElapsedTimer t;
        t.start();
        page.onShowAll();
        QCoreApplication::processEvents();
        const double ms = t.nsecsElapsed() / 1e6;
        if (page.table()->rowCount() != kRows)
            return -1.0;
        if (texts.isEmpty()) {
            for (int r = 0; r < kRows; ++r) {
                QStringList row;
                for (int c = 1; c < 5; ++c)
                    row << page.table()->item(r, c)->text();
                texts << row;
            }
        }
        return ms;
    };
    // One bare table for every round, as the page is one: from its second
    // round on, each fill first lets go of the rows of the one before.
    QTableWidget bare;
    bare.resize(902, 300);
    bare.setColumnCount(5);
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    const auto bareFill = [&] {
        if (texts.size() != kRows)
            return -1.0;
        if (emptyFirst)
            bare.setRowCount(0);
        QElapsedTimer t;
        t.start();
        bare.setRowCount(0);
        bare.setRowCount(kRows);
        for (int r = 0; r < kRows; ++r) {
            auto *tick = new QTableWidgetItem;
            tick->setCheckState(Qt::Unchecked);
            bare.setItem(r, 0, tick);
            for (int c = 0; c < 4; ++c)
                bare.setItem(r, c + 1, new QTableWidgetItem(texts.at(r).at(c)));
        }
        QCoreApplication::processEvents();
        return t.nsecsElapsed() / 1e6;
    };
    InterleavedRounds rounds;
    QVERIFY(checked ? rounds.runUntil(kTargetRatio, kMinRounds, kMaxRounds, pageFill, bareFill)
                    : rounds.run(kMinRounds, pageFill, bareFill));
    qInfo("%d log entries, \"显示所有\" %s against a bare QTableWidget fill: %s%s", kRows,
          emptyFirst ? "into an empty table" : "over the rows before", qPrintable(rounds.summary()),
          checked ? qPrintable(QStringLiteral(" (target %1)").arg(kTargetRatio)) : "");
    if (!checked)
        return;
    QVERIFY2(rounds.ratio() <= kTargetRatio, qPrintable(QStringLiteral("ratio %1").arg(rounds.ratio())));
}

QTEST_MAIN(BenchLogModuleWidget)
#include "bench_logmodulewidget.moc"
