/*
 * Feeds JSON objects to three command list readers and compares the nodes they produce with
 * expected text. Rows build their JSON with entry() and element(), readers() runs the reader a row
 * names, and describe() flattens a node into one line, so whole lists compare as string lists. A
 * row also states whether the reader must stay silent or log exactly one warning. A last test
 * checks that reading adds to lists that already hold nodes.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>

#include "panel/commands/cmdlistreader.h"
#include "tests/support/logcapture.h"

namespace {
// Rows store these as int, which spares registering the enum as a metatype for the test table.
enum Reader { Element, Select, Matrix };

// protocol|port|ip|url|method|content type|pause|data type|data in hex
QString describe(const CmdMessageNode &n)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(n.protocol)
        .arg(n.port)
        .arg(n.ipText(), n.httpUrlText())
        .arg(n.httpMethod)
        .arg(n.httpContentType)
        .arg(n.pauseMs)
        .arg(n.dataType)
        .arg(QString::fromLatin1(n.data.toHex(' ')));
}

// An entry with every required key; `extra` is spliced in as JSON members.
QByteArray entry(const QByteArray &data, const QByteArray &extra = QByteArray(), int port = 5000)
{
    // The data goes in unescaped, so callers write JSON escapes themselves: \\t in a row is \t in
    // the JSON and a tab once parsed. Some rows replace parts of the finished text, such as
    // "port":0 or "ms":0, and depend on this exact spelling.
    QByteArray e = "{\"ip\":\"127.0.0.2\",\"data\":\"" + data + "\",\"protocol\":0,\"port\":" + QByteArray::number(port)
        + ",\"ms\":0";
    if (!extra.isEmpty())
        e += "," + extra;
    return e + "}";
}

QByteArray element(const QByteArray &on, const QByteArray &off = QByteArray(), const QByteArray &onKey = "on_cmd_data_list",
                   const QByteArray &offKey = "off_cmd_data_list")
{
    // A null array leaves its key out altogether, which is how a row gets an element with just an
    // off list. An empty array that is not null would write the key without a value and break the
    // JSON.
    QByteArray e = "{\"name\":\"power\"";
    if (!on.isNull())
        e += ",\"" + onKey + "\":" + on;
    if (!off.isNull())
        e += ",\"" + offKey + "\":" + off;
    return e + "}";
}

// Everything before the data bytes in the line of a hex entry; rows append the bytes they expect.
const QString kHexDevice = QStringLiteral("0|5000|127.0.0.2||0|0|0|0|");
} // namespace

class TstCmdListReader : public QObject
{
    Q_OBJECT
private slots:
    void readers_data();
    void readers();
    void appendsToWhatTheListsHold();
};

void TstCmdListReader::readers_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QString>("warning"); // part of the one warning expected, empty for none

    // The last 0 is the node's data type. The on/off and select readers convert the data
    // themselves and leave that field at 0, whatever the JSON says.
    const QString text = QStringLiteral("0|5000|127.0.0.2||0|0|0|0|");
    // A missing pause drops the entry while a pause of 0 keeps it, so the reader has to tell
    // absent from zero. Just "b", hex 62, is left.
    QTest::newRow("no ms skipped, ms 0 kept")
        << int(Element)
        << element("[{\"ip\":\"127.0.0.2\",\"data\":\"a\",\"protocol\":0,\"port\":5000}," + entry("b") + "]")
        << QStringList {text + "62"} << QStringList() << QString();
    // Nine entries, none usable: three are not objects, five have one key of the wrong type and
    // the last lacks its address. They vanish without a warning.
    QTest::newRow("required keys of the wrong type or missing, entries not objects")
        << int(Element)
        << element("[1,\"x\",[],"
                   "{\"ip\":\"127.0.0.2\",\"data\":\"a\",\"protocol\":0,\"port\":\"5000\",\"ms\":0},"
                   "{\"ip\":2,\"data\":\"a\",\"protocol\":0,\"port\":5000,\"ms\":0},"
                   "{\"ip\":\"127.0.0.2\",\"data\":1,\"protocol\":0,\"port\":5000,\"ms\":0},"
                   "{\"ip\":\"127.0.0.2\",\"data\":\"a\",\"protocol\":\"0\",\"port\":5000,\"ms\":0},"
                   "{\"ip\":\"127.0.0.2\",\"data\":\"a\",\"protocol\":0,\"port\":5000,\"ms\":\"0\"},"
                   "{\"data\":\"a\",\"protocol\":0,\"port\":5000,\"ms\":0}]")
        << QStringList() << QStringList() << QString();
    // 5000.5 is a JSON number and passes the type check, but it is not a whole number, so it
    // becomes 0. The entry is kept. The port is built as 0 so that the replacement finds its text.
    QTest::newRow("port 5000.5 reads 0")
        << int(Element) << element("[" + entry("a", QByteArray(), 0).replace("\"port\":0", "\"port\":5000.5") + "]")
        << QStringList {"0|0|127.0.0.2||0|0|0|0|61"} << QStringList() << QString();
    // Sent as text, the eight characters of 01 0a, tab, FF give eight bytes, 30 up to 46. Read as
    // hex they give three, and the tab separates parts just as the space does. A data type of "0"
    // in quotes counts as text.
    QTest::newRow("data_type absent, 1 and a text send UTF-8; only the number 0 is hex")
        << int(Element)
        << element("[" + entry("01 0a\\tFF") + "," + entry("01 0a\\tFF", "\"data_type\":1") + ","
                   + entry("01 0a\\tFF", "\"data_type\":\"0\"") + "," + entry("01 0a\\tFF", "\"data_type\":0") + ","
                   + entry("\\u00e9\\r\\n") + "]")
        << QStringList {text + "30 31 20 30 61 09 46 46", text + "30 31 20 30 61 09 46 46",
                        text + "30 31 20 30 61 09 46 46", kHexDevice + "01 0a ff", text + "c3 a9 0d 0a"}
        << QStringList() << QString();
    QTest::newRow("only the off list")
        << int(Element) << element(QByteArray(), "[" + entry("x") + "]") << QStringList()
        << QStringList {text + "78"} << QString();
    // An object and a string in place of the arrays read as empty lists, without a warning.
    QTest::newRow("list keys that are no arrays")
        << int(Element) << element("{}", "\"x\"") << QStringList() << QStringList() << QString();
    // The address is cut and the entry kept, with nothing logged; a URL that is too long drops its
    // entry instead.
    QTest::newRow("ip of 40 characters keeps 31")
        << int(Element)
        << element("[" + entry("a").replace("127.0.0.2", "1234567890123456789012345678901234567890") + "]")
        << QStringList {"0|5000|1234567890123456789012345678901||0|0|0|0|61"} << QStringList() << QString();
    // The address may be empty and the port 0, since the required keys are present with the right
    // types. The HTTP keys are optional: a URL of 5 and a method of "1" fall back to empty and 0
    // and do not drop the entry.
    QTest::newRow("HTTP keys; a method of another type reads 0")
        << int(Element)
        << element("[{\"ip\":\"\",\"data\":\"{}\",\"protocol\":2,\"port\":0,\"ms\":2000,\"http_url\":\"http://h/x\","
                   "\"http_method\":1,\"http_content_type\":1},"
                   "{\"ip\":\"\",\"data\":\"\",\"protocol\":2,\"port\":0,\"ms\":0,\"http_url\":5,"
                   "\"http_method\":\"1\"}]")
        << QStringList {"2|0||http://h/x|1|1|2000|0|7b 7d", "2|0|||0|0|0|0|"} << QStringList() << QString();
    QTest::newRow("select keys")
        << int(Select) << element("[" + entry("s") + "]", "[" + entry("u") + "]", "select_cmd_data_list",
                                  "unselect_cmd_data_list")
        << QStringList {text + "73"} << QStringList {text + "75"} << QString();
    // Same lists as the row before, but under the default on and off keys, so nothing may be
    // found.
    QTest::newRow("select reader ignores the on and off keys")
        << int(Select) << element("[" + entry("s") + "]", "[" + entry("u") + "]") << QStringList() << QStringList()
        << QString();
    // The text must survive with its placeholders, so even data type 0 is not turned into bytes
    // here: A5 stays the characters 41 35. The type travels in the node instead, and an absent one
    // reads as 1.
    QTest::newRow("matrix reader keeps text and data type")
        << int(Matrix)
        << element("[" + entry("A5 {IN} {OUT}", "\"data_type\":0") + "]", "[" + entry("A5 {IN}") + "]")
        << QStringList {"0|5000|127.0.0.2||0|0|0|0|41 35 20 7b 49 4e 7d 20 7b 4f 55 54 7d"}
        << QStringList {"0|5000|127.0.0.2||0|0|0|1|41 35 20 7b 49 4e 7d"} << QString();

    // Addresses and pauses that would not go out as written.
    // Hexadecimal parts as page files have always been read: one byte each,
    // its low 8 bits, a part that is no number adding nothing; said in the log.
    QTest::newRow("four hex digits in one part: its low byte")
        << int(Element) << element("[" + entry("010A", "\"data_type\":0") + "," + entry("0x0A", "\"data_type\":0") + "]")
        << QStringList {kHexDevice + "0a", kHexDevice + "0a"} << QStringList()
        << "element \"power\": entry 0 reads as 0a, \"010A\" cut to its low byte";
    // ZZ is skipped, and 1ff is 511, whose low byte is ff, so two bytes remain out of three parts.
    QTest::newRow("a part that is not hex adds nothing")
        << int(Element) << element(QByteArray(), "[" + entry("AA ZZ 1ff", "\"data_type\":0") + "]") << QStringList()
        << QStringList {kHexDevice + "aa ff"} << "entry 0 reads as aa ff, skipping \"ZZ\", \"1ff\" cut to its low byte";
    // Kept with no bytes: the sender skips it.
    QTest::newRow("comma separated: no bytes")
        << int(Element) << element("[" + entry("01,0A", "\"data_type\":0") + "]") << QStringList {kHexDevice}
        << QStringList() << "entry 0 reads as no bytes, skipping \"01,0A\"";
    QTest::newRow("URL of 256 bytes refused, 255 kept")
        << int(Element)
        << element("[" + entry("a", "\"http_url\":\"http://" + QByteArray(249, 'u') + "\"") + ","
                   + entry("b", "\"http_url\":\"http://" + QByteArray(248, 'u') + "\"") + "]")
        << QStringList {"0|5000|127.0.0.2|http://" + QString(248, 'u') + "|0|0|0|0|62"} << QStringList()
        << "entry 0 skipped, its URL is longer than 255 bytes";
    // 65535 is the highest port there is. An entry above it is dropped, with one warning, and the
    // list goes on.
    QTest::newRow("port 70000 refused, 65535 kept")
        << int(Element) << element("[" + entry("a", QByteArray(), 70000) + "," + entry("b", QByteArray(), 65535) + "]")
        << QStringList {"0|65535|127.0.0.2||0|0|0|0|62"} << QStringList() << "port 70000 is out of range";
    // Too long a pause is lowered to 60000 and the entry still goes out, unlike one with a port
    // out of range.
    QTest::newRow("pause over 60 s capped")
        << int(Element) << element("[" + entry("a").replace("\"ms\":0", "\"ms\":70000") + "]")
        << QStringList {"0|5000|127.0.0.2||0|0|60000|0|61"} << QStringList() << "cut from 70000 to 60000 ms";
}

void TstCmdListReader::readers()
{
    QFETCH(int, reader);
    QFETCH(QByteArray, json);
    QFETCH(QStringList, on);
    QFETCH(QStringList, off);
    QFETCH(QString, warning);

    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    // A slip in a row's own JSON would otherwise look like a reader that finds nothing, because
    // object() is empty after a parse error.
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Starts after parsing, so the warnings counted below come from the reader call and what
    // follows it.
    LogCapture log;
    QVector<CmdMessageNode> onList;
    QVector<CmdMessageNode> offList;
    if (reader == Element)
        readCmdLists(object, onList, offList);
    else if (reader == Select)
        readSelectCmdLists(object, onList, offList);
    else
        readMatrixCmdLists(object, onList, offList);

    QStringList gotOn;
    QStringList gotOff;
    for (const CmdMessageNode &n : qAsConst(onList)) {
        // describe() does not print the length, so it is checked here against the data.
        QCOMPARE(n.dataLen, n.data.size());
        gotOn << describe(n);
    }
    for (const CmdMessageNode &n : qAsConst(offList)) {
        QCOMPARE(n.dataLen, n.data.size());
        gotOff << describe(n);
    }
    QCOMPARE(gotOn, on);
    QCOMPARE(gotOff, off);
    const QStringList warnings = log.warnings();
    if (warning.isEmpty()) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    } else {
        // The count matters as well as the text: a second warning for the same object fails the
        // row.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(warning), qPrintable(warnings.first()));
    }
}

void TstCmdListReader::appendsToWhatTheListsHold()
{
    const QJsonObject object = QJsonDocument::fromJson(element("[" + entry("a") + "]")).object();
    // The lists start with one and two default nodes, and the object read has an on list but no
    // off list.
    QVector<CmdMessageNode> onList(1);
    QVector<CmdMessageNode> offList(2);
    readCmdLists(object, onList, offList);
    // One node held plus one read makes 2, with the new one behind the old. The off list must keep
    // its two nodes, since a missing key may not clear it.
    QCOMPARE(onList.size(), 2);
    QCOMPARE(onList.at(1).data, QByteArray("a"));
    QCOMPARE(offList.size(), 2);
}

QTEST_GUILESS_MAIN(TstCmdListReader)
#include "tst_cmdlistreader.moc"
