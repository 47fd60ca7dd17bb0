/*
 * Checks how the JSON text of control definitions becomes a list of MidCtrlInfo, and what is
 * dropped, zeroed or shortened on the way. Most cases run as table rows: the parsed list is
 * flattened to text by summary() and compared with one expected string, so a row covers every
 * field at once. Separate tests cover the fixed-size text fields, where an overlong query drops
 * its command but an overlong name or address is cut. The last test reads the same format from
 * disk.
 */
#include <QtTest>

#include "panel/feedback/midctrlfile.h"
#include "tests/support/logcapture.h"

namespace {
// One line per definition: "uuid name ip port protocol [cmd...]", each
// command "uuid:name:data:data_type:ms:send_type".
QString summary(const QVector<MidCtrlInfo> &list)
{
    QStringList lines;
    for (const MidCtrlInfo &info : list) {
        QStringList parts{QString::number(info.uuid), info.nameText(), info.ipText(), QString::number(info.port),
                          QString::number(info.protocol)};
        for (const MidCtrlCmd &c : info.cmds)
            parts << QStringLiteral("%1:%2:%3:%4:%5:%6")
                         .arg(c.uuid)
                         .arg(c.nameText(), c.dataText())
                         .arg(c.data_type)
                         .arg(c.ms)
                         .arg(c.send_type);
        lines << parts.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

// Takes the definitions as raw text, separated by commas, so that rows can also pass elements that
// are no objects.
QByteArray file(const QByteArray &definitions)
{
    return "{\"MidCtrls\":[" + definitions + "]}";
}

// Shown by summary() as "12:p:AA 01:0:100:1", the tail that marks this command as kept in the rows
// below.
const QByteArray kCmd = R"({"uuid":12,"name":"p","data":"AA 01","data_type":0,"ms":100,"send_type":1})";
// Holds the four keys a definition must have, without the braces, so that a row can append further
// keys before closing the object.
const QByteArray kBox = R"("uuid":3,"ip":"127.0.0.2","port":5000,"protocol":0)";
} // namespace

// The parser is called through static functions and keeps nothing between rows, so the tests share
// no state and need no set-up.
class TstMidCtrlFile : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void longQuerySkippedNotCut();
    void textsCutToTheirFields();
    void load();
};

void TstMidCtrlFile::parse_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole definition") << file("{" + kBox + R"(,"name":"hall","cmds":[)" + kCmd + "]}")
                                      << "3 hall 127.0.0.2 5000 0 12:p:AA 01:0:100:1";
    QTest::newRow("definition without name loads with its commands")
        << file("{" + kBox + ",\"cmds\":[" + kCmd + "]}") << "3  127.0.0.2 5000 0 12:p:AA 01:0:100:1";
    // The name is optional, so a wrong type costs only the name. A required key of the wrong type
    // costs the whole definition, as with the uuid "4" further down.
    QTest::newRow("name of another type reads empty")
        << file("{" + kBox + ",\"name\":5}") << "3  127.0.0.2 5000 0";
    QTest::newRow("definition without cmds loads with none") << file("{" + kBox + "}") << "3  127.0.0.2 5000 0";
    QTest::newRow("cmds not an array: none") << file("{" + kBox + ",\"cmds\":{\"a\":1}}")
                                             << "3  127.0.0.2 5000 0";
    // 3.5 is still a number, so the key counts as present and the definition stays; only the value
    // is lost. It is not rounded to 3 or 4.
    QTest::newRow("fractional uuid reads 0")
        << file(R"({"uuid":3.5,"ip":"1.2.3.4","port":1,"protocol":0})") << "0  1.2.3.4 1 0";
    QTest::newRow("fractions of other numbers read 0")
        << file(R"({"uuid":1,"ip":"1.2.3.4","port":80.5,"protocol":1.25,"cmds":[)"
                R"({"uuid":2,"name":"n","data":"d","data_type":0.5,"ms":99.9,"send_type":1.5}]})")
        << "1  1.2.3.4 0 0 2:n:d:0:0:0";
    // 1e300 and -1e10 do not fit an int and read 0 instead of being clamped to the nearest limit.
    QTest::newRow("huge numbers read 0")
        << file(R"({"uuid":1e300,"ip":"1.2.3.4","port":-1e10,"protocol":0})") << "0  1.2.3.4 0 0";
    // The first four definitions lack protocol, port, ip and uuid in turn, and the fifth has its
    // uuid as text. Only the sixth is complete, which shows that a bad entry does not end the loop
    // over the array.
    QTest::newRow("definition lacking a key is skipped, the next kept")
        << file(R"({"uuid":1,"ip":"1.2.3.4","port":1},)"
                R"({"uuid":2,"ip":"1.2.3.4","protocol":0},)"
                R"({"uuid":3,"port":1,"protocol":0},)"
                R"({"ip":"1.2.3.4","port":1,"protocol":0},)"
                R"({"uuid":"4","ip":"1.2.3.4","port":1,"protocol":0},)"
                R"({"uuid":5,"ip":"1.2.3.4","port":1,"protocol":0})")
        << "5  1.2.3.4 1 0";
    QTest::newRow("elements that are no objects are skipped")
        << file(R"(1,"x",null,[],{"uuid":5,"ip":"1.2.3.4","port":1,"protocol":0,"cmds":[1,"c",)" + kCmd + "]}")
        << "5  1.2.3.4 1 0 12:p:AA 01:0:100:1";
    // Six commands each lack one of the six keys, and two more have data or data_type in the wrong
    // type. All six keys are required here, the name included, although a definition may go
    // without one.
    QTest::newRow("command lacking a key is skipped, the rest kept")
        << file("{" + kBox + R"(,"cmds":[)"
                R"({"name":"a","data":"1","data_type":0,"ms":1,"send_type":1},)"
                R"({"uuid":1,"data":"1","data_type":0,"ms":1,"send_type":1},)"
                R"({"uuid":2,"name":"b","data_type":0,"ms":1,"send_type":1},)"
                R"({"uuid":3,"name":"c","data":"1","ms":1,"send_type":1},)"
                R"({"uuid":4,"name":"d","data":"1","data_type":0,"send_type":1},)"
                R"({"uuid":5,"name":"e","data":"1","data_type":0,"ms":1},)"
                R"({"uuid":6,"name":"f","data":7,"data_type":0,"ms":1,"send_type":1},)"
                R"({"uuid":7,"name":"g","data":"1","data_type":"0","ms":1,"send_type":1},)"
                + kCmd + "]}")
        << "3  127.0.0.2 5000 0 12:p:AA 01:0:100:1";
    // The uuid is not treated as a unique key: neither a merge nor a replacement takes place, so
    // code using the list must expect duplicates.
    QTest::newRow("equal uuids are all kept in file order")
        << file(R"({"uuid":3,"ip":"10.0.0.1","port":1,"protocol":0},{"uuid":3,"ip":"10.0.0.2","port":2,"protocol":1})")
        << "3  10.0.0.1 1 0\n3  10.0.0.2 2 1";
    QTest::newRow("other keys ignored") << file("{" + kBox + ",\"extra\":[1,2]}") << "3  127.0.0.2 5000 0";
    QTest::newRow("root array gives nothing") << QByteArray("[" + file("{" + kBox + "}") + "]") << "";
    QTest::newRow("MidCtrls an object gives nothing") << QByteArray("{\"MidCtrls\":{" + kBox + "}}") << "";
    QTest::newRow("no MidCtrls gives nothing") << QByteArray("{\"Other\":[{" + kBox + "}]}") << "";
    QTest::newRow("empty object") << QByteArray("{}") << "";
    QTest::newRow("empty text") << QByteArray() << "";
    QTest::newRow("invalid JSON") << QByteArray("{\"MidCtrls\":[{") << "";
    // The port appears three times here, as 5000 from kBox, then 6000, then 5000 again, and the
    // name twice. Only plain values may repeat like this; a repeated array is refused in the next
    // row.
    QTest::newRow("repeated plain key: the last value counts")
        << file("{" + kBox + R"(,"name":"old","port":6000,"name":"hall","port":5000})") << "3 hall 127.0.0.2 5000 0";
    // The second array holds a valid definition, yet the result is empty: the whole text is
    // refused and the last value is not taken.
    QTest::newRow("repeated array refused") << QByteArray("{\"MidCtrls\":[],\"MidCtrls\":[{" + kBox + "}]}") << "";
}

