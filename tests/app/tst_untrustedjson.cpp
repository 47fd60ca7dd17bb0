#include <QtTest>

#include <QJsonArray>
#include <QJsonObject>

#include "app/untrustedjson.h"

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
    QTest::newRow("plain object") << QByteArray(R"({"a":1,"b":[1,2],"c":{"a":2}})") << true;
    QTest::newRow("same key in different objects") << QByteArray(R"({"a":{"x":1},"b":{"x":2},"x":3})") << true;
    QTest::newRow("key text as a value") << QByteArray(R"({"a":"a","b":"a"})") << true;
    QTest::newRow("same key in array elements") << QByteArray(R"([{"a":1},{"a":2}])") << true;
    QTest::newRow("repeated key, number") << QByteArray(R"({"a":1,"a":2})") << false;
    QTest::newRow("repeated key, array replaced") << QByteArray(R"({"id":[1],"id":5})") << false;
    QTest::newRow("repeated key, nested") << QByteArray(R"({"a":{"id":{"x":1},"id":5}})") << false;
    QTest::newRow("repeated key after an escape") << QByteArray(R"({"id":[1],"\u0069d":5})") << false;
    QTest::newRow("escaped quote in a key") << QByteArray(R"({"a\"b":1,"a\"b":2})") << false;
    QTest::newRow("escaped quote keeps keys apart") << QByteArray(R"({"a\"":1,"a":2})") << true;
    QTest::newRow("colon and comma in strings") << QByteArray(R"({"a":"x,\"y\":1","y":2})") << true;
    QTest::newRow("UTF-8 keys") << QByteArray(R"({"名称":1,"名":2})") << true;
    QTest::newRow("UTF-8 key repeated") << QByteArray(R"({"名称":[1],"名称":2})") << false;
    QTest::newRow("1024 levels") << QByteArray(QByteArray(1024, '[') + QByteArray(1024, ']')) << true;
    QTest::newRow("1025 levels") << QByteArray(QByteArray(1025, '[') + QByteArray(1025, ']')) << false;
    QTest::newRow("unterminated string") << QByteArray(R"({"a":1,"b)") << true;
    QTest::newRow("not JSON") << QByteArray("hello") << true;
}

void TstUntrustedJson::safe()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, safe);
    QCOMPARE(isSafeUntrustedJson(json), safe);
}

void TstUntrustedJson::parse()
{
    QString error;
    QJsonDocument doc = parseUntrustedJson(R"({"a":1,"b":[true]})", &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(doc.object().value("a").toInt(), 1);
    QCOMPARE(doc.object().value("b").toArray().size(), 1);

    doc = parseUntrustedJson(R"({"a":[1],"a":2})", &error);
    QVERIFY(doc.isNull());
    QCOMPARE(error, QString("repeated key or nesting too deep"));

    doc = parseUntrustedJson(R"({"a":)", &error);
    QVERIFY(doc.isNull());
    QVERIFY(!error.isEmpty());

    // Qt's own limit gives the same answer.
    const QByteArray deep = QByteArray(1025, '[') + QByteArray(1025, ']');
    QVERIFY(QJsonDocument::fromJson(deep).isNull());
    QVERIFY(!QJsonDocument::fromJson(QByteArray(1024, '[') + QByteArray(1024, ']')).isNull());
}

QTEST_GUILESS_MAIN(TstUntrustedJson)
#include "tst_untrustedjson.moc"
