/*
 * Tests the source tree against a test database and fake devices on loopback addresses: how it is
 * built for a place, how clicks and the menu pick the current source, how a probe cycle sets the
 * icons, how the filter hides items and what a drag carries. The widgets write their picks into
 * the shared UIData object, so init() empties those and fills a new database before each test, and
 * cleanup() drops the database again. A tree has no items to look up until initSourceTree() has
 * run. The last test covers the pre-layout tree and the flat source list.
 */
#include <QtTest>

#include <QDataStream>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>

#include "db/uidata.h"
#include "net/devsmantainproc.h"
#include "sources/prelayoutsrcgrouplistwidget.h"
#include "sources/sourceinfouserdata.h"
#include "sources/srcgrouplistwidget.h"
#include "sources/srclistwidget.h"
#include "walleditor/itemmodeldragcodec.h"
#include "tests/support/fakedevice.h"
#include "tests/support/testdatabase.h"

namespace {

// The command the fake devices count and can be told to leave unanswered; the probe tests use both
// to follow a cycle.
constexpr quint32 kInputStateQuery = 0x7646;

// Leaves multicast and broadcast off, so the devices are reached through their own loopback
// addresses.
FakeDevice::Options unicastOnly()
{
    FakeDevice::Options o;
    o.multicast = false;
    o.broadcast = false;
    return o;
}

// QIcon has no equality operator, so icons are compared by their pixels, with both sides drawn at
// the same size.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16).toImage();
}

QImage iconImage(const char *path)
{
    return iconImage(QIcon(QString::fromLatin1(path)));
}

} // namespace

// The fixture: groups G (1) > H (2), and K (3) that place 1 does not show;
// sources a, b in H, c in G, d in K, e under the top, and a splicing
// encoder z (type 93) in G. a and d share one IP.
class TstSrcGroupListWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void treeOfPlace_data();
    void treeOfPlace();
    void clicksAndMenu();
    void probeCycles_data();
    void probeCycles();
    void filterShowsMatchesWithAncestors();
    void dragCarriesNoAddress();
    void forgedRecordReadsEmpty();
    void preLayoutTreeAndSourceList();

private:
    // Searches all levels and returns the first match, or null if there is none. Most callers use
    // the result unchecked, so the text must exist in the fixture, where the names are unique.
    QTreeWidgetItem *find(SrcGroupListWidget &w, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = w.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Writes a subtree as one line, with the children in brackets after their parent and in tree
    // order: H holding a and b gives "H(a b)". The item must not be null.
    QString shape(QTreeWidgetItem *item)
    {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i)
            children << shape(item->child(i));
        return children.isEmpty() ? item->text(0) : item->text(0) + "(" + children.join(' ') + ")";
    }
    // Lists the items from the top down, each parent before its children. isHidden() tells only
    // about the item's own flag, so items in collapsed branches are listed too, and a child of a
    // hidden parent is left out only if it is hidden itself.
    QString visible(SrcGroupListWidget &w)
    {
        QStringList out;
        QTreeWidgetItemIterator it(w.tree());
        for (; *it; ++it)
            if (!(*it)->isHidden())
                out << (*it)->text(0);
        return out.join(' ');
    }
    std::unique_ptr<TestDatabase> m_db;
};

void TstSrcGroupListWidget::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    // z is linked to both the user and place 1, so its absence from the expected trees comes from
    // its type and not from a missing link. Place 1 leaves out group K and the sources b and d.
    QVERIFY(m_db->exec(
        "INSERT INTO dp_sourcegroup (id, name, parent_id) VALUES (1, 'G', 0), (2, 'H', 1), (3, 'K', 0);"
        "INSERT INTO dp_user_sourcegroup (user_id, group_id) VALUES (0, 1), (0, 2), (0, 3);"
        "INSERT INTO dp_source (id, name, ip, group_id, sort, type) VALUES"
        " ('ida', 'a', '127.0.0.2', 2, 1, 1), ('idb', 'b', '127.0.0.3', 2, 2, 1), ('idc', 'c', '127.0.0.4', 1, 3, 1),"
        " ('idd', 'd', '127.0.0.2', 3, 4, 1), ('ide', 'e', '127.0.0.5', 0, 5, 5), ('idz', 'z', '127.0.0.6', 1, 6, 93);"
        "INSERT INTO dp_user_source (user_id, source_id) VALUES (0, 'ida'), (0, 'idb'), (0, 'idc'), (0, 'idd'),"
        " (0, 'ide'), (0, 'idz');"
        "INSERT INTO dp_place (id, name) VALUES (1, 'P');"
        "INSERT INTO dp_user_place (user_id, place_id) VALUES (0, 1);"
        "INSERT INTO dp_place_sourcegroup (place_id, group_id) VALUES (1, 1), (1, 2);"
        "INSERT INTO dp_place_source (place_id, source_id) VALUES (1, 'ida'), (1, 'idc'), (1, 'ide'), (1, 'idz');"));
    UIData::getInstance()->m_currentUserId = 0;
    // UIData outlives a single test, and clicksAndMenu() expects an empty id after it has clicked
    // a group.
    UIData::getInstance()->m_selectedSource = SourceInfo{};
    UIData::getInstance()->m_selectedLayoutSource = SourceInfo{};
}

