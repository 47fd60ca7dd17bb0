/*
 * Checks how an XML reply in an 8-bit or multi-byte encoding becomes text. First the declared name
 * is reduced to one of a fixed set of encoding names, or to an empty one when it isn't in the set;
 * then whole replies are decoded through the names they declare. The randomised test between the
 * two shows that varied spellings don't lead to varied names.
 */
#include <QtTest>

#include <QRandomGenerator>
#include <QTextCodec>

#include "sources/xmlreplytext.h"

class TstXmlReplyText : public QObject
{
    Q_OBJECT
private slots:
    void knownEncodings_data();
    void knownEncodings();
    void everySpellingMapsToOneName();
    void eightBitReplies_data();
    void eightBitReplies();
};

void TstXmlReplyText::knownEncodings_data()
{
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QByteArray>("encoding"); // empty: not one of the set
    QTest::newRow("ISO-8859-1") << "ISO-8859-1" << QByteArray("ISO-8859-1");
    QTest::newRow("spelt with other separators") << "ISO__8859--1" << QByteArray("ISO-8859-1");
    QTest::newRow("lower case, blanks") << " iso 8859 1 " << QByteArray("ISO-8859-1");
    QTest::newRow("Latin1") << "Latin1" << QByteArray("ISO-8859-1");
    // ASCII is a subset of Latin-1, so the wider encoding reads it unchanged.
    QTest::newRow("US-ASCII") << "US-ASCII" << QByteArray("ISO-8859-1");
    QTest::newRow("ISO-8859-15") << "iso-8859-15" << QByteArray("ISO-8859-15");
    QTest::newRow("CP1251") << "CP1251" << QByteArray("windows-1251");
    QTest::newRow("Windows_1252") << "Windows_1252" << QByteArray("windows-1252");
    QTest::newRow("KOI8-R") << "koi8-r" << QByteArray("KOI8-R");
    // GB18030 also covers GBK and GB2312, so one codec serves all three names.
    QTest::newRow("gb2312 (sent as GBK)") << "gb2312" << QByteArray("GB18030");
    QTest::newRow("GBK") << "GBK" << QByteArray("GB18030");
    QTest::newRow("Big5") << "BIG5" << QByteArray("Big5");
    QTest::newRow("Shift_JIS") << "Shift_JIS" << QByteArray("Shift_JIS");
    QTest::newRow("EUC-KR") << "euc-kr" << QByteArray("EUC-KR");
    QTest::newRow("UTF-8") << "utf8" << QByteArray("UTF-8");
    QTest::newRow("a made-up name") << "x-camera-8bit" << QByteArray();
    // The first letter is a dotless i, whose upper case is a plain I: folding case by Unicode
    // rules would wrongly make this a known name.
    QTest::newRow("letters outside ASCII") << QString::fromUtf8("ıso-8859-1") << QByteArray();
    // The name has to match as a whole; containing a known one is not enough.
    QTest::newRow("a known name inside a long one") << "iso-8859-1-iso-8859-1-iso-8859-1" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TstXmlReplyText::knownEncodings()
{
    QFETCH(QString, declared);
    QFETCH(QByteArray, encoding);
    QCOMPARE(XmlReplyText::knownEncoding(declared), encoding);
    // Each name handed out must also be one Qt has a codec for, or decoding by it would fail.
    if (!encoding.isEmpty())
        QVERIFY2(QTextCodec::codecForName(encoding), encoding.constData());
}

void TstXmlReplyText::everySpellingMapsToOneName()
{
    // What a sender can vary in a name: case and separators. However many
    // spellings come, the lookup is asked for the one name of the set.
    const char kSeparators[] = "-_ .:";
    // The fixed seed makes every run try the same spellings, so a failure can be repeated.
    QRandomGenerator random(7);
    QSet<QByteArray> names;
    QSet<QString> spellings;
    for (int i = 0; i < 20000; ++i) {
        QString spelling;
        for (const QChar c : QStringLiteral("iso88591")) {
            spelling += random.bounded(2) ? c.toUpper() : c;
            // Adds 0 to 2 separators after each character. sizeof counts the closing NUL, so 6 - 1
            // = 5 leaves the indexes 0 to 4.
            for (int n = int(random.bounded(3)); n > 0; --n)
                spelling += QLatin1Char(kSeparators[random.bounded(int(sizeof kSeparators) - 1)]);
        }
        spellings.insert(spelling);
        names.insert(XmlReplyText::knownEncoding(spelling));
    }
    // Guards the test itself: with few different spellings the single name below would prove
    // little.
    QVERIFY(spellings.size() > 10000);
    QCOMPARE(names, QSet<QByteArray>{"ISO-8859-1"});
}

void TstXmlReplyText::eightBitReplies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The declared name and the codec that makes the bytes are given apart, so a row can declare
    // one thing and send another.
    auto doc = [](const char *declared, const char *codec, const QString &text) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"") + declared + "\"?><a>"
               + QTextCodec::codecForName(codec)->fromUnicode(text) + "</a>";
    };
    // The expected text has no encoding left in its declaration: once decoded, the old name would
    // no longer be true.
    QTest::newRow("Latin-1 under an odd spelling") << doc("ISO__8859--1", "ISO-8859-1", QStringLiteral("Caméra"))
                                                   << QStringLiteral("<?xml version=\"1.0\"?><a>Caméra</a>");
    QTest::newRow("Cyrillic as CP1251") << doc("CP1251", "windows-1251", QStringLiteral("Камера"))
                                        << QStringLiteral("<?xml version=\"1.0\"?><a>Камера</a>");
    QTest::newRow("GBK declared gb2312") << doc("gb2312", "GBK", QStringLiteral("南门"))
                                         << QStringLiteral("<?xml version=\"1.0\"?><a>南门</a>");
    // Here é is the single byte E9, which is not valid UTF-8 before a "<"; with no known name to
    // go by, Latin-1 is the fallback.
    QTest::newRow("a made-up name: Latin-1") << doc("x-cam", "ISO-8859-1", QStringLiteral("é"))
                                             << QStringLiteral("<?xml version=\"1.0\"?><a>é</a>");
}

void TstXmlReplyText::eightBitReplies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(XmlReplyText::decode(bytes), text);
}

QTEST_GUILESS_MAIN(TstXmlReplyText)
#include "tst_xmlreplytext.moc"
