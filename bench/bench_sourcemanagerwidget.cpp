/*
 * Fills two lists of the program and bare Qt widgets with the same items and fails when the ratio
 * of their times exceeds kTarget. initTestCase must succeed first, since sourceTree loads the
 * groups, sources and rights written there. Each benchmark hands InterleavedRounds two closures,
 * one for the program's widget and one for the baseline. A closure builds and shows a fresh widget
 * first and passes only the filling to timed, so construction stays out of the figures. Checks on
 * the resulting rows and items keep a fast but incomplete fill from passing.
 */
#include <QtTest>

#include <QApplication>
#include <QLoggingCategory>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>

#include "app/appicons.h"
#include "app/mytreewidget.h"
#include "bench/interleavedrounds.h"
#include "sources/sourcegrouptreecontroller.h"
#include "sources/sourcegrouptreeview.h"
#include "sources/sourcemanagerwidget.h"
#include "sources/sourcesicons.h"
#include "tests/support/recordingnotifier.h"
#include "tests/support/testdatabase.h"

// The input page's two lists at their size in a large installation, each
// against the least a bare widget must do for the same items, in one run:
// 1000 found encoders and their 2000 attribute replies (an input and an
// encoder reply each) in the found-device table against the same rows put
// into a bare QTableWidget and updated by row number; a tree of 5000 sources
// in 500 nested groups rebuilt from the database against the same 5500 items
// added flat to a bare QTreeWidget. Both shown and painted.
class BenchSourceManagerWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void foundDevices();
    void sourceTree();

private:
    // Members, because both outlive initTestCase and serve the benchmarks after it. Destruction
    // runs in reverse order, the notifier before the database.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RecordingNotifier> m_notifier;
};

namespace {
constexpr int kDevices = 1000;
// kGroups / kChains is the depth of a chain, 500 / 50 = 10. With a remainder the last chain would
// come out shorter than the others.
constexpr int kGroups = 500;
constexpr int kChains = 50; // 50 chains of 10 nested groups
constexpr int kSourcesPerGroup = 10;
// Odd, so that median has one middle round: index 7 / 2 = 3 of 0 to 6.
constexpr int kRounds = 7;
// Rounds of 5 to 15 milliseconds: beside a build, more of them only
// while the best rounds still fall short.
constexpr int kMaxRounds = 21;
constexpr double kTarget = 2.0;

// Sorts the times of kRounds runs and takes the middle one, so a single slow run does not shift
// the figure as it would an average. Serves the reload figure, which has no baseline to be
// interleaved with.
double median(const std::function<double()> &once)
{
    QVector<double> ms;
    for (int i = 0; i < kRounds; ++i)
        ms << once();
    std::sort(ms.begin(), ms.end());
    return ms.at(kRounds / 2);
}

// Milliseconds for work and the event processing after it. Changing a shown widget mostly
// schedules layout and painting for later; without processEvents inside the measured span that
// cost would be missing.
double timed(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

QByteArray ipOf(int i)
{
    return "10.200." + QByteArray::number(i / 250) + '.' + QByteArray::number(i % 250 + 1);
}

// Writes i into the last two octets as padded hex: 999 = 3 * 256 + 231 gives 02:00:00:00:03:e7.
// Distinct for i below 65536.
QByteArray macOf(int i)
{
    return QByteArray("02:00:00:00:") + QByteArray::number(i / 256, 16).rightJustified(2, '0') + ':'
           + QByteArray::number(i % 256, 16).rightJustified(2, '0');
}

// Zeroes the field and copies at most size - 1 bytes, so the text stays terminated and a longer
// one is cut. size must not be 0, since size - 1 would wrap around.
void setText(char *field, std::size_t size, const QByteArray &text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.constData(), std::min(size - 1, std::size_t(text.size())));
}
} // namespace

void BenchSourceManagerWidget::initTestCase()
{
    // Debug output written during a round would count as time of the widget under test.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    initSourcesIcons();
    initAppIcons();
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    m_notifier.reset(new RecordingNotifier);
    m_notifier->install();
    // The rights below need the id of an existing user. A failed check in initTestCase makes Qt
    // Test skip the benchmarks.
    const int admin = SourceGroupTreeController::lookUpUserId("admin");
    QVERIFY(admin >= 0);
    QList<QVariantList> groups;
    for (int g = 1; g <= kGroups; ++g) {
        // Position within the chain, 0 to 9. Group 1 is a root with parent 0, groups 2 to 10 each
        // hang under the one before, and group 11 has depth 0 again and starts the next chain.
        // Parents are therefore inserted ahead of their children.
        const int depth = (g - 1) % (kGroups / kChains);
        groups << QVariantList{g, QStringLiteral("group %1").arg(g), depth == 0 ? 0 : g - 1};
    }
    QVERIFY(m_db->execEach("INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (?1, ?2, ?3)", groups));
    QList<QVariantList> sources;
    QList<QVariantList> rights;
    // Source s belongs to group s / 10 + 1: 0 to 9 go to group 1, 4999 to group 500. Addresses
    // repeat from source 4000 on, which shares that of source 0, while id, sort and media_url stay
    // distinct.
    for (int s = 0; s < kGroups * kSourcesPerGroup; ++s) {
        const QString id = QStringLiteral("source%1").arg(s);
        sources << QVariantList{id, QStringLiteral("encoder %1").arg(s), QString::fromLatin1(ipOf(s % 4000)),
                                s / kSourcesPerGroup + 1, s, QStringLiteral("%1:9705/channel=0/stream=0").arg(s)};
        rights << QVariantList{admin, id};
    }
    QVERIFY(m_db->execEach("INSERT INTO dp_source (id, name, ip, group_id, sort, media_url, width, height, fps)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1920, 1080, 60)",
                           sources));
    QVERIFY(m_db->execEach("INSERT INTO dp_user_source (user_id, source_id) VALUES (?1, ?2)", rights));
}

