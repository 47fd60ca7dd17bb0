/*
 * Times two jobs of the source widgets against hand-written minimal versions on a bare
 * QTreeWidget, and fails when the better times differ by more than the target factor. initTestCase
 * fills one database that both tests read. Each test wraps its two sides in closures returning
 * milliseconds, which sideBySide runs in turn through InterleavedRounds. After the timing, the
 * tests check the results too, by link counts in the database or by the pictures on the items, so
 * a fast run that did the wrong work does not pass.
 */
#include <QtTest>

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QTableWidget>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "app/appicons.h"
#include "db/uidata.h"
#include "bench/interleavedrounds.h"
#include "net/devsmantainproc.h"
#include "sources/placesourcedlg.h"
#include "sources/sourceproberesults.h"
#include "sources/sourcesicons.h"
#include "sources/srcgrouplistwidget.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

// The place-sources tree and the control-panel source tree at the size of a
// large installation, each against the least a bare widget must do for the
// same items, in one run:
// - 5000 sources in 500 groups, every group below one top group: the dialog
//   read from the database and built, a place shown and the top group
//   ticked (5500 links stored in one transaction), against the same rows
//   read with plain statements into a bare QTreeWidget of nested items, every
//   box set and the links written with one prepared statement each;
// - one picture update of 3000 sources on 3000 IPs from a probe cycle's
//   answers, against a plain hash lookup loop setting the same pictures on a
//   bare QTreeWidget.
class BenchPlaceSourceDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buildAndTickRoot();
    void iconUpdate();

private:
    // Declared before the notifier, so it is destroyed after it.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

namespace {
constexpr int kGroups = 500;
constexpr int kSourcesPerGroup = 10;
constexpr int kProbed = 3000;
// A picture update takes about a millisecond: while a build takes every
// core, seven rounds of it could all be disturbed on one side. More rounds
// only while the best rounds still fall short.
constexpr int kRounds = 21;
// Upper limit of rounds for both tests, reached only when the ratio of the best rounds stays above
// the target.
constexpr int kMaxRounds = 41;
constexpr double kTarget = 2.0;
constexpr int kPlace = 1;

// Both sides in alternating rounds, so that a busy machine slows both alike;
// the best round of each side; `rounds` is set to the rounds taken.
QPair<double, double> sideBySide(const std::function<double()> &baseline, const std::function<double()> &ours,
                                 int *rounds)
{
    // The pair returned has the baseline first, while runUntil takes the measured side first. Keep
    // both orders in mind when changing either: a swap would invert the ratio without any error.
    // When a run fails, both values are -1.
    InterleavedRounds taken;
    const bool ran = taken.runUntil(kTarget, kRounds, kMaxRounds, ours, baseline);
    *rounds = taken.rounds();
    if (!ran)
        return qMakePair(-1.0, -1.0);
    return qMakePair(taken.baselineBest(), taken.measuredBest());
}

// Events are processed before the clock is read again, so the painting and posted events that the
// work causes are part of its time. The clock is steady, so a change of the system time cannot
// distort a round.
template <typename Work> double timed(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

QString ipOf(int i)
{
    // Loopback only: the source tree probes what it lists.
    return QStringLiteral("127.1.%1.%2").arg(i / 250).arg(i % 250 + 1);
}
} // namespace

void BenchPlaceSourceDlg::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    initSourcesIcons();
    initAppIcons();
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // The rights inserted below are all for user 0; the two have to agree.
    UIData::getInstance()->m_currentUserId = 0;
    // Group 1 on top; 2..500 in chains of ten below it.
    QList<QVariantList> groups;
    // Group 2 hangs under 1, 3 under 2 and so on to 11 under 10; 12 starts the next chain under 1.
    // The last chain, 492 to 500, has nine groups. A parent's id is always lower than its child's,
    // which the bare build relies on.
    for (int g = 1; g <= kGroups; ++g)
        groups << QVariantList{g, QStringLiteral("group %1").arg(g), g == 1 ? 0 : ((g - 2) % 10 == 0 ? 1 : g - 1)};
    QVERIFY(m_db->execEach("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (?1, ?2, ?3)", groups));
    QList<QVariantList> userGroups;
    for (int g = 1; g <= kGroups; ++g)
        userGroups << QVariantList{g};
    QVERIFY(m_db->execEach("INSERT INTO dp_user_sourcegroup (user_id, group_id) VALUES (0, ?1)", userGroups));
    QList<QVariantList> sources;
    QList<QVariantList> rights;
    // Ten sources in a row share a group: source 25 goes to group 25 / 10 + 1 = 3. Addresses
    // repeat after 3000, so source 3000 has the same IP as source 0, and the 5000 sources sit on
    // 3000 IPs.
    for (int s = 0; s < kGroups * kSourcesPerGroup; ++s) {
        const QString id = QStringLiteral("source%1").arg(s);
        sources << QVariantList{id, QStringLiteral("encoder %1").arg(s), ipOf(s % kProbed), s / kSourcesPerGroup + 1, s};
        rights << QVariantList{id};
    }
    QVERIFY(m_db->execEach("INSERT INTO dp_source (id, name, ip, group_id, sort, type) VALUES (?1, ?2, ?3, ?4, ?5, 1)",
                           sources));
    QVERIFY(m_db->execEach("INSERT INTO dp_user_source (user_id, source_id) VALUES (0, ?1)", rights));
    QVERIFY(m_db->exec("INSERT INTO dp_place (id, name) VALUES (1, 'P'); INSERT INTO dp_user_place VALUES (0, 1);"));
}

