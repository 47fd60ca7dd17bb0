/*
 * Checks that PlaceSourcesWriter applies links and unlinks for one place as a single
 * all-or-nothing change. init() stores links for places 1 and 2, the tests change place 1 only,
 * and links() reads the tables directly so that the writer is not judged by its own read().
 */
#include <QtTest>

#include "sources/placesourceswriter.h"
#include "tests/support/testdatabase.h"

class TstPlaceSourcesWriter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linksAndUnlinks();
    void failureKeepsNothing();

private:
    // Table and column names cannot be bound as SQL parameters, so they are spliced into the text
    // and must be valid identifiers; only the place id is bound.
    QStringList links(const char *table, const char *column, int placeId)
    {
        return m_db->column(QByteArray("SELECT ") + column + " FROM " + table + " WHERE place_id = ?1 ORDER BY "
                                + column,
                            {placeId});
    }
    std::unique_ptr<TestDatabase> m_db;
};

void TstPlaceSourcesWriter::init()
{
    m_db.reset(new TestDatabase);
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->exec("INSERT INTO dp_place_sourcegroup (place_id, group_id) VALUES (1, 5), (1, 6), (2, 5);"
                       "INSERT INTO dp_place_source (place_id, source_id) VALUES (1, 'a'), (1, 'b'), (2, 'a');"));
}

void TstPlaceSourcesWriter::cleanup()
{
    m_db.reset();
}

void TstPlaceSourcesWriter::linksAndUnlinks()
{
    SQLiteDB::UserRightsChange change;
    // Group 6 is linked already and 7 is listed twice. Neither may fail or leave a second row, so
    // {5, 6} becomes {6, 7}. The sources below repeat the pattern with b and c.
    change.linkGroups = {6, 7, 7};
    change.unlinkGroups = {5};
    change.linkSources = QStringList{"b", "c", "c"};
    change.unlinkSources = QStringList{"a"};
    QCOMPARE(PlaceSourcesWriter::apply(1, change), 0);
    QCOMPARE(links("dp_place_sourcegroup", "group_id", 1), (QStringList{"6", "7"}));
    QCOMPARE(links("dp_place_source", "source_id", 1), (QStringList{"b", "c"}));
    // Another place's links stay.
    QCOMPARE(links("dp_place_sourcegroup", "group_id", 2), QStringList{"5"});
    QCOMPARE(links("dp_place_source", "source_id", 2), QStringList{"a"});

    QList<int> groups;
    QStringList sources;
    PlaceSourcesWriter::read(1, &groups, &sources);
    // Sorted here so that the test does not depend on the order in which read() returns the links.
    std::sort(groups.begin(), groups.end());
    sources.sort();
    QCOMPARE(groups, (QList<int>{6, 7}));
    QCOMPARE(sources, (QStringList{"b", "c"}));
    // A change with four empty lists counts as success.
    QCOMPARE(PlaceSourcesWriter::apply(1, SQLiteDB::UserRightsChange()), 0);
}

void TstPlaceSourcesWriter::failureKeepsNothing()
{
    // The source links cannot be written: the group links written before
    // them in the same change are rolled back.
    QVERIFY(m_db->exec("CREATE TRIGGER refuse BEFORE INSERT ON dp_place_source BEGIN SELECT RAISE(ABORT, 'no'); END;"));
    SQLiteDB::UserRightsChange change;
    change.linkGroups = {9};
    // Removing group 5 must be undone as well as adding 9, which is why the groups are expected to
    // be 5 and 6 again.
    change.unlinkGroups = {5};
    change.linkSources = QStringList{"z"};
    QCOMPARE(PlaceSourcesWriter::apply(1, change), 4);
    QCOMPARE(links("dp_place_sourcegroup", "group_id", 1), (QStringList{"5", "6"}));
    QCOMPARE(links("dp_place_source", "source_id", 1), (QStringList{"a", "b"}));
}

QTEST_GUILESS_MAIN(TstPlaceSourcesWriter)
#include "tst_placesourceswriter.moc"