// Nodes and replies are prepared once and used by both closures, so neither side's time includes
// making them.
void BenchSourceManagerWidget::foundDevices()
{
    QVector<SearchNode> nodes(kDevices);
    QVector<ViAttrNode> inputs(kDevices);
    QVector<VencAttrNode> encoders(kDevices);
    for (int i = 0; i < kDevices; ++i) {
        setText(nodes[i].ip, sizeof nodes[i].ip, ipOf(i));
        setText(nodes[i].mac, sizeof nodes[i].mac, macOf(i));
        nodes[i].devType = 1;
        nodes[i].deviceId = i + 1;
        // The copy takes the size of the reply's field, which must not be larger than the node's.
        // The input and encoder sizes differ on purpose of the check in pageOnce: column 6 shows
        // which reply wrote it last.
        std::memcpy(inputs[i].ip, nodes[i].ip, sizeof inputs[i].ip);
        std::memcpy(inputs[i].mac, nodes[i].mac, sizeof inputs[i].mac);
        inputs[i].width = 3840;
        inputs[i].height = 2160;
        inputs[i].valid = 1;
        std::memcpy(encoders[i].ip, nodes[i].ip, sizeof encoders[i].ip);
        encoders[i].width = 1280;
        encoders[i].height = 720;
    }

    // Rows are appended one at a time because appendDeviceRow also gets one device per call.
    // Setting the row count once would make the baseline cheaper than the same sequence of
    // changes.
    const auto bareOnce = [&] {
        QTableWidget table(0, SourceManagerWidget::ColumnCount);
        table.resize(1310, 674);
        table.show();
        QCoreApplication::processEvents();
        return timed([&] {
            for (int i = 0; i < kDevices; ++i) {
                const int row = table.rowCount();
                table.setRowCount(row + 1);
                auto *check = new QTableWidgetItem;
                check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                check->setCheckState(Qt::Unchecked);
                table.setItem(row, 0, check);
                // Texts for columns 1 to 7, hence the index c - 1; column 0 holds the check box.
                // Seven texts suffice for a ColumnCount of up to 8, so a further column needs a
                // further text here.
                const QString texts[] = {QString::number(row + 1), QString::number(nodes[i].deviceId),
                                         QString::fromLatin1(nodes[i].ip), QString(), QStringLiteral("1920x1080"),
                                         QStringLiteral("1920x1080"), QStringLiteral("no")};
                for (int c = 1; c < SourceManagerWidget::ColumnCount; ++c)
                    table.setItem(row, c, new QTableWidgetItem(texts[c - 1]));
            }
            // Counterpart of the replies. Row i is device i, so no search by address is needed.
            // Column 6 is written twice, first 3840x2160 from the input and then 1280x720 from the
            // encoder, like the two replies to the page.
            for (int i = 0; i < kDevices; ++i) {
                const QString size = QStringLiteral("%1x%2").arg(inputs[i].width).arg(inputs[i].height);
                table.item(i, 5)->setText(size);
                table.item(i, 6)->setText(size);
                table.item(i, 7)->setText(QStringLiteral("yes"));
                table.item(i, 6)->setText(QStringLiteral("%1x%2").arg(encoders[i].width).arg(encoders[i].height));
            }
        });
    };

    const auto pageOnce = [&] {
        SourceManagerWidget w;
        w.show();
        QCoreApplication::processEvents();
        auto *table = w.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        const double ms = timed([&] {
            for (const SearchNode &n : qAsConst(nodes))
                w.appendDeviceRow(n);
            for (int i = 0; i < kDevices; ++i) {
                w.onViAtrrReturn(inputs.at(i));
                w.onVencAtrrReturn(encoders.at(i));
            }
        });
        // Looks at the last device after the clock has stopped. A negative value in place of a
        // time marks a round in which a row is missing or a reply did not reach it.
        if (table->rowCount() != kDevices || table->item(kDevices - 1, 6)->text() != QStringLiteral("1280x720")
            || w.rowData(kDevices - 1).encodeWidth != 1280)
            return -1.0;
        return ms;
    };
    InterleavedRounds rounds;
    QVERIFY(rounds.runUntil(kTarget, kRounds, kMaxRounds, pageOnce, bareOnce));
    qInfo("%d found devices, %d replies, page table against bare QTableWidget: %s", kDevices, 2 * kDevices,
          qPrintable(rounds.summary()));
    // Reported ahead of the check, so the figure is there even when the target is missed.
    QTest::setBenchmarkResult(rounds.measuredBest(), QTest::WalltimeMilliseconds);
    QVERIFY2(rounds.ratio() <= kTarget, qPrintable(QString::number(rounds.ratio())));
}