void TstMidCtrlFile::parse()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(summary(MidCtrlFile::parse(json)), expected);
}

void TstMidCtrlFile::longQuerySkippedNotCut()
{
    // One byte of the field is kept for the terminator, so kDataSize - 1 bytes are the longest
    // query that fits and kDataSize bytes are already too long.
    const QByteArray fits(MidCtrlCmd::kDataSize - 1, 'A');
    const QByteArray tooLong(MidCtrlCmd::kDataSize, 'A');
    // Two-byte characters: 512 of them are 1024 bytes, one too many.
    const QByteArray wide = QString(512, QChar(0x00E9)).toUtf8();
    // The command that fits stands between the two that do not, so the test also sees that parsing
    // goes on after a skip. Command 3 has only 512 characters, so a limit counted in characters
    // would let it through.
    const QByteArray json = file("{" + kBox + R"(,"cmds":[)"
                                 R"({"uuid":1,"name":"a","data":")" + tooLong + R"(","data_type":1,"ms":1,"send_type":1},)"
                                 R"({"uuid":2,"name":"b","data":")" + fits + R"(","data_type":1,"ms":1,"send_type":1},)"
                                 R"({"uuid":3,"name":"c","data":")" + wide + R"(","data_type":1,"ms":1,"send_type":1}]})");
    // Has to exist before parse() runs, or the warnings would be missed.
    LogCapture log;
    const QVector<MidCtrlInfo> list = MidCtrlFile::parse(json);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].cmds.size(), 1);
    QCOMPARE(list[0].cmds[0].uuid, 2);
    QCOMPARE(list[0].cmds[0].dataText().toLatin1(), fits);
    const QStringList warnings = log.warnings();
    QCOMPARE(warnings.size(), 2);
    // The blank after the number keeps "command 1" from also matching a longer number such as 12.
    QVERIFY2(warnings[0].contains("command 1 ") && warnings[0].contains("skipped"), qPrintable(warnings[0]));
    QVERIFY2(warnings[1].contains("command 3 "), qPrintable(warnings[1]));
}