void BenchPlaceSourceDlg::buildAndTickRoot()
{
    // The bare side opens the same database file through a connection of its own, using the plain
    // SQLite calls.
    const QByteArray path = m_db->path().toUtf8();
    // The old links are deleted and the empty tree is shown before the clock starts. Without the
    // delete, later rounds would insert into tables that already hold the same links.
    const auto bareOnce = [&] {
        if (!m_db->exec("DELETE FROM dp_place_source; DELETE FROM dp_place_sourcegroup;"))
            return -1.0;
        QTreeWidget tree;
        tree.resize(500, 700);
        tree.show();
        QCoreApplication::processEvents();
        return timed([&] {
            sqlite3 *db = nullptr;
            sqlite3_open(path.constData(), &db);
            QHash<int, QTreeWidgetItem *> groupItems;
            QList<int> groupIds;
            QStringList sourceIds;
            // The whole tree hangs from this item while it is still outside the widget, so adding
            // children and setting boxes notifies no view until addTopLevelItem.
            auto *top = new QTreeWidgetItem(QStringList{QStringLiteral("top")});
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT id, name, parent_id FROM dp_sourcegroup ORDER BY parent_id", -1, &st,
                               nullptr);
            QList<std::tuple<int, QString, int>> rows;
            while (sqlite3_step(st) == SQLITE_ROW)
                rows << std::make_tuple(sqlite3_column_int(st, 0),
                                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
                                        sqlite3_column_int(st, 2));
            sqlite3_finalize(st);
            // Ascending ids put every parent before its children, so the lookup in the loop finds
            // it; for a parent not yet inserted, value() would return null and addChild would be
            // called on it.
            std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return std::get<0>(a) < std::get<0>(b); });
            for (const auto &r : rows) {
                auto *item = new QTreeWidgetItem(QStringList{std::get<1>(r)});
                item->setCheckState(0, Qt::Checked);
                (std::get<2>(r) == 0 ? top : groupItems.value(std::get<2>(r)))->addChild(item);
                groupItems.insert(std::get<0>(r), item);
                groupIds << std::get<0>(r);
            }
            sqlite3_prepare_v2(db, "SELECT s.id, s.name, s.group_id FROM dp_source s JOIN dp_user_source u ON "
                                   "u.source_id = s.id AND u.user_id = 0 ORDER BY s.sort, s.name",
                               -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto *item = new QTreeWidgetItem(
                    QStringList{QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
                item->setCheckState(0, Qt::Checked);
                // All groups are built by now, so a source can be attached as soon as its row is
                // read.
                groupItems.value(sqlite3_column_int(st, 2))->addChild(item);
                sourceIds << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            }
            sqlite3_finalize(st);
            tree.addTopLevelItem(top);
            // One transaction for all 500 + 5000 links. Outside a transaction SQLite commits each
            // insert by itself, and the baseline would mostly measure those commits.
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_prepare_v2(db, "INSERT INTO dp_place_sourcegroup (place_id, group_id) VALUES (1, ?1)", -1, &st,
                               nullptr);
            for (int g : qAsConst(groupIds)) {
                sqlite3_bind_int(st, 1, g);
                sqlite3_step(st);
                // A stepped statement must be reset before it can be bound again for the next id.
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_prepare_v2(db, "INSERT INTO dp_place_source (place_id, source_id) VALUES (1, ?1)", -1, &st,
                               nullptr);
            for (const QString &id : qAsConst(sourceIds)) {
                const QByteArray utf8 = id.toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy of the text, as utf8 lives for
                // one pass of the loop only.
                sqlite3_bind_text(st, 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            // Every statement has to be finalized before sqlite3_close, which refuses to close a
            // connection that still has open ones.
            sqlite3_finalize(st);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
    };

    // The same job through the dialog: built, shown, a place chosen and the top group ticked,
    // starting from the same emptied link tables as the bare side.
    const auto dialogOnce = [&] {
        if (!m_db->exec("DELETE FROM dp_place_source; DELETE FROM dp_place_sourcegroup;"))
            return -1.0;
        // Declared outside the timed work, so that the dialog still exists for the check after it
        // and its destruction is not measured.
        std::unique_ptr<PlaceSourceDlg> d;
        const double ms = timed([&] {
            d.reset(new PlaceSourceDlg);
            d->show();
            auto *table = d->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
            // Emitting the signal takes the place of a user's click on the first row, the one
            // place in the database. It has to come before the tick, which is meant for the place
            // shown.
            emit table->itemClicked(table->item(0, 1));
            // Only the top group is ticked here; that the tick reaches the 499 groups and 5000
            // sources below it is what the link counts at the end confirm.
            d->rootItem()->child(0)->setCheckState(0, Qt::Checked);
        });
        if (d->rootItem()->child(0)->checkState(0) != Qt::Checked)
            return -1.0;
        return ms;
    };
    int rounds = 0;
    const QPair<double, double> result = sideBySide(bareOnce, dialogOnce, &rounds);
    const double bare = result.first;
    const double dialog = result.second;
    // Catches the -1 that sideBySide returns for a failed run, before the ratio is computed from
    // it.
    QVERIFY(bare > 0);
    QVERIFY(dialog > 0);
    // Each run deletes the links first, so these counts are those of the last run alone: 5000
    // sources and 500 groups, with nothing left over from earlier rounds.
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_place_source WHERE place_id = 1"),
             QString::number(kGroups * kSourcesPerGroup));
    QCOMPARE(m_db->value("SELECT count(*) FROM dp_place_sourcegroup WHERE place_id = 1"), QString::number(kGroups));
    QVERIFY(m_notifier->boxes.isEmpty());
    const double ratio = dialog / bare;
    qInfo("%d sources in %d groups read, built, shown and the top group ticked: dialog %.1f ms, bare QTreeWidget "
          "%.1f ms (best of %d), ratio %.2f",
          kGroups * kSourcesPerGroup, kGroups, dialog, bare, rounds, ratio);
    QTest::setBenchmarkResult(dialog, QTest::WalltimeMilliseconds);
    QVERIFY2(ratio <= kTarget, qPrintable(QString::number(ratio)));
}

void BenchPlaceSourceDlg::iconUpdate()
{
    // Answers of one cycle: two in three IPs answer, every fourth of them
    // without an input.
    QList<QPair<QString, int>> answers;
    // Index 0 answers with 0, 1 with 1, 2 not at all, and 4 with 0 again. That makes 2000 answers,
    // 500 of them without an input, and 1000 silent IPs, so all three pictures occur.
    for (int i = 0; i < kProbed; ++i)
        if (i % 3 != 2)
            answers << qMakePair(ipOf(i), i % 4 == 0 ? 0 : 1);

    SrcGroupListWidget w;
    w.prober()->setQuietSlices(1);
    // Set up before the tree is filled, so that the end of the first probe cycle cannot be missed.
    QSignalSpy finished(w.prober(), &DevsMantainProc::finish);
    w.initSourceTree();
    QVERIFY(finished.wait(60000));
    // With the timer stopped, it starts no further probe cycle that could mix real answers with
    // the prepared ones during the rounds.
    w.timer()->stop();
    // The prober lists each IP once, although 2000 of the 5000 sources share theirs with another
    // source.
    QCOMPARE(w.prober()->ipList().size(), kProbed);
    const QList<QTreeWidgetItem *> &probed = w.sourceItems();
    w.show();
    QCoreApplication::processEvents();

    QTreeWidget tree;
    QList<QTreeWidgetItem *> bareItems;
    // The copies take over only the text and the IP, all that the plain lookup needs, and lie flat
    // without groups.
    for (QTreeWidgetItem *item : qAsConst(probed)) {
        auto *copy = new QTreeWidgetItem(QStringList{item->text(0)});
        copy->setData(0, Qt::UserRole + 2, item->data(0, SrcGroupListWidget::kIpRole));
        bareItems << copy;
    }
    tree.addTopLevelItems(bareItems);
    tree.show();
    QCoreApplication::processEvents();
    // The order matters: 0 is online, 1 no input and 2 offline, and both the bare loop and the
    // expected values below use these indexes.
    const QIcon icons[] = {QIcon(SourceProbeResults::iconPath(SourceProbeResults::State::Online)),
                           QIcon(SourceProbeResults::iconPath(SourceProbeResults::State::NoInput)),
                           QIcon(SourceProbeResults::iconPath(SourceProbeResults::State::Offline))};
    const auto bareOnce = [&] {
        return timed([&] {
            // The hash is rebuilt inside the timing, since taking in the answers is part of an
            // update. Of several answers for one IP the first would count.
            QHash<QString, int> first;
            for (const auto &a : qAsConst(answers))
                if (!first.contains(a.first))
                    first.insert(a.first, a.second);
            for (QTreeWidgetItem *item : qAsConst(bareItems)) {
                const auto it = first.constFind(item->data(0, Qt::UserRole + 2).toString());
                // An IP missing from the hash is offline; otherwise any value but 0 means online,
                // and 0 means no input.
                item->setIcon(0, icons[it == first.constEnd() ? 2 : (it.value() != 0 ? 0 : 1)]);
            }
        });
    };
    // Hands the widget the answers one by one and then the end of the cycle, calling its slots
    // directly, so no network time is included.
    const auto widgetOnce = [&] {
        return timed([&] {
            for (const auto &a : qAsConst(answers))
                w.onSourceState(a.first, a.second);
            w.onSourceAttrFinish();
        });
    };
    int rounds = 0;
    const QPair<double, double> result = sideBySide(bareOnce, widgetOnce, &rounds);
    const double bare = result.first;
    const double widget = result.second;
    // Every source shows what its IP answered.
    QHash<QString, int> expected;
    // Worked out from the index again and not from the answers list. Silence is tested first: 8 is
    // divisible by 4 but gives 8 % 3 = 2, so it is offline, while 4 has no input and 1 is online.
    for (int i = 0; i < kProbed; ++i)
        expected.insert(ipOf(i), i % 3 == 2 ? 2 : (i % 4 == 0 ? 1 : 0));
    // QIcon has no comparison operator, so the pictures are compared as rendered images of 16
    // pixels.
    const QImage images[] = {icons[0].pixmap(16).toImage(), icons[1].pixmap(16).toImage(),
                             icons[2].pixmap(16).toImage()};
    for (QTreeWidgetItem *item : probed)
        QCOMPARE(item->icon(0).pixmap(16).toImage(),
                 images[expected.value(item->data(0, SrcGroupListWidget::kIpRole).toString())]);
    const double ratio = widget / bare;
    qInfo("%d answers for %d sources on %d IPs: source tree %.1f ms, hash lookup on a bare QTreeWidget %.1f ms "
          "(best of %d), ratio %.2f",
          int(answers.size()), int(w.sourceItems().size()), kProbed, widget, bare, rounds, ratio);
    // The figure reported is the widget's own best time; whether the test passes depends on the
    // ratio alone.
    QTest::setBenchmarkResult(widget, QTest::WalltimeMilliseconds);
    QVERIFY2(ratio <= kTarget, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(BenchPlaceSourceDlg)
#include "bench_placesourcedlg.moc"