void TstSrcGroupListWidget::cleanup()
{
    UIData::getInstance()->m_currentUserId = -1;
    m_db.reset();
}

void TstSrcGroupListWidget::treeOfPlace_data()
{
    QTest::addColumn<int>("placeId");
    QTest::addColumn<QString>("expected");
    // Groups come before sources on a level: H stands ahead of c inside G, and e comes last at the
    // top. With place 1, H loses b, and K goes together with d.
    QTest::newRow("every source of the user") << 0 << "信号列表(G(H(a b) c) K(d) e)";
    QTest::newRow("only the place's") << 1 << "信号列表(G(H(a) c) e)";
}

void TstSrcGroupListWidget::treeOfPlace()
{
    QFETCH(int, placeId);
    QFETCH(QString, expected);
    SrcGroupListWidget w;
    // The place is set ahead of the build so that the build sees it; 0 puts no place limit on the
    // tree.
    w.setPlaceId(placeId);
    w.initSourceTree();
    QCOMPARE(w.size(), QSize(547, 457));
    QCOMPARE(shape(w.rootItem()), expected);
    QTreeWidgetItem *a = find(w, "a");
    QCOMPARE(a->data(0, SrcGroupListWidget::kIdRole).toString(), QStringLiteral("ida"));
    QCOMPARE(a->data(0, SrcGroupListWidget::kLevelRole).toInt(), 1);
    QCOMPARE(a->data(0, SrcGroupListWidget::kIpRole).toString(), QStringLiteral("127.0.0.2"));
    // A source can be dragged, while a group can be neither dragged nor dropped on.
    QVERIFY(a->flags() & Qt::ItemIsDragEnabled);
    QVERIFY(!(find(w, "G")->flags() & (Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled)));
    QCOMPARE(find(w, "G")->data(0, SrcGroupListWidget::kIdRole).toUInt(), 1u);
    // Until a cycle ends every source shows the plain picture.
    QCOMPARE(iconImage(a->icon(0)), iconImage(":/Resources/img/icon/pc.png"));
}

void TstSrcGroupListWidget::clicksAndMenu()
{
    SrcGroupListWidget w;
    w.initSourceTree();
    QSignalSpy menu(&w, &SrcGroupListWidget::signalRightMenu);
    QTreeWidgetItem *g = find(w, "G");
    QTreeWidgetItem *b = find(w, "b");
    QVERIFY(!g->isExpanded());
    // Emitting the signal runs the connected slots without a mouse event, so the expansion seen
    // here comes from the widget's own handling.
    emit w.tree()->itemClicked(g, 0);
    QVERIFY(g->isExpanded());
    // A click on a group toggles it but picks no source, so the id is still the empty one from
    // init().
    QCOMPARE(UIData::getInstance()->m_selectedSource.id[0], '\0');
    emit w.tree()->itemClicked(g, 0);
    QVERIFY(!g->isExpanded());

    emit w.tree()->itemClicked(b, 0);
    QCOMPARE(QString::fromUtf8(UIData::getInstance()->m_selectedSource.id), QStringLiteral("idb"));
    QCOMPARE(QString::fromUtf8(UIData::getInstance()->m_selectedSource.ip), QStringLiteral("127.0.0.3"));
    QVERIFY(!b->isExpanded());

    // Nothing selected, then a group selected: no menu, no new source.
    emit w.tree()->customContextMenuRequested(QPoint());
    w.tree()->setCurrentItem(g);
    emit w.tree()->customContextMenuRequested(QPoint());
    QCOMPARE(menu.size(), 0);
    QCOMPARE(QString::fromUtf8(UIData::getInstance()->m_selectedSource.id), QStringLiteral("idb"));
    // The point sent is the same in all three requests, so it is the current item that decides
    // whether a menu opens and which source becomes selected.
    w.tree()->setCurrentItem(find(w, "c"));
    emit w.tree()->customContextMenuRequested(QPoint());
    QCOMPARE(menu.size(), 1);
    QCOMPARE(QString::fromUtf8(UIData::getInstance()->m_selectedSource.id), QStringLiteral("idc"));

    emit w.tree()->itemEntered(b, 0);
    QCOMPARE(b->toolTip(0), QStringLiteral("b"));
}

