#include <QtTest>

#include <QJsonDocument>

#include "app/jsonhelpers.h"

namespace {
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TstJsonHelpers : public QObject
{
    Q_OBJECT
private slots:
    void getJsonInt_data();
    void getJsonInt();
    void getJsonString();
    void getJsonStringArray();
    void getJsonRectArray_data();
    void getJsonRectArray();
};

void TstJsonHelpers::getJsonInt_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("value");
    QTest::newRow("number") << QByteArray(R"({"k": 42})") << kJsonOk << 42;
    QTest::newRow("negative") << QByteArray(R"({"k": -3})") << kJsonOk << -3;
    QTest::newRow("fraction cut off") << QByteArray(R"({"k": 2.9})") << kJsonOk << 2;
    QTest::newRow("too large clamps") << QByteArray(R"({"k": 1e12})") << kJsonOk << 2147483647;
    QTest::newRow("string leaves output") << QByteArray(R"({"k": "42"})") << kJsonWrongType << -99;
    QTest::newRow("null leaves output") << QByteArray(R"({"k": null})") << kJsonWrongType << -99;
    QTest::newRow("missing key") << QByteArray(R"({"other": 1})") << kJsonKeyMissing << -99;
}

void TstJsonHelpers::getJsonInt()
{
    QFETCH(QByteArray, json);
    QFETCH(int, result);
    QFETCH(int, value);
    int out = -99;
    QCOMPARE(::getJsonInt(parse(json.constData()), "k", &out), result);
    QCOMPARE(out, value);
}

void TstJsonHelpers::getJsonString()
{
    const QJsonObject o = parse(R"({"s": "文本", "n": 5})");
    QString out = "untouched";
    QCOMPARE(::getJsonString(o, "n", &out), kJsonWrongType);
    QCOMPARE(out, QString("untouched"));
    QCOMPARE(::getJsonString(o, "none", &out), kJsonKeyMissing);
    QCOMPARE(out, QString("untouched"));
    QCOMPARE(::getJsonString(o, "s", &out), kJsonOk);
    QCOMPARE(out, QString::fromUtf8("文本"));
}

void TstJsonHelpers::getJsonStringArray()
{
    const QJsonObject o = parse(R"({"a": ["x", 1, "y", null, ["z"]], "s": "x"})");
    QStringList list{"kept"};
    QCOMPARE(::getJsonStringArray(o, "a", &list), kJsonOk);
    QCOMPARE(list, QStringList({"kept", "x", "y"}));
    QCOMPARE(::getJsonStringArray(o, "s", &list), kJsonWrongType);
    QCOMPARE(::getJsonStringArray(o, "none", &list), kJsonKeyMissing);
    QCOMPARE(list.size(), 3);
}

void TstJsonHelpers::getJsonRectArray_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<QRect>>("rects");
    QTest::newRow("full rectangles")
        << QByteArray(R"({"r": [{"x": 10, "y": 20, "w": 300, "h": 200}, {"x": 0, "y": 0, "w": 1, "h": 1}]})")
        << kJsonOk << QList<QRect>{QRect(10, 20, 300, 200), QRect(0, 0, 1, 1)};
    // Moving only the left edge of the empty rectangle leaves the right edge at -1.
    QTest::newRow("left edge only") << QByteArray(R"({"r": [{"x": 5}]})") << kJsonOk
                                    << QList<QRect>{QRect(QPoint(5, 0), QPoint(-1, -1))};
    QTest::newRow("negative and text values ignored")
        << QByteArray(R"({"r": [{"x": -5, "y": "7", "w": 40, "h": 30}]})") << kJsonOk
        << QList<QRect>{QRect(0, 0, 40, 30)};
    QTest::newRow("non-object elements skipped") << QByteArray(R"({"r": [1, "a", {"w": 2, "h": 3}]})") << kJsonOk
                                                 << QList<QRect>{QRect(0, 0, 2, 3)};
    QTest::newRow("not an array") << QByteArray(R"({"r": {"x": 1}})") << kJsonWrongType << QList<QRect>{};
    QTest::newRow("missing") << QByteArray(R"({})") << kJsonKeyMissing << QList<QRect>{};
}

void TstJsonHelpers::getJsonRectArray()
{
    QFETCH(QByteArray, json);
    QFETCH(int, result);
    QFETCH(QList<QRect>, rects);
    QList<QRect> out;
    QCOMPARE(::getJsonRectArray(parse(json.constData()), "r", &out), result);
    QCOMPARE(out, rects);
}

QTEST_GUILESS_MAIN(TstJsonHelpers)
#include "tst_jsonhelpers.moc"
