/*
 * Compares CompactJson::text() with QJsonDocument's compact output for one object per data row.
 * The expected text is computed from the same object at run time, so a row holds just the input
 * and the test follows the Qt it is built with. The rows go through number ranges, characters that
 * need escaping, nesting and a real wall command.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <limits>

#include "db/recordfield.h"
#include "walleditor/compactjson.h"
#include "walleditor/wallcommandcodec.h"

// The text must be Qt's to the byte, whichever path wrote it.
class TstCompactJson : public QObject
{
    Q_OBJECT
private slots:
    void sameAsQt_data();
    void sameAsQt();
};

void TstCompactJson::sameAsQt_data()
{
    QTest::addColumn<QJsonObject>("object");

    QTest::newRow("empty") << QJsonObject();
    QTest::newRow("plain values")
        << QJsonObject{{"cmd", "openwindow"}, {"id", 7}, {"on", true}, {"off", false}, {"none", QJsonValue()},
                       {"empty", ""}, {"url", "rtsp://10.0.0.5:554/main?x=1&y=2 z~"}};
    // QJsonObject keeps its keys sorted, so the text runs 0, M, _, a, z whatever the order of
    // insertion here.
    QTest::newRow("keys out of order") << QJsonObject{{"z", 1}, {"a", 2}, {"M", 3}, {"_", 4}, {"0", 5}};
    QTest::newRow("32-bit edges") << QJsonObject{{"min", std::numeric_limits<int>::min()},
                                                 {"max", std::numeric_limits<int>::max()},
                                                 {"zero", 0},
                                                 {"minus", -1}};
    QTest::newRow("beyond 32 bits") << QJsonObject{{"big", qint64(1) << 40}, {"id", 1}};
    // 2147483648, the first whole number that no longer fits an int; a cast to int without a range
    // check would go wrong here.
    QTest::newRow("just beyond") << QJsonObject{{"big", double(std::numeric_limits<int>::max()) + 1}};
    QTest::newRow("large double") << QJsonObject{{"v", 1e300}};
    QTest::newRow("fraction") << QJsonObject{{"v", 0.5}, {"w", 2}};
    // Whole doubles must come out as plain integers; a six-digit %g would turn 1000000 into 1e+06.
    QTest::newRow("whole double") << QJsonObject{{"v", 3.0}, {"w", 1000000.0}};
    // -0.0 compares equal to 0, so a check by value alone cannot tell the two apart.
    QTest::newRow("negative zero") << QJsonObject{{"v", -0.0}};
    // JSON has no infinity; Qt writes null in its place.
    QTest::newRow("not finite") << QJsonObject{{"v", std::numeric_limits<double>::infinity()}};
    QTest::newRow("chinese") << QJsonObject{{"name", QStringLiteral("门厅 1")}, {"id", 1}};
    QTest::newRow("chinese key") << QJsonObject{{QStringLiteral("名"), 1}};
    QTest::newRow("quote") << QJsonObject{{"name", "a\"b"}};
    QTest::newRow("backslash") << QJsonObject{{"name", "a\\b"}};
    QTest::newRow("newline and tab") << QJsonObject{{"name", "a\nb\tc"}};
    QTest::newRow("control") << QJsonObject{{"name", QString(QChar(0x01))}};
    // 0x7f lies just past the printable ASCII range but, unlike characters below 0x20, JSON does
    // not require it to be escaped.
    QTest::newRow("delete") << QJsonObject{{"name", QString(QChar(0x7f))}};
    QTest::newRow("slash") << QJsonObject{{"path", "a/b</c>"}};
    QTest::newRow("nested") << QJsonObject{
        {"cmd", "check"},
        {"ids", QJsonArray{QJsonObject{{"id", 0}, {"x", 1}}, QJsonObject{{"id", 1}, {"x", -2}}}},
        {"o", QJsonObject{{"a", QJsonArray{}}, {"b", QJsonObject{}}, {"c", QJsonArray{1, "x", true}}}}};
    // The non-ASCII text sits two levels down, inside an object in an array, so the outer levels
    // are plain when writing starts.
    QTest::newRow("nested fallback") << QJsonObject{{"a", QJsonArray{1, QJsonObject{{"n", QStringLiteral("画面")}}}}};

    // Zeroed first, so that the fields not set below are empty rather than random.
    SourceInfo source;
    std::memset(&source, 0, sizeof source);
    source.dev_id = 12;
    SQLiteDB::setField(source.id, "src-1");
    SQLiteDB::setField(source.media_url, "rtsp://10.0.0.5/main");
    SQLiteDB::setField(source.sub_media_url, "rtsp://10.0.0.5/sub");
    SQLiteDB::setField(source.m_multicast_ip, "239.9.9.9");
    source.type = WallCmd::kRtspSourceType;
    QJsonObject open = WallCommandCodec::openWindow(3, QRect(1920, 0, 960, 540), source, 4, WallCmd::kWinTypeRestore,
                                                    0, QStringLiteral("10.0.0.99"));
    open.insert(QStringLiteral("wallid"), 1);
    QTest::newRow("openwindow") << open;
}

void TstCompactJson::sameAsQt()
{
    QFETCH(QJsonObject, object);
    QCOMPARE(CompactJson::text(object), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QTEST_GUILESS_MAIN(TstCompactJson)
#include "tst_compactjson.moc"
