/*
 * Checks a scan of JSON text for repeated keys and too deep nesting, and the parse function built
 * around it. The rows of safe_data state the answer for both modes: one refuses every repeat, the
 * other allows a repeat as long as the key's values are all plain. Then parse looks at the
 * document and error text a caller gets, and finally compares the nesting limit with that of Qt's
 * own parser.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonObject>

#include "app/untrustedjson.h"

namespace {

// An object of `count` keys "k0"... (with "o" an object among them), then
// `tail`, so that the key list outgrows its short form.
QByteArray manyKeys(int count, const char *tail)
{
    // The outer object is still open after this piece: the brace at its end closes "o" alone, and
    // the last line of the function adds the missing one. With a count of 40 and one key in the
    // tail the object has 42 keys.
    QByteArray json = R"({"o":{"x":1})";
    for (int i = 0; i < count; ++i)
        json += ",\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return json + "," + tail + "}";
}

} // namespace

class TstUntrustedJson : public QObject
{
    Q_OBJECT
private slots:
    void safe_data();
    void safe();
    void parse();
};

void TstUntrustedJson::safe_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("safe");
    // The same text read with plain repeats allowed.
    QTest::addColumn<bool>("lenient");
    QTest::newRow("plain object") << QByteArray(R"({"a":1,"b":[1,2],"c":{"a":2}})") << true << true;
    QTest::newRow("same key in different objects") << QByteArray(R"({"a":{"x":1},"b":{"x":2},"x":3})") << true << true;
    QTest::newRow("key text as a value") << QByteArray(R"({"a":"a","b":"a"})") << true << true;
    QTest::newRow("same key in array elements") << QByteArray(R"([{"a":1},{"a":2}])") << true << true;
    // The first flag is for the strict mode, the second for the lenient one. Both values are
    // numbers, so only the strict mode refuses.
    QTest::newRow("repeated key, number") << QByteArray(R"({"a":1,"a":2})") << false << true;
    // One array or object among the values of a repeated key is enough for the lenient mode to
    // refuse, whether it comes first, as here, or later.
    QTest::newRow("repeated key, array replaced") << QByteArray(R"({"id":[1],"id":5})") << false << false;
    QTest::newRow("repeated key, nested") << QByteArray(R"({"a":{"id":{"x":1},"id":5}})") << false << false;
    QTest::newRow("repeated key after an escape") << QByteArray(R"({"id":[1],"\u0069d":5})") << false << false;
    QTest::newRow("escaped quote in a key") << QByteArray(R"({"a\"b":1,"a\"b":2})") << false << true;
    // The keys are a" and a, so they differ once the escape is read.
    QTest::newRow("escaped quote keeps keys apart") << QByteArray(R"({"a\"":1,"a":2})") << true << true;
    // The comma, quotes and colon belong to the value of "a"; read as structure they would yield a
    // false second "y".
    QTest::newRow("colon and comma in strings") << QByteArray(R"({"a":"x,\"y\":1","y":2})") << true << true;
    QTest::newRow("UTF-8 keys") << QByteArray(R"({"名称":1,"名":2})") << true << true;
    QTest::newRow("UTF-8 key repeated") << QByteArray(R"({"名称":[1],"名称":2})") << false << false;
    QTest::newRow("1024 levels") << QByteArray(QByteArray(1024, '[') + QByteArray(1024, ']')) << true << true;
    // One level past the limit; the row before sits exactly on it.
    QTest::newRow("1025 levels") << QByteArray(QByteArray(1025, '[') + QByteArray(1025, ']')) << false << false;
    // Broken syntax is no reason to answer false: the scan judges repeats and depth alone. The
    // last row, "hello", shows the same.
    QTest::newRow("unterminated string") << QByteArray(R"({"a":1,"b)") << true << true;
    QTest::newRow("repeated key, plain values") << QByteArray(R"({"w":1,"h":"x","w":2,"h":null,"w":true})") << false
                                                << true;
    QTest::newRow("repeated key, object after a plain value") << QByteArray(R"({"a":1,"a":{"x":1}})") << false
                                                              << false;
    QTest::newRow("repeated key, array after a plain value") << QByteArray(R"({"a":"s","b":0,"a":[1]})") << false
                                                             << false;
    QTest::newRow("repeated key, plain after an object") << QByteArray(R"({"a":{"x":1},"b":0,"a":"s"})") << false
                                                         << false;
    // "k5" is already there with the number 5, and the repeat is a number too.
    QTest::newRow("repeated plain key beyond 32 keys") << manyKeys(40, R"("k5":9)") << false << true;
    QTest::newRow("repeated object key beyond 32 keys") << manyKeys(40, R"("k5":{})") << false << false;
    // The repeat is plain, but the first "o" held an object. The scan has to remember that across
    // the 40 keys in between.
    QTest::newRow("object key repeated beyond 32 keys") << manyKeys(40, R"("o":1)") << false << false;
    QTest::newRow("not JSON") << QByteArray("hello") << true << true;
}

void TstUntrustedJson::safe()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, safe);
    QFETCH(bool, lenient);
    QCOMPARE(isSafeUntrustedJson(json), safe);
    // The call above without a mode must give the same answer, which pins the strict mode as the
    // default.
    QCOMPARE(isSafeUntrustedJson(json, RepeatedJsonKeys::Refused), safe);
    QCOMPARE(isSafeUntrustedJson(json, RepeatedJsonKeys::LastPlainValue), lenient);
}

void TstUntrustedJson::parse()
{
    QString error;
    QJsonDocument doc = parseUntrustedJson(R"({"a":1,"b":[true]})", &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(doc.object().value("a").toInt(), 1);
    QCOMPARE(doc.object().value("b").toArray().size(), 1);

    // The refused text is valid JSON that Qt would read, so the null document and the message come
    // from the scan.
    doc = parseUntrustedJson(R"({"a":[1],"a":2})", &error);
    QVERIFY(doc.isNull());
    QCOMPARE(error, QString("repeated key or nesting too deep"));

    // Read as Qt reads it: the last value counts.
    doc = parseUntrustedJson(R"({"a":1,"b":"x","a":2})", &error, RepeatedJsonKeys::LastPlainValue);
    // The string still held the message of the refused text; a successful parse has to clear it.
    QVERIFY(error.isEmpty());
    QCOMPARE(doc.object().value("a").toInt(), 2);
    // Three members in the text, two in the object, as the repeat replaces the first "a".
    QCOMPARE(doc.object().size(), 2);
    doc = parseUntrustedJson(R"({"a":1,"a":2})", &error);
    QVERIFY(doc.isNull());

    doc = parseUntrustedJson(R"({"a":)", &error);
    QVERIFY(doc.isNull());
    // Text that is cut off must come with a reason as well as a null document.
    QVERIFY(!error.isEmpty());

    // Qt's own limit gives the same answer.
    const QByteArray deep = QByteArray(1025, '[') + QByteArray(1025, ']');
    // Ties the scan's limit of 1024 to the Qt library in use: if Qt drew the line elsewhere, one
    // of these two checks would fail.
    QVERIFY(QJsonDocument::fromJson(deep).isNull());
    QVERIFY(!QJsonDocument::fromJson(QByteArray(1024, '[') + QByteArray(1024, ']')).isNull());
}

QTEST_GUILESS_MAIN(TstUntrustedJson)
#include "tst_untrustedjson.moc"