void BenchSourceManagerWidget::sourceTree()
{
    // Loaded once, and both closures work from these records, which keeps the database read out of
    // the comparison. The placements number 500 * 11 = 5500, as many as groups and sources
    // together.
    SourceGroupTreeController loaded(SourceGroupTreeController::lookUpUserId("admin"));
    QVERIFY(loaded.load());
    QCOMPARE(loaded.sources().size(), kGroups * kSourcesPerGroup);
    QCOMPARE(loaded.placements().size(), kGroups * (kSourcesPerGroup + 1));

    const auto bareTreeOnce = [&] {
        QTreeWidget tree;
        tree.setColumnCount(2);
        tree.resize(700, 674);
        tree.show();
        QCoreApplication::processEvents();
        return timed([&] {
            const QIcon folder(QStringLiteral(":/Resources/img/icon/folder.png"));
            const QIcon pc(QStringLiteral(":/Resources/img/icon/pc.png"));
            const QBrush gray(Qt::gray);
            QList<QTreeWidgetItem *> items;
            // Items are collected first and handed over in one call, so the tree handles one
            // insertion instead of 5500. The tree owns them from then on.
            items.reserve(kGroups * (kSourcesPerGroup + 1));
            for (const SQLiteDB::SourceGroupInfo &g : loaded.groups()) {
                auto *item = new QTreeWidgetItem(QStringList{g.name});
                item->setIcon(0, folder);
                item->setCheckState(0, Qt::Unchecked);
                items << item;
            }
            for (const DataSSV_Source_DevInfo &s : loaded.sources()) {
                auto *item = new QTreeWidgetItem(QStringList{QString::fromUtf8(s.name), QString::fromLatin1(s.ip)});
                item->setIcon(0, pc);
                item->setForeground(1, gray);
                item->setCheckState(0, Qt::Unchecked);
                items << item;
            }
            tree.addTopLevelItems(items);
        });
    };

    // The same records: the tree built on a fresh tree widget each round.
    int items = 0;
    // The empty tree is set up, shown and painted before the clock starts, so only showLoaded and
    // the painting it causes are timed. The view is declared last and thus destroyed before the
    // controller and the tree it was given.
    const auto buildOnce = [&] {
        MyTreeWidget tree;
        SourceGroupTreeView::applyTreeSettings(&tree);
        tree.resize(700, 674);
        SourceGroupTreeController controller(-1);
        SourceGroupTreeView view(&tree, &controller, &tree);
        view.initTree();
        tree.show();
        // Assigns into the existing object, because the view was given its address.
        controller = loaded;
        QCoreApplication::processEvents();
        const double ms = timed([&] { view.showLoaded(); });
        items = 0;
        // The iterator also visits nested items. Only the last round's count survives, and it is
        // checked after the rounds: 5500 groups and sources and one item more.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            ++items;
        return ms;
    };
    InterleavedRounds rounds;
    QVERIFY(rounds.runUntil(kTarget, kRounds, kMaxRounds, buildOnce, bareTreeOnce));
    QCOMPARE(items, kGroups * (kSourcesPerGroup + 1) + 1);

    // For the record: the whole rebuild of a shown page, database read and
    // the old items' deletion included.
    MyTreeWidget tree;
    SourceGroupTreeView::applyTreeSettings(&tree);
    tree.resize(700, 674);
    SourceGroupTreeController controller(SourceGroupTreeController::lookUpUserId("admin"));
    SourceGroupTreeView view(&tree, &controller, &tree);
    view.initTree();
    tree.show();
    QCoreApplication::processEvents();
    // Only reported, without a target.
    const double reload = median([&] { return timed([&] { view.reloadTree(); }); });

    qInfo("%d sources in %d nested groups, tree built against a bare QTreeWidget (the same items flat): %s; "
          "rebuilt from the database %.1f ms (median of %d)",
          kGroups * kSourcesPerGroup, kGroups, qPrintable(rounds.summary()), reload, kRounds);
    QTest::setBenchmarkResult(rounds.measuredBest(), QTest::WalltimeMilliseconds);
    QVERIFY2(rounds.ratio() <= kTarget, qPrintable(QString::number(rounds.ratio())));
}

// Widgets need a full QApplication, so the guiless main would not do here.
QTEST_MAIN(BenchSourceManagerWidget)
#include "bench_sourcemanagerwidget.moc"
