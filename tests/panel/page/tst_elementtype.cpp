/*
 * Checks the mapping between element type names and their numeric codes, in both directions, and
 * which codes have a builder. The rows for the names are generated from the code-to-name function
 * and then fed to the name-to-code function, so the two tables are held against each other rather
 * than against a list written here.
 */
#include <QtTest>

#include "panel/page/elementtype.h"

class TstElementType : public QObject
{
    Q_OBJECT
private slots:
    void everyNameInAnyLetterCase_data();
    void everyNameInAnyLetterCase();
    void textsThatNameNoType_data();
    void textsThatNameNoType();
    void builders_data();
    void builders();
};

void TstElementType::everyNameInAnyLetterCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    int names = 0;
    // The codes have gaps, so the loop visits the whole range and skips codes without a name. The
    // count afterwards catches a name added or lost without kElementTypeNameCount being changed.
    for (int code = 0; code <= kElementTypeMaxCode; ++code) {
        const QString name = elementTypeName(code);
        if (name.isEmpty())
            continue;
        ++names;
        // Three rows per name: as spelled, in lower case and in upper case, all leading to the
        // same code.
        QTest::newRow(qPrintable(name)) << name << code;
        QTest::newRow(qPrintable(name.toLower())) << name.toLower() << code;
        QTest::newRow(qPrintable(name.toUpper())) << name.toUpper() << code;
    }
    QCOMPARE(names, kElementTypeNameCount);
    QCOMPARE(elementTypeName(32), QString());
}

void TstElementType::everyNameInAnyLetterCase()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QCOMPARE(getElementType(name), code);
}

void TstElementType::textsThatNameNoType_data()
{
    QTest::addColumn<QString>("name");
    // The text is matched as it stands apart from letter case: blanks are not trimmed and digits
    // are not read as a code. Each of these gives -1, which can be told from code 0.
    QTest::newRow("blank inside") << "Page Button";
    QTest::newRow("trailing blank") << "Label ";
    QTest::newRow("empty") << "";
    QTest::newRow("unknown") << "Foo";
    QTest::newRow("the code as text") << "32";
}

void TstElementType::textsThatNameNoType()
{
    QFETCH(QString, name);
    QCOMPARE(getElementType(name), -1);
}

void TstElementType::builders_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("built");
    // Includes -1, the answer for an unknown name, so the result of getElementType() can be passed
    // on unchecked. The labels use the number because a code such as 32 has no name to show.
    for (int code : {0, 5, 12, 27, 30, 32, 34, 35, 36, 44, 45, 56, -1, 60})
        QTest::newRow(qPrintable(QStringLiteral("none %1").arg(code))) << code << false;
    for (int code : {1, 6, 23, 29, 31, 33, 59})
        QTest::newRow(qPrintable(elementTypeName(code))) << code << true;
}

void TstElementType::builders()
{
    QFETCH(int, code);
    QFETCH(bool, built);
    QCOMPARE(elementTypeHasBuilder(code), built);
}

QTEST_GUILESS_MAIN(TstElementType)
#include "tst_elementtype.moc"
