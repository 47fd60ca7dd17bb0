/*
 * Checks the codec that builds the JSON commands for the peripherals and reads the replies,
 * without a dialog or a socket. Commands are compared byte for byte, so the order of keys counts
 * as much as the values. A reply passes two stages: matchReply() decides from the sender and the
 * "cmd" text what a datagram is, and a read function then takes typed entries out of its object
 * and drops those that don't qualify. The last test sends damaged replies through both stages and
 * checks the range of what comes out.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QRandomGenerator>

#include "peripherals/peripheralcommandcodec.h"

namespace Pc = PeripheralCommandCodec;

namespace {
const QString kDevice = QStringLiteral("127.0.0.2");

// The arguments run id, baud rate, data width, stop bits, parity, while the JSON sorts its keys:
// uart(3, 300, 5, 1, 1) becomes baudrate 300, datawidth 5, id 3, parity 1, stopbit 1.
UartInfo uart(int id, int baud, int width, int stop, int parity)
{
    UartInfo u;
    u.id = id;
    u.baudrate = baud;
    u.datawidth = width;
    u.stopbit = stop;
    u.parity = parity;
    return u;
}
} // namespace

class TstPeripheralCommandCodec : public QObject
{
    Q_OBJECT
private slots:
    void queries();
    void setCommands_data();
    void setCommands();
    void commandLimit();
    void matching_data();
    void matching();
    void readers_data();
    void readers();
    void targetChecks_data();
    void targetChecks();
    void mutatedRepliesNeverCrash();
};

void TstPeripheralCommandCodec::queries()
{
    const QList<QByteArray> q = Pc::queryTexts();
    QCOMPARE(q.size(), 8);
    // The blank after the comma belongs to the text. Building this query with a compact JSON
    // writer would drop it and give 31 bytes.
    QCOMPARE(q.last(), QByteArray(R"({"cmd":"getmouseconfig", "id":0})"));
    QCOMPARE(q.last().size(), 32);
    QList<int> sizes;
    for (const QByteArray &t : q)
        sizes << t.size();
    // A query with no arguments is ten bytes plus its command name: getio makes 15, getioremote
    // 21. The list also pins the order of the queries.
    QCOMPARE(sizes, (QList<int>{15, 18, 17, 20, 19, 21, 18, 32}));
    // Each query's reply kind names the query.
    const PeripheralReply::Kind kinds[] = {PeripheralReply::GetIo, PeripheralReply::GetRelay,
                                           PeripheralReply::GetUart, PeripheralReply::GetUartSel,
                                           PeripheralReply::GetRemote, PeripheralReply::GetIoRemote,
                                           PeripheralReply::GetLocal, PeripheralReply::GetMouseConfig};
    // kinds[] runs parallel to queryTexts(), so a query added or moved there needs the same change
    // in this array.
    for (int i = 0; i < q.size(); ++i)
        QCOMPARE(QJsonDocument::fromJson(q.at(i)).object().value("cmd").toString(), Pc::replyName(kinds[i]));
    // Unmatched stands for no command and therefore has an empty name.
    QCOMPARE(Pc::replyName(PeripheralReply::Unmatched), QString());
}

void TstPeripheralCommandCodec::setCommands_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("setuart, single form")
        << Pc::buildSetUart({uart(0, 115200, 8, 1, 0)})
        << QByteArray(R"({"cmd":"setuart","uarts":[{"baudrate":115200,"datawidth":8,"id":0,"parity":0,"stopbit":1}]})");
    QTest::newRow("setuart, full form")
        << Pc::buildSetUart({uart(0, 9600, 7, 2, 2), uart(1, 9600, 7, 2, 2), uart(2, 9600, 7, 2, 2),
                             uart(3, 300, 5, 1, 1)})
        << QByteArray(R"({"cmd":"setuart","uarts":[)"
                      R"({"baudrate":9600,"datawidth":7,"id":0,"parity":2,"stopbit":2},)"
                      R"({"baudrate":9600,"datawidth":7,"id":1,"parity":2,"stopbit":2},)"
                      R"({"baudrate":9600,"datawidth":7,"id":2,"parity":2,"stopbit":2},)"
                      R"({"baudrate":300,"datawidth":5,"id":3,"parity":1,"stopbit":1}]})");
    // -1 means that nothing is chosen. The "id" key is then left out altogether; -1 itself is not
    // sent.
    QTest::newRow("setuartsel, no choice") << Pc::buildSetUartSel(-1) << QByteArray(R"({"cmd":"setuartsel"})");
    QTest::newRow("setuartsel, RS485") << Pc::buildSetUartSel(3) << QByteArray(R"({"cmd":"setuartsel","id":3})");
    // The two flags choose IO or IR for the input and the output side. IO gives mode 3 on both; id
    // 0 is the input with dir 1, id 1 the output with dir 0.
    QTest::newRow("setio, IO-IN, IO-OUT, low")
        << Pc::buildSetIo(Pc::ioIrEntries(true, true, 0), Pc::IoForm::IoIr)
        << QByteArray(R"({"cmd":"setio","ios":[{"dir":1,"id":0,"mode":3,"val":0},{"dir":0,"id":1,"mode":3,"val":0}]})");
    // With IR the input gets mode 2 and the output mode 1. The level 1 lands on the output alone,
    // and the input entry keeps val 0.
    QTest::newRow("setio, IR-IN, IR-OUT, high")
        << Pc::buildSetIo(Pc::ioIrEntries(false, false, 1), Pc::IoForm::IoIr)
        << QByteArray(R"({"cmd":"setio","ios":[{"dir":1,"id":0,"mode":2,"val":0},{"dir":0,"id":1,"mode":1,"val":1}]})");
    PeripheralIoEntry pin0;
    pin0.id = 0;
    pin0.dir = 1;
    pin0.val = 1;
    // dir and val are not set here, so the expected zeros also check the defaults of the entry
    // type.
    PeripheralIoEntry pin1;
    pin1.id = 1;
    pin1.mode = 3; // not part of the pin form
    QTest::newRow("setio, pins") << Pc::buildSetIo({pin0, pin1}, Pc::IoForm::Pins)
                                 << QByteArray(R"({"cmd":"setio","ios":[{"dir":1,"id":0,"val":1},{"dir":0,"id":1,"val":0}]})");
    // The fields are type, address and port. A target without an address is still sent, with an
    // empty text and port 0, and is not left out of the array.
    PeripheralRemoteTarget rs232{0, QStringLiteral("192.168.1.9"), 8000};
    PeripheralRemoteTarget ir{2, QString(), 0};
    QTest::newRow("setremote, reduced form")
        << Pc::buildSetRemote({rs232, ir})
        << QByteArray(R"({"cmd":"setremote","remote":[{"port":8000,"remoteip":"192.168.1.9","type":0},)"
                      R"({"port":0,"remoteip":"","type":2}]})");
    // The fields are id, type, address and port. The address key is "ip" in this command but
    // "remoteip" in setremote, so the two builders can't share their entry code unchanged.
    QTest::newRow("setioremote")
        << Pc::buildSetIoRemote({{0, 1, QStringLiteral("10.0.0.1"), 9000}, {1, 0, QString(), 0}})
        << QByteArray(R"({"cmd":"setioremote","remote":[{"id":0,"ip":"10.0.0.1","port":9000,"type":1},)"
                      R"({"id":1,"ip":"","port":0,"type":0}]})");
    QTest::newRow("setrelay") << Pc::buildSetRelay(1) << QByteArray(R"({"cmd":"setrelay","relays":[{"id":0,"status":1}]})");
    QTest::newRow("setmouseconfig") << Pc::buildSetMouseConfig(0)
                                    << QByteArray(R"({"cmd":"setmouseconfig","mousedevicetype":0})");
}

void TstPeripheralCommandCodec::setCommands()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(text, expected);
    // Building a command and checking its size are separate calls, so each expected text is tested
    // against the limit as well.
    QVERIFY(Pc::fitsCommand(text));
}

void TstPeripheralCommandCodec::commandLimit()
{
    // 511 bytes go, 512 do not: the device's buffer keeps a terminating zero.
    const QByteArray head = R"({"cmd":"setremote","remote":[{"port":0,"remoteip":")";
    const QByteArray tail = R"(","type":0}]})";
    // Pads the address with letters until the whole command has the wanted size. The fixed text
    // takes 51 + 13 bytes, so a total of 511 leaves 447 letters. This works because
    // buildSetRemote() writes the address as given; judging it is the work of checkTarget().
    const auto withAddress = [&](int total) {
        return Pc::buildSetRemote({{0, QString(total - head.size() - tail.size(), QLatin1Char('a')), 0}});
    };
    // Confirms the arithmetic of the helper first. Otherwise a wrong padding could make the two
    // limit checks below pass or fail for another reason.
    QCOMPARE(withAddress(511).size(), 511);
    QVERIFY(Pc::fitsCommand(withAddress(511)));
    QVERIFY(!Pc::fitsCommand(withAddress(512)));
    // The range has a lower end too: an empty text is not a command.
    QVERIFY(!Pc::fitsCommand(QByteArray()));
}

// Each row holds the sender, the raw datagram, the expected kind and the expected object. "{}"
// means that matchReply() hands back an empty object.
void TstPeripheralCommandCodec::matching_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("object");
    const QByteArray local = R"({"cmd":"getlocal","local":[]})";
    QTest::newRow("from the device") << kDevice << local << int(PeripheralReply::GetLocal) << local;
    // The text itself is good, but the sender decides first: the result is Ignored, and the object
    // is not passed on.
    QTest::newRow("from another address") << "127.0.0.3" << local << int(PeripheralReply::Ignored) << QByteArray("{}");
    QTest::newRow("sender without IPv4 text") << "" << local << int(PeripheralReply::Ignored) << QByteArray("{}");
    // Reading stops at the first zero byte. What follows is not even valid UTF-8 and would spoil
    // the parse if it were included.
    QTest::newRow("text up to the first zero") << kDevice << QByteArray(local + '\0' + "garbage\xff")
                                               << int(PeripheralReply::GetLocal) << local;
    // With the zero in front, nothing is left to parse. The good object behind it must not be
    // found.
    QTest::newRow("zero first") << kDevice << QByteArray('\0' + local) << int(PeripheralReply::Malformed)
                                << QByteArray("{}");
    QTest::newRow("not JSON") << kDevice << QByteArray("getlocal") << int(PeripheralReply::Malformed) << QByteArray("{}");
    // Qt's own parser accepts a repeated key and keeps one of the values. Here the datagram is
    // refused, so neither command name wins.
    QTest::newRow("repeated key") << kDevice << QByteArray(R"({"cmd":"getio","cmd":"getlocal"})")
                                  << int(PeripheralReply::Malformed) << QByteArray("{}");
    // The text is well-formed JSON of 25 + 65000 + 2 = 65027 bytes and is expected to be refused
    // all the same, so the size alone is enough.
    QByteArray big = R"({"cmd":"getlocal","pad":")";
    big += QByteArray(65000, 'x') + "\"}";
    QTest::newRow("64 KiB") << kDevice << big << int(PeripheralReply::Malformed) << QByteArray("{}");
    // An array parses but has no top-level object to search for "cmd", so it counts as Unmatched,
    // not as Malformed.
    QTest::newRow("array document") << kDevice << QByteArray(R"([{"cmd":"getlocal"}])")
                                    << int(PeripheralReply::Unmatched) << QByteArray("{}");
    // An answer to a set command has no reader, yet its object is kept so that the caller can
    // still use it, for example to log it.
    QTest::newRow("answer to a set command") << kDevice << QByteArray(R"({"cmd":"setio","code":0})")
                                             << int(PeripheralReply::Unmatched) << QByteArray(R"({"cmd":"setio","code":0})");
    QTest::newRow("cmd not a string") << kDevice << QByteArray(R"({"cmd":1})") << int(PeripheralReply::Unmatched)
                                      << QByteArray(R"({"cmd":1})");
    // "cmd" counts at the top level alone; a nested getio must not be taken for a reply to that
    // query.
    QTest::newRow("under data is not read") << kDevice << QByteArray(R"({"code":0,"data":{"cmd":"getio"}})")
                                            << int(PeripheralReply::Unmatched)
                                            << QByteArray(R"({"code":0,"data":{"cmd":"getio"}})");
    QTest::newRow("getmouseconfig") << kDevice << QByteArray(R"({"cmd":"getmouseconfig","mousedevicetype":1})")
                                    << int(PeripheralReply::GetMouseConfig)
                                    << QByteArray(R"({"cmd":"getmouseconfig","mousedevicetype":1})");
}

void TstPeripheralCommandCodec::matching()
{
    QFETCH(QString, sender);
    QFETCH(QByteArray, datagram);
    QFETCH(int, kind);
    QFETCH(QByteArray, object);
    const PeripheralReply r = Pc::matchReply(sender, kDevice, datagram);
    QCOMPARE(int(r.kind), kind);
    // Both objects are printed again in compact form, so blanks and key order in the row's text
    // don't matter.
    QCOMPARE(QJsonDocument(r.object).toJson(QJsonDocument::Compact), QJsonDocument::fromJson(object).toJson(QJsonDocument::Compact));
    // Without a device address nothing is taken.
    QCOMPARE(int(Pc::matchReply(sender, QString(), datagram).kind), int(PeripheralReply::Ignored));
}

// Each row: a reply, the reader, and what it reads as one text ("-" for false).
void TstPeripheralCommandCodec::readers_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("read");
    // Ids 0 to 7 qualify. The text "1" is not converted, 2.5 is not cut to 2, and id 5 is dropped
    // because its dir is missing, so no default is made up for it. One bad entry does not cost the
    // good ones: 0 and 7 remain.
    QTest::newRow("io pins: ids 8 and -1, wrong types and non-objects skipped")
        << QByteArray(R"({"ios":[{"id":0,"dir":1,"val":0},{"id":8,"dir":1,"val":1},{"id":-1,"dir":1,"val":1},)"
                      R"({"id":"1","dir":1,"val":1},{"id":2.5,"dir":1,"val":1},{"id":5,"val":1},[1],7,)"
                      R"({"id":7,"dir":0,"val":1}]})")
        << "pins" << "0:d1v0 7:d0v1";
    // An object in place of the array makes the reader return false, which is different from an
    // array that yields no entries.
    QTest::newRow("io pins: object for the array") << QByteArray(R"({"ios":{"id":0,"dir":1,"val":0}})") << "pins" << "-";
    // The form decides which field is required. Id 1 carries a dir but no mode, so the panel form
    // skips it, although the pin form would accept it.
    QTest::newRow("io panel: mode instead of dir") << QByteArray(R"({"ios":[{"id":0,"mode":3,"val":1},{"id":1,"dir":0,"val":1},)"
                                                                 R"({"id":2,"mode":1,"val":0}]})")
                                                   << "ioir" << "0:m3v1 2:m1v0";
    // Id 1 comes first and is passed over; of the two entries for id 0 the later one counts. The
    // status 5 comes through unchanged, so this reader does not limit it to 0 and 1.
    QTest::newRow("relay: id 0 only, last wins")
        << QByteArray(R"({"relays":[{"id":1,"status":1},{"id":0,"status":0},{"id":0,"status":5}]})") << "relay" << "5";
    QTest::newRow("relay: no id 0") << QByteArray(R"({"relays":[{"id":1,"status":1}]})") << "relay" << "-";
    // Id 3 appears twice and is lost both times: once parity is missing, once the baud rate is a
    // text. The reader itself accepts id 1; which ids matter is left to its caller.
    QTest::newRow("uarts: every id, complete entries only")
        << QByteArray(R"({"uarts":[{"id":0,"baudrate":9600,"datawidth":7,"stopbit":2,"parity":2},)"
                      R"({"id":3,"baudrate":300,"datawidth":5,"stopbit":1},)"
                      R"({"id":3,"baudrate":"300","datawidth":5,"stopbit":1,"parity":0},)"
                      R"({"id":1,"baudrate":1200,"datawidth":6,"stopbit":1,"parity":1}]})")
        << "uarts" << "0:9600,7,2,2 1:1200,6,1,1";
    // An empty array was still read, so the result is true with no entries. The next row has no
    // array at all and gives false.
    QTest::newRow("uarts: empty array is read") << QByteArray(R"({"uarts":[]})") << "uarts" << "";
    QTest::newRow("uarts: missing") << QByteArray(R"({"cmd":"getuart"})") << "uarts" << "-";
    // A number outside the known choices turns into choice 0. A text such as "3" is no number and
    // makes the reader return false instead.
    QTest::newRow("uartsel 7 is choice 0") << QByteArray(R"({"id":7})") << "uartsel" << "0";
    QTest::newRow("uartsel 3") << QByteArray(R"({"id":3})") << "uartsel" << "3";
    QTest::newRow("uartsel not a number") << QByteArray(R"({"id":"3"})") << "uartsel" << "-";
    // Type 3 lies past the last type, and the address given as a number is refused for type 0. An
    // empty address is still a text, so type 2 is kept.
    QTest::newRow("remote: types 0 to 2, addresses are texts")
        << QByteArray(R"({"remote":[{"type":1,"remoteip":"10.0.0.2","port":8001},{"type":3,"remoteip":"x","port":1},)"
                      R"({"type":0,"remoteip":167772161,"port":8000},{"type":2,"remoteip":"","port":0}]})")
        << "remote" << "1:10.0.0.2:8001 2::0";
    // The id is checked against its range, but the type is not: 5 comes through. Id 1 falls out
    // for want of a port.
    QTest::newRow("ioremote: ids 0 and 1, any type")
        << QByteArray(R"({"remote":[{"id":0,"type":5,"ip":"10.0.0.5","port":9}, {"id":2,"type":0,"ip":"a","port":1},)"
                      R"({"id":1,"type":1,"ip":"10.0.0.6"}]})")
        << "ioremote" << "0:5:10.0.0.5:9";
    // Types 9, 5 and -1 lie outside the range, and type 2 has no port, which leaves types 0 and 4.
    QTest::newRow("local: types 0 to 4")
        << QByteArray(R"({"local":[{"type":0,"port":1},{"type":4,"port":5},{"type":9,"port":9},{"type":5,"port":6},)"
                      R"({"type":-1,"port":7},{"type":2}]})")
        << "local" << "0:1 4:5";
    // 0 stays 0 and 7 reads as 1, so the caller gets a two-way choice and not the raw number.
    QTest::newRow("mouse 0 is host") << QByteArray(R"({"mousedevicetype":0})") << "mouse" << "0";
    QTest::newRow("mouse 7 is device") << QByteArray(R"({"mousedevicetype":7})") << "mouse" << "1";
    QTest::newRow("mouse missing") << QByteArray(R"({"cmd":"getmouseconfig"})") << "mouse" << "-";
}

void TstPeripheralCommandCodec::readers()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, reader);
    QFETCH(QString, read);
    const QJsonObject o = QJsonDocument::fromJson(reply).object();
    // A typing error in a row's JSON would give an empty object, and a row expecting "-" would
    // then pass without testing anything.
    QVERIFY(!o.isEmpty());
    QStringList out;
    bool ok = false;
    if (reader == "pins" || reader == "ioir") {
        QVector<PeripheralIoEntry> e;
        ok = Pc::readIo(o, reader == "pins" ? Pc::IoForm::Pins : Pc::IoForm::IoIr, &e);
        for (const PeripheralIoEntry &x : e)
            out << (reader == "pins" ? QStringLiteral("%1:d%2v%3").arg(x.id).arg(x.dir).arg(x.val)
                                     : QStringLiteral("%1:m%2v%3").arg(x.id).arg(x.mode).arg(x.val));
    } else if (reader == "relay" || reader == "uartsel" || reader == "mouse") {
        // No row expects -99, so a reader that returns true without writing its result is noticed.
        int v = -99;
        ok = reader == "relay" ? Pc::readRelay(o, &v) : reader == "uartsel" ? Pc::readUartSel(o, &v)
                                                                             : Pc::readMouseConfig(o, &v);
        out << QString::number(v);
    } else if (reader == "uarts") {
        QVector<UartInfo> u;
        ok = Pc::readUarts(o, &u);
        for (const UartInfo &x : u)
            out << QStringLiteral("%1:%2,%3,%4,%5").arg(x.id).arg(x.baudrate).arg(x.datawidth).arg(x.stopbit).arg(x.parity);
    } else if (reader == "remote") {
        QVector<PeripheralRemoteTarget> t;
        ok = Pc::readRemote(o, &t);
        for (const PeripheralRemoteTarget &x : t)
            out << QStringLiteral("%1:%2:%3").arg(x.type).arg(x.ip).arg(x.port);
    } else if (reader == "ioremote") {
        QVector<PeripheralIoRemoteTarget> t;
        ok = Pc::readIoRemote(o, &t);
        for (const PeripheralIoRemoteTarget &x : t)
            out << QStringLiteral("%1:%2:%3:%4").arg(x.id).arg(x.type).arg(x.ip).arg(x.port);
    } else if (reader == "local") {
        QVector<PeripheralLocalPort> p;
        ok = Pc::readLocal(o, &p);
        for (const PeripheralLocalPort &x : p)
            out << QStringLiteral("%1:%2").arg(x.type).arg(x.port);
    } else {
        QFAIL("unknown reader");
    }
    // When the reader returns false, the texts collected so far are thrown away and "-" is
    // compared instead.
    QCOMPARE(ok ? out.join(' ') : QStringLiteral("-"), read);
}

// Address and port are texts, as typed into a form. The value -1 in the refused rows is what
// targetChecks() puts into the variable beforehand, so those rows also demand that checkTarget()
// leaves it alone.
void TstPeripheralCommandCodec::targetChecks_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("value");
    // Leaving both fields empty is allowed and means port 0, so an unused target does not block
    // the others.
    QTest::newRow("empty both: port 0") << "" << "" << int(Pc::TargetOk) << 0;
    QTest::newRow("address and port") << "192.168.1.9" << "65535" << int(Pc::TargetOk) << 65535;
    QTest::newRow("0.0.0.0 is dotted") << "0.0.0.0" << "0" << int(Pc::TargetOk) << 0;
    QTest::newRow("three parts") << "192.168.1" << "80" << int(Pc::TargetBadIp) << -1;
    // 001 would be a valid octet by value, but it is refused for its form. The same strictness
    // covers the blank in front two rows below, which is not trimmed.
    QTest::newRow("leading zero") << "192.168.001.10" << "80" << int(Pc::TargetBadIp) << -1;
    QTest::newRow("octet 300") << "300.1.1.1" << "80" << int(Pc::TargetBadIp) << -1;
    QTest::newRow("leading blank") << " 10.0.0.1" << "80" << int(Pc::TargetBadIp) << -1;
    QTest::newRow("port abc") << "10.0.0.1" << "abc" << int(Pc::TargetBadPort) << -1;
    // The highest port is 65535, accepted above; one more is refused.
    QTest::newRow("port 65536") << "10.0.0.1" << "65536" << int(Pc::TargetBadPort) << -1;
    QTest::newRow("port -1") << "10.0.0.1" << "-1" << int(Pc::TargetBadPort) << -1;
    // The port is judged even when the address is empty, and a blank after the digits is not
    // trimmed.
    QTest::newRow("port with blank") << "" << "80 " << int(Pc::TargetBadPort) << -1;
    // The value would be 80, which is in range; the number of digits is what rules it out.
    QTest::newRow("port of many digits") << "" << "0000080" << int(Pc::TargetBadPort) << -1;
}

void TstPeripheralCommandCodec::targetChecks()
{
    QFETCH(QString, ip);
    QFETCH(QString, port);
    QFETCH(int, result);
    QFETCH(int, value);
    int got = -1;
    QCOMPARE(int(Pc::checkTarget(ip, port, &got)), result);
    QCOMPARE(got, value);
}

// Damages good replies at random and runs every reader over the result. A crash or an id, type or
// choice outside its range fails the test; which entries survive is not checked.
void TstPeripheralCommandCodec::mutatedRepliesNeverCrash()
{
    const QByteArray seeds[] = {
        R"({"cmd":"getio","ios":[{"id":0,"dir":1,"val":0},{"id":1,"mode":3,"val":1}]})",
        R"({"cmd":"getuart","uarts":[{"id":0,"baudrate":9600,"datawidth":7,"stopbit":2,"parity":2}]})",
        R"({"cmd":"getremote","remote":[{"type":0,"remoteip":"10.0.0.1","port":8000}]})",
        R"({"cmd":"getioremote","remote":[{"id":0,"type":1,"ip":"10.0.0.1","port":8000}]})",
        R"({"cmd":"getlocal","local":[{"type":3,"port":20001}]})",
        R"({"cmd":"getrelay","relays":[{"id":0,"status":1}]})",
    };
    // A fixed seed gives the same damage in every run, so a failure can be repeated.
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 4000; ++round) {
        QByteArray d = seeds[rng.bounded(int(sizeof seeds / sizeof seeds[0]))];
        // bounded(6) yields 0 to 5, so each text gets one to six edits.
        const int edits = 1 + rng.bounded(6);
        for (int e = 0; e < edits; ++e) {
            const int at = rng.bounded(d.size());
            // One edit overwrites a byte, removes one to four bytes, or inserts up to seven bytes
            // copied from the text itself. The copies tend to repeat keys, quotes and brackets,
            // which random bytes seldom do.
            switch (rng.bounded(3)) {
            case 0: d[at] = char(rng.bounded(256)); break;
            case 1: d.remove(at, 1 + rng.bounded(4)); break;
            default: d.insert(at, d.mid(rng.bounded(d.size()), rng.bounded(8))); break;
            }
            // bounded() needs a size above zero for the next position, so a text that was deleted
            // completely is replaced by one byte.
            if (d.isEmpty())
                d = "{";
        }
        // The sender equals the device, so no round is lost to the address check and the parser
        // sees each text.
        const PeripheralReply r = Pc::matchReply(kDevice, kDevice, d);
        QVector<PeripheralIoEntry> io;
        QVector<UartInfo> uarts;
        QVector<PeripheralRemoteTarget> remote;
        QVector<PeripheralIoRemoteTarget> ioRemote;
        QVector<PeripheralLocalPort> local;
        int v = 0;
        // The readers run whatever r.kind says. They therefore also meet an empty object and
        // arrays meant for another command, such as the "remote" array that readRemote() and
        // readIoRemote() both look for.
        Pc::readIo(r.object, Pc::IoForm::Pins, &io);
        for (const PeripheralIoEntry &x : io)
            QVERIFY(x.id >= 0 && x.id < Pc::kIoPinCount);
        Pc::readIo(r.object, Pc::IoForm::IoIr, &io);
        Pc::readUarts(r.object, &uarts);
        Pc::readRemote(r.object, &remote);
        for (const PeripheralRemoteTarget &x : remote)
            QVERIFY(x.type >= 0 && x.type < Pc::kRemoteTypeCount);
        Pc::readIoRemote(r.object, &ioRemote);
        for (const PeripheralIoRemoteTarget &x : ioRemote)
            QVERIFY(x.id >= 0 && x.id < Pc::kIoRemoteCount);
        Pc::readLocal(r.object, &local);
        Pc::readRelay(r.object, &v);
        int choice = 0;
        // The choice is looked at only when the reader reports success; its value after a failure
        // is not part of this check.
        if (Pc::readUartSel(r.object, &choice))
            QVERIFY(choice >= 0 && choice <= 3);
        Pc::readMouseConfig(r.object, &v);
    }
}

// The codec needs no widgets, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstPeripheralCommandCodec)
#include "tst_peripheralcommandcodec.moc"
