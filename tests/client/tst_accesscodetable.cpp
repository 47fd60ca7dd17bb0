#include <QFile>
#include <QSettings>
#include <QtTest>

#include "client/accesscodetable.h"
#include "tests/support/testworkdir.h"

namespace {

// The installers' codes, as the README lists them.
struct Code
{
    const char *code;
    int level;
};
const Code kDefaultCodes[] = {
    {"kvm7set", 1}, {"7315046", 1}, {"dev2typ", 2}, {"6402173", 2},
    {"resetlevel", 3}, {"5820931", 3}, {"ctrl5io", 5}, {"9047361", 5},
};

} // namespace

class TestAccessCodeTable : public QObject
{
    Q_OBJECT
private slots:
    void theDefaultCodesGrantTheirLevels()
    {
        const AccessCodeTable table = AccessCodeTable::defaults();
        QCOMPARE(table.entries().size(), 8);
        for (const Code &c : kDefaultCodes) {
            const QString code = QString::fromLatin1(c.code);
            QCOMPARE(table.levelOf(code), c.level);
            QCOMPARE(table.levelOf(code + QLatin1Char('0')), 0);
            QCOMPARE(table.levelOf(code.left(code.size() - 1)), 0);
        }
        QCOMPARE(table.levelOf(QStringLiteral("Kvm7set")), 0);
        QCOMPARE(table.levelOf(QString()), 0);
    }

    void theProgramHoldsNoCodeAsText()
    {
        QFile lib(QStringLiteral(CLIENT_CORE_FILE));
        QVERIFY2(lib.open(QIODevice::ReadOnly), CLIENT_CORE_FILE);
        const QByteArray bytes = lib.readAll();
        QVERIFY(bytes.contains("31e7dc7c2b7d7b7d"));
        for (const Code &c : kDefaultCodes)
            QVERIFY2(!bytes.contains(c.code), c.code);
    }

    void aHandWrittenSettingIsRead()
    {
        TestWorkDir dir;
        const AccessCodeTable::Entry a = AccessCodeTable::makeEntry(1, "aa", QStringLiteral("first1"));
        const AccessCodeTable::Entry b = AccessCodeTable::makeEntry(5, "bb", QStringLiteral("second2"));
        QVERIFY(dir.writeFile(QStringLiteral("config.ini"),
                              "[security]\naccess_codes=1:aa:" + a.digest.toHex() + ",5:bb:" + b.digest.toHex() + "\n"));
        const AccessCodeTable table = AccessCodeTable::fromSettings();
        QCOMPARE(table.entries().size(), 2);
        QCOMPARE(table.levelOf(QStringLiteral("first1")), 1);
        QCOMPARE(table.levelOf(QStringLiteral("second2")), 5);
        QCOMPARE(table.levelOf(QStringLiteral("kvm7set")), 0);
    }

    void theFirstLevelInOrderWins()
    {
        // One code for two levels: 1, 2, 3, 5 is the order, whatever the table's.
        const AccessCodeTable table({AccessCodeTable::makeEntry(5, "a", QStringLiteral("same")),
                                     AccessCodeTable::makeEntry(3, "b", QStringLiteral("same")),
                                     AccessCodeTable::makeEntry(2, "c", QStringLiteral("other"))});
        QCOMPARE(table.levelOf(QStringLiteral("same")), 3);
        QCOMPARE(table.levelOf(QStringLiteral("other")), 2);
    }

    void theSettingReplacesTheTable_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("own");
        const AccessCodeTable::Entry e = AccessCodeTable::makeEntry(2, "s4lt", QStringLiteral("abc123"));
        const QString entry = QStringLiteral("2:s4lt:") + QString::fromLatin1(e.digest.toHex());
        QTest::newRow("one entry") << entry << true;
        QTest::newRow("two entries") << entry + QStringLiteral(",5:x:") + QString(64, QLatin1Char('0')) << true;
        QTest::newRow("digest too short: defaults") << entry.left(entry.size() - 2) << false;
        QTest::newRow("not hexadecimal: defaults") << QStringLiteral("2:s:") + QString(64, QLatin1Char('g')) << false;
        QTest::newRow("no level: defaults") << entry.mid(1) << false;
        QTest::newRow("empty: defaults") << QString() << false;
    }

    void theSettingReplacesTheTable()
    {
        QFETCH(QString, setting);
        QFETCH(bool, own);
        TestWorkDir dir;
        {
            QSettings ini(QStringLiteral("config.ini"), QSettings::IniFormat);
            ini.setValue(QString::fromLatin1(AccessCodeTable::kSetting), setting);
        }
        const AccessCodeTable table = AccessCodeTable::fromSettings();
        QCOMPARE(table.levelOf(QStringLiteral("abc123")), own ? 2 : 0);
        QCOMPARE(table.levelOf(QStringLiteral("kvm7set")), own ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestAccessCodeTable)
#include "tst_accesscodetable.moc"