void TstSrcGroupListWidget::probeCycles_data()
{
    QTest::addColumn<bool>("devicesAnswer");
    QTest::addColumn<QStringList>("pictures"); // for a, b, c, d, e
    const QString online = ":/Resources/img/icon/pc.png";
    const QString noInput = ":/Resources/img/icon/pc_disconnect.png";
    const QString offline = ":/Resources/img/icon/pc_offline.png";
    QTest::newRow("input, no input, silent") << true << QStringList{online, noInput, offline, online, offline};
    QTest::newRow("nobody answers") << false << QStringList{offline, offline, offline, offline, offline};
}

void TstSrcGroupListWidget::probeCycles()
{
    QFETCH(bool, devicesAnswer);
    QFETCH(QStringList, pictures);
    // 127.0.0.2 has an input, 127.0.0.3 has none, 127.0.0.4 is silent.
    FakeDevice two(QHostAddress(QStringLiteral("127.0.0.2")));
    FakeDevice three(QHostAddress(QStringLiteral("127.0.0.3")));
    FakeDevice four(QHostAddress(QStringLiteral("127.0.0.4")));
    ViAttrNode input{};
    two.inputs = {input};
    two.inputStates = {1};
    three.inputs = {input};
    three.inputStates = {0};
    QVERIFY(two.start(unicastOnly()));
    QVERIFY(three.start(unicastOnly()));
    QVERIFY(four.start(unicastOnly()));
    // This device runs but does not answer, which must end in the same picture as having no device
    // at all.
    four.setSilent(kInputStateQuery);
    if (!devicesAnswer) {
        two.setSilent(kInputStateQuery);
        three.setSilent(kInputStateQuery);
    }

    SrcGroupListWidget w;
    // Set before initSourceTree(), since the first cycle starts without the timer.
    w.prober()->setQuietSlices(4);
    // The spy has to be in place before the tree is built, or the end of the first cycle could be
    // missed.
    QSignalSpy finished(w.prober(), &DevsMantainProc::finish);
    w.initSourceTree();
    // Two sources on one IP: one entry, one query.
    QCOMPARE(w.prober()->ipList(), (QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}));
    // The first cycle runs without waiting for the timer.
    QTRY_COMPARE(two.count(kInputStateQuery), 1);
    QVERIFY(finished.wait(10000));
    // Polled and not checked at once, as the timer may be started only after the finish signal has
    // been delivered.
    QTRY_VERIFY(w.timer()->isActive());
    QCOMPARE(w.timer()->interval(), SrcGroupListWidget::kCyclePauseMs);
    QStringList names{"a", "b", "c", "d", "e"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(iconImage(find(w, names.at(i))->icon(0)), iconImage(pictures.at(i).toLatin1().constData()));
    // Counted once more after the cycle, because the wait above returns at the first query and
    // would not notice a second one.
    QCOMPARE(two.count(kInputStateQuery), 1);
    // Five sources have items: the groups are not counted, and z has no item.
    QCOMPARE(w.sourceItems().size(), 5);
}

void TstSrcGroupListWidget::filterShowsMatchesWithAncestors()
{
    SrcGroupListWidget w;
    w.initSourceTree();
    // K is opened and G left closed, so the end of the test can tell whether clearing the filter
    // brings back each group's own state.
    find(w, "K")->setExpanded(true);
    w.searchText(QStringLiteral("B"));
    // The match ignores case: "B" finds b, and G and H stay visible only as its ancestors.
    QCOMPARE(visible(w), QStringLiteral("信号列表 G H b"));
    // A matching group shows without its children.
    w.searchText(QStringLiteral("k"));
    QCOMPARE(visible(w), QStringLiteral("信号列表 K"));
    w.searchText(QString());
    QCOMPARE(visible(w), QStringLiteral("信号列表 G H a b c K d e"));
    QVERIFY(find(w, "K")->isExpanded());
    QVERIFY(!find(w, "G")->isExpanded());
}

