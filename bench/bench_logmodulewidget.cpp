// "显示所有" on the operation-log page over 100 000 entries (the query of the
// log database, the items with their data, the table filled), against
// filling a bare QTableWidget with the same texts already in memory.
// Target: at most 2 times the bare fill.
#include <QtTest>

#include <QElapsedTimer>
#include <QTableWidget>

#include "client/logmodulewidget.h"
#include "tests/support/testdatabase.h"

namespace {
const int kRows = 100000;
const int kRounds = 3;
const double kTargetRatio = 2.0;
} // namespace

class BenchLogModuleWidget : public QObject
{
    Q_OBJECT
private slots:
    void showAll();
};

void BenchLogModuleWidget::showAll()
{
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

    // The same texts, ready in memory, for the bare fill.
    QVector<QStringList> texts;
    texts.reserve(kRows);
    qint64 bestPage = std::numeric_limits<qint64>::max();
    qint64 bestBare = std::numeric_limits<qint64>::max();
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        page.onShowAll();
        QCoreApplication::processEvents();
        bestPage = qMin(bestPage, t.nsecsElapsed());
        QCOMPARE(page.table()->rowCount(), kRows);
        if (texts.isEmpty()) {
            for (int r = 0; r < kRows; ++r) {
                QStringList row;
                for (int c = 1; c < 5; ++c)
                    row << page.table()->item(r, c)->text();
                texts << row;
            }
        }

        QTableWidget bare;
        bare.resize(902, 300);
        bare.setColumnCount(5);
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));
        t.restart();
        bare.setRowCount(kRows);
        for (int r = 0; r < kRows; ++r) {
            auto *tick = new QTableWidgetItem;
            tick->setCheckState(Qt::Unchecked);
            bare.setItem(r, 0, tick);
            for (int c = 0; c < 4; ++c)
                bare.setItem(r, c + 1, new QTableWidgetItem(texts.at(r).at(c)));
        }
        QCoreApplication::processEvents();
        bestBare = qMin(bestBare, t.nsecsElapsed());
    }
    const double ratio = double(bestPage) / double(bestBare);
    qInfo("%d log entries: \"显示所有\" %.0f ms, bare QTableWidget fill %.0f ms, ratio %.2f (target <= %.1f)", kRows,
          bestPage / 1e6, bestBare / 1e6, ratio, kTargetRatio);
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QStringLiteral("ratio %1").arg(ratio)));
}

QTEST_MAIN(BenchLogModuleWidget)
#include "bench_logmodulewidget.moc"
