/*
 * Compares the key name table with the kernel header installed on the system, then checks lookups
 * by name. The first test reads the header into two maps, name to code and code to first name, and
 * walks the table against both. The second runs names, near misses and a null pointer through
 * getKeyCodeByName().
 */
#include <QtTest>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "walleditor/kvmkeynames.h"

class TstKvmKeyNames : public QObject
{
    Q_OBJECT
private slots:
    void tableMatchesTheInputEventCodes();
    void lookup_data();
    void lookup();
};

void TstKvmKeyNames::tableMatchesTheInputEventCodes()
{
    QFile header(QStringLiteral("/usr/include/linux/input-event-codes.h"));
    QVERIFY2(header.open(QIODevice::ReadOnly), "the system's input-event-codes header is needed");
    QHash<QString, int> defined;
    QHash<int, QString> firstName;
    // Only names defined as a decimal number match. A name defined as another name is skipped.
    const QRegularExpression define(QStringLiteral("^#define\\s+(KEY_\\w+)\\s+(\\d+)\\b"));
    while (!header.atEnd()) {
        const QRegularExpressionMatch m = define.match(QString::fromLatin1(header.readLine()));
        if (!m.hasMatch())
            continue;
        const int code = m.captured(2).toInt();
        defined.insert(m.captured(1), code);
        // When several names share a number, the first one in the header counts, and the table has
        // to use that one.
        if (!firstName.contains(code))
            firstName.insert(code, m.captured(1));
    }

    const auto &table = kvmKeyNames();
    // The codes 0 to 127 are 128 numbers; without 84 and 94 that leaves 126.
    QCOMPARE(int(table.size()), 126);
    QSet<int> codes;
    // Starting below zero lets the first entry, code 0, pass the check for rising order.
    int previous = -1;
    for (const KvmKeyName &entry : table) {
        const QString name = QString::fromLatin1(entry.name);
        QVERIFY2(defined.contains(name), qPrintable(name));
        QCOMPARE(defined.value(name), int(entry.code));
        QCOMPARE(name, firstName.value(entry.code));
        QVERIFY2(entry.code > previous, qPrintable(name)); // ordered by code, no code twice
        previous = entry.code;
        codes.insert(entry.code);
    }
    // Every key from KEY_RESERVED to KEY_COMPOSE but KEY_MUHENKAN; 84 has none.
    QCOMPARE(firstName.value(127), QStringLiteral("KEY_COMPOSE"));
    QVERIFY(!firstName.contains(84));
    for (int code = 0; code <= 127; ++code) {
        if (code == 84 || code == 94)
            QVERIFY(!codes.contains(code));
        else
            QVERIFY2(codes.contains(code), qPrintable(QString::number(code)));
    }
}

void TstKvmKeyNames::lookup_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("code");
    QTest::newRow("KEY_F11") << QByteArray("KEY_F11") << 87;
    QTest::newRow("KEY_DOT") << QByteArray("KEY_DOT") << 52;
    // Zero is a valid code here, so a failed lookup has to be -1.
    QTest::newRow("KEY_RESERVED, the first") << QByteArray("KEY_RESERVED") << 0;
    QTest::newRow("KEY_COMPOSE, the last") << QByteArray("KEY_COMPOSE") << 127;
    QTest::newRow("KEY_LEFTMETA") << QByteArray("KEY_LEFTMETA") << 125;
    QTest::newRow("lower case") << QByteArray("key_f11") << -1;
    QTest::newRow("left out of the table") << QByteArray("KEY_MUHENKAN") << -1;
    // The match must be exact: KEY_F1 is also the start of KEY_F11 but gives its own 59, and a
    // trailing space finds nothing.
    QTest::newRow("part of a name") << QByteArray("KEY_F1") << 59;
    QTest::newRow("a name and more") << QByteArray("KEY_F1 ") << -1;
    QTest::newRow("a key code above 127") << QByteArray("KEY_PLAYPAUSE") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
}

void TstKvmKeyNames::lookup()
{
    QFETCH(QByteArray, name);
    QFETCH(int, code);
    QCOMPARE(getKeyCodeByName(name.constData()), code);
    QCOMPARE(getKeyCodeByName(nullptr), -1);
}

QTEST_GUILESS_MAIN(TstKvmKeyNames)
#include "tst_kvmkeynames.moc"