void TstMidCtrlFile::textsCutToTheirFields()
{
    // Each character takes three bytes, so 63 bytes hold exactly 21 of them, the length expected
    // below.
    const QString longName = QString(40, QChar(0x4E2D)); // 120 bytes of UTF-8
    const QByteArray json = file(R"({"uuid":1,"ip":"127.0.0.1.and.more.text","port":1,"protocol":0,"name":")"
                                 + longName.toUtf8() + R"(","cmds":[{"uuid":2,"name":")" + longName.toUtf8()
                                 + R"(","data":"x","data_type":1,"ms":1,"send_type":0}]})");
    const QVector<MidCtrlInfo> list = MidCtrlFile::parse(json);
    QCOMPARE(list.size(), 1);
    // Cut at a character boundary within 63 bytes, always terminated.
    QCOMPARE(list[0].nameText(), longName.left(21));
    QCOMPARE(list[0].cmds[0].nameText(), longName.left(21));
    // 19 characters remain of the longer text. The address is cut without a check that the result
    // is a usable address.
    QCOMPARE(list[0].ipText(), QString("127.0.0.1.and.more."));
    QCOMPARE(list[0].ip[MidCtrlInfo::kIpSize - 1], '\0');
}

void TstMidCtrlFile::load()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file does not exist yet; a missing file yields an empty list, just as unreadable content
    // does.
    QVERIFY(MidCtrlFile::load(dir.filePath("mid_ctrl.dat")).isEmpty());
    QFile f(dir.filePath("mid_ctrl.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file("{" + kBox + ",\"name\":\"会议室\"}"));
    // Closing flushes the buffered bytes; without it load() could find an empty or partial file.
    f.close();
    const QVector<MidCtrlInfo> list = MidCtrlFile::load(dir.filePath("mid_ctrl.dat"));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].nameText(), QString("会议室"));
}

QTEST_GUILESS_MAIN(TstMidCtrlFile)
#include "tst_midctrlfile.moc"