void TstSrcGroupListWidget::dragCarriesNoAddress()
{
    SrcGroupListWidget w;
    w.initSourceTree();
    QTreeWidgetItem *a = find(w, "a");
    // Read from the inside out, the four indexes are the root item, G, H and a.
    const QModelIndex index = w.tree()->model()->index(0, 0, w.tree()->model()->index(0, 0,
        w.tree()->model()->index(0, 0, w.tree()->model()->index(0, 0))));
    QCOMPARE(index.data().toString(), QStringLiteral("a"));
    // mimeData() returns a new object that the caller owns.
    std::unique_ptr<QMimeData> mime(w.tree()->model()->mimeData({index}));
    QVERIFY(mime);
    QByteArray encoded = mime->data(QStringLiteral("application/x-qabstractitemmodeldatalist"));
    // The item model format holds row, column and a map of roles for each item; one index was
    // dragged, so one record is read.
    QDataStream in(&encoded, QIODevice::ReadOnly);
    int row = 0;
    int col = 0;
    QMap<int, QVariant> roles;
    in >> row >> col >> roles;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(roles.value(Qt::UserRole).toString(), QStringLiteral("ida"));
    // value() gives a default record when the variant holds another type, so the id check also
    // proves that the record came through the stream.
    const SourceInfo carried = roles.value(SrcGroupListWidget::kRecordRole).value<SourceInfoUserData>().info;
    QCOMPARE(QString::fromUtf8(carried.id), QStringLiteral("ida"));
    QCOMPARE(QString::fromUtf8(carried.media_url), QString::fromUtf8(SrcGroupListWidget::sourceOf(a).media_url));
    // A pointer stored under a role would show up as a 64-bit integer or a void pointer, and it
    // would mean nothing to a receiver in another process.
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        const int type = it.value().userType();
        QVERIFY2(type != QMetaType::LongLong && type != QMetaType::ULongLong && type != QMetaType::VoidStar,
                 qPrintable(QString::number(it.key())));
    }
    // The wall canvas's decoder takes the drag and finds the source's id.
    QVector<ItemModelDragRecord> records;
    QString why;
    QVERIFY2(ItemModelDragCodec::decode(encoded, &records, &why), qPrintable(why));
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.last().data.value(Qt::UserRole).toString(), QStringLiteral("ida"));
    QCOMPARE(records.last().data.value(Qt::DisplayRole).toString(), QStringLiteral("a"));
}

void TstSrcGroupListWidget::forgedRecordReadsEmpty()
{
    SourceInfoUserData::registerType();
    // A record of the wrong size, and one whose texts are not terminated.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QByteArray("short");
    }
    QDataStream in(bytes);
    SourceInfoUserData data;
    // Set to a non-zero value so that the 0 expected below shows that a failed read empties the
    // record and does not just leave it alone.
    data.info.type = 7;
    in >> data;
    QCOMPARE(in.status(), QDataStream::ReadCorruptData);
    QCOMPARE(data.info.type, 0);

    QByteArray full(int(sizeof(SourceInfo)), 'x');
    QByteArray framed;
    {
        QDataStream out(&framed, QIODevice::WriteOnly);
        out << full;
    }
    QDataStream in2(framed);
    in2 >> data;
    QCOMPARE(in2.status(), QDataStream::Ok);
    // The size was right, so the read succeeds, but the last byte of each text must have become a
    // terminator. That makes the length the array size less one; without it qstrlen() would run
    // past the field.
    QCOMPARE(qstrlen(data.info.id), sizeof(data.info.id) - 1);
    QCOMPARE(qstrlen(data.info.name), sizeof(data.info.name) - 1);
}

void TstSrcGroupListWidget::preLayoutTreeAndSourceList()
{
    FakeDevice two(QHostAddress(QStringLiteral("127.0.0.2")));
    QVERIFY(two.start(unicastOnly()));
    {
        PreLayoutSrcGroupListWidget w;
        w.prober()->setQuietSlices(2);
        w.initSourceTree();
        emit w.tree()->itemClicked(find(w, "c"), 0);
        QCOMPARE(QString::fromUtf8(UIData::getInstance()->m_selectedLayoutSource.id), QStringLiteral("idc"));
        // This tree keeps its pick in a field of its own, so choosing a source here must not
        // change the main tree's choice.
        QCOMPARE(UIData::getInstance()->m_selectedSource.id[0], '\0');
        // Probing is off: the cycle sends nothing.
        QTest::qWait(0);
        // The event loop has had a turn by now, so work queued while building the tree could
        // already have run.
        QCOMPARE(two.count(kInputStateQuery), 0);
        w.setProbing(true);
        QSignalSpy finished(w.prober(), &DevsMantainProc::finish);
        // Called directly in place of the timer, so the test need not sit through the pause.
        w.onTimeOut();
        QVERIFY(finished.wait(10000));
        QCOMPARE(two.count(kInputStateQuery), 1);
    }

    // Unlike the pre-layout tree, this list writes its pick to m_selectedSource, which was still
    // empty above.
    SrcListWidget list;
    // Zeroing the record leaves the fields not set below empty and its texts terminated.
    SourceInfo s{};
    qstrcpy(s.id, "idq");
    qstrcpy(s.name, "q");
    list.addSource(s);
    emit list.list()->itemClicked(list.list()->item(0));
    QCOMPARE(QString::fromUtf8(UIData::getInstance()->m_selectedSource.id), QStringLiteral("idq"));
    // "x" does not occur in "q". The item is hidden and not removed, so item(0) still finds it.
    list.searchText(QStringLiteral("x"));
    QVERIFY(list.list()->item(0)->isHidden());
}

QTEST_MAIN(TstSrcGroupListWidget)
#include "tst_srcgrouplistwidget.moc"
