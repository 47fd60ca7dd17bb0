#include <QtTest>

#include "app/hexhelpers.h"

class TstHexHelpers : public QObject
{
    Q_OBJECT
private slots:
    void toHex();
    void hexStringToByteArray_data();
    void hexStringToByteArray();
    void namesOddParts();
    void strict_data();
    void strict();
    void md5Hex_data();
    void md5Hex();
};

void TstHexHelpers::toHex()
{
    const QByteArray bytes("\x0a\xff\x01", 3);
    QCOMPARE(byteArrayToHex(bytes), QString("0AFF01"));
    QCOMPARE(byteArrayToHexSpaced(bytes), QString("0A FF 01 "));
    QCOMPARE(byteArrayToHexSpacedTrimmed(bytes), QString("0A FF 01"));
    QCOMPARE(byteArrayToHex(QByteArray()), QString());
    QCOMPARE(byteArrayToHexSpaced(QByteArray()), QString());
    QCOMPARE(byteArrayToHexSpacedTrimmed(QByteArray()), QString());
    // The stored password form: 16 bytes give 48 characters and read back.
    const QByteArray block(16, '\x9c');
    QCOMPARE(byteArrayToHexSpaced(block).size(), 48);
    QCOMPARE(::hexStringToByteArray(byteArrayToHexSpaced(block)), block);
}

void TstHexHelpers::hexStringToByteArray_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("blanks and a non-hex part") << "  0a  FF zz 1 " << QByteArray("\x0a\xff\x01", 3);
    QTest::newRow("tabs and newlines") << "\t01\n02\r\n03" << QByteArray("\x01\x02\x03", 3);
    QTest::newRow("wider number keeps low byte") << "1ff 100" << QByteArray("\xff\x00", 2);
    QTest::newRow("nothing") << "   " << QByteArray();
    QTest::newRow("only garbage") << "zz -1 g" << QByteArray();
}

void TstHexHelpers::hexStringToByteArray()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(::hexStringToByteArray(text), bytes);
    QStringList skipped;
    QStringList cut;
    QCOMPARE(::hexStringToByteArray(text, &skipped, &cut), bytes);
}

void TstHexHelpers::namesOddParts()
{
    QStringList skipped;
    QStringList cut;
    QCOMPARE(::hexStringToByteArray("010A zz 0x0b 1ff 7 01,02", &skipped, &cut), QByteArray("\x0a\x0b\xff\x07", 4));
    QCOMPARE(skipped, (QStringList{"zz", "01,02"}));
    QCOMPARE(cut, (QStringList{"010A", "1ff"}));
    skipped.clear();
    cut.clear();
    QCOMPARE(::hexStringToByteArray("01 0a FF", &skipped, &cut), QByteArray("\x01\x0a\xff", 3));
    QVERIFY(skipped.isEmpty());
    QVERIFY(cut.isEmpty());
}

void TstHexHelpers::strict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("badPart");
    QTest::newRow("blank, tab and case mixed") << "01 0a\tFF" << true << QByteArray("\x01\x0a\xff", 3) << "";
    QTest::newRow("line breaks and one digit") << "\r\n1\n 2 \n" << true << QByteArray("\x01\x02", 2) << "";
    QTest::newRow("0x prefix either case") << "0x01 0XfE 0x7" << true << QByteArray("\x01\xfe\x07", 3) << "";
    QTest::newRow("white space only") << " \t " << true << QByteArray() << "";
    // The lenient reader would give 0A for this, a byte the text does not show.
    QTest::newRow("four digits in one part") << "010A" << false << QByteArray() << "010A";
    QTest::newRow("one part not hex") << "AA ZZ" << false << QByteArray() << "ZZ";
    QTest::newRow("comma separated") << "01,02" << false << QByteArray() << "01,02";
    QTest::newRow("prefix alone") << "01 0x" << false << QByteArray() << "0x";
    QTest::newRow("sign") << "-1" << false << QByteArray() << "-1";
    QTest::newRow("three digits") << "100" << false << QByteArray() << "100";
}

void TstHexHelpers::strict()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, badPart);
    QByteArray out("untouched");
    QString bad;
    QCOMPARE(hexStringToByteArrayStrict(text, &out, &bad), ok);
    QCOMPARE(out, ok ? bytes : QByteArray("untouched"));
    QCOMPARE(bad, badPart);
    // Texts of one- and two-digit parts read as the lenient form reads them.
    if (ok)
        QCOMPARE(::hexStringToByteArray(text.replace(QLatin1String("0x"), QString(), Qt::CaseInsensitive)), bytes);
}

void TstHexHelpers::md5Hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digest");
    QTest::newRow("abc") << "abc" << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("empty gives empty") << "" << "";
    // UTF-8 bytes of "源" are E6 BA 90.
    QTest::newRow("UTF-8 text") << QString::fromUtf8("源") << "66f5e225b7d09afc4f2a56ef81e06f9b";
}

void TstHexHelpers::md5Hex()
{
    QFETCH(QString, text);
    QFETCH(QString, digest);
    QCOMPARE(::md5Hex(text), digest);
}

QTEST_GUILESS_MAIN(TstHexHelpers)
#include "tst_hexhelpers.moc"
