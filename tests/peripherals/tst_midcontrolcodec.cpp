/*
 * Checks the codec between the JSON text of the control box and the plain records for serial
 * ports, endpoints, pins and relays. Builders are compared byte by byte with the expected command.
 * Readers take a parsed object and merge its array into a list that the caller owns, keyed by id,
 * so the tests look at both what is stored and what is left alone. No socket or widget takes part.
 */
#include <QtTest>

#include <QJsonDocument>

#include "peripherals/midcontrolcodec.h"

namespace Mc = MidControlCodec;

namespace {
// Text that is not valid JSON, or whose top level is not an object, yields an empty object. The
// elementTests function checks for that, so a typing error in a row cannot pass as a reply without
// elements.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TstMidControlCodec : public QObject
{
    Q_OBJECT
private slots:
    void queries();
    void setCommands_data();
    void setCommands();
    void uartsStoreById();
    void elementTests_data();
    void elementTests();
    void missingOrNonArrayPayloadKeepsTheList();
    void endpointIpIsCutTo19Characters();
    void targetChecks_data();
    void targetChecks();
};

void TstMidControlCodec::queries()
{
    // The order counts as well as the names, since the dialog test expects the queries to reach
    // the box in this same order.
    const QStringList names = Mc::queryNames();
    QCOMPARE(names, (QStringList{"get_ct_version", "get_ct_rs232_info", "get_ct_rs232_local", "get_ct_rs232_remote",
                                 "get_ct_rs485_info", "get_ct_rs485_local", "get_ct_rs485_remote", "get_ct_io_info",
                                 "get_ct_relay_info", "get_ct_ir_local", "get_ct_ir_remote"}));
    QCOMPARE(Mc::queryText(names.first()), QByteArray(R"({"cmd":"get_ct_version"})"));
}

// The commands are built here, while the rows are set up, and setCommands only compares. Keys
// appear in ascending order because QJsonObject keeps them sorted, whatever the order of
// insertion.
void TstMidControlCodec::setCommands_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    UartInfo u;
    u.id = 1;
    u.baudrate = 115200;
    u.datawidth = 8;
    u.stopbit = 1;
    u.parity = 2;
    QTest::newRow("uart, keys in ascending order")
        << Mc::buildSetUart("set_ct_rs232_info", u)
        << QByteArray(R"({"baudrate":115200,"cmd":"set_ct_rs232_info","datawidth":8,"id":1,"parity":2,"stopbit":1})");
    CtUdpInfo e;
    e.id = 0;
    e.port = 8000;
    Mc::setEndpointIp(e, "192.168.1.9");
    QTest::newRow("endpoint") << Mc::buildSetEndpoint("set_ct_rs232_remote", e)
                              << QByteArray(R"({"cmd":"set_ct_rs232_remote","id":0,"ip":"192.168.1.9","port":8000})");
    CtIoInfo io;
    io.id = 2;
    // A value that would stand out in the text, to show that the mode of a pin is not sent back.
    io.mode = 9;
    io.dir = 1;
    io.val = 0;
    QTest::newRow("io without mode") << Mc::buildSetIo(io)
                                     << QByteArray(R"({"cmd":"set_ct_io_info","dir":1,"id":2,"val":0})");
    CtRelayInfo r;
    r.id = 3;
    r.status = 1;
    QTest::newRow("relay") << Mc::buildSetRelay(r) << QByteArray(R"({"cmd":"set_ct_relay_info","id":3,"status":1})");
}

void TstMidControlCodec::setCommands()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(text, expected);
}

void TstMidControlCodec::uartsStoreById()
{
    QVector<UartInfo> list;
    // Three elements with ids 0, 1 and 0 make two records, as the last element overwrites the
    // first in place.
    QVERIFY(Mc::readUarts(obj(R"({"cmd":"get_ct_rs232_info","uarts":[
        {"id":0,"baudrate":9600,"datawidth":8,"stopbit":1,"parity":0},
        {"id":1,"baudrate":19200,"datawidth":7,"stopbit":2,"parity":1},
        {"id":0,"baudrate":115200,"datawidth":5,"stopbit":2,"parity":2}]})"),
                          list));
    // The repeated id keeps one record, at the first position, with the later values.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).id, 0);
    QCOMPARE(list.at(0).baudrate, 115200);
    QCOMPARE(list.at(0).datawidth, 5);
    QCOMPARE(list.at(1).id, 1);
    // The same reply again changes no length.
    QVERIFY(Mc::readUarts(obj(R"({"uarts":[{"id":1,"baudrate":300,"datawidth":8,"stopbit":1,"parity":0}]})"), list));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).baudrate, 300);
}

void TstMidControlCodec::elementTests_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("count");
    // For a serial port a key only has to be present. A string in place of a number is accepted
    // and read as 0.
    QTest::newRow("uart: baudrate a string reads 0")
        << QByteArray(R"({"uarts":[{"id":0,"baudrate":"9600","datawidth":8,"stopbit":1,"parity":0}]})") << "uarts" << 1;
    // Of the three elements the first lacks its baudrate and the second is a bare 5, so just the
    // last one is stored. One bad element does not stop the reading.
    QTest::newRow("uart: a key missing skips the element")
        << QByteArray(R"({"uarts":[{"id":0,"datawidth":8,"stopbit":1,"parity":0},5,
                      {"id":1,"baudrate":1,"datawidth":8,"stopbit":1,"parity":0}]})") << "uarts" << 1;
    // Endpoints are stricter than serial ports: a port of the wrong type drops the element and is
    // not read as 0.
    QTest::newRow("endpoint: port a string skips")
        << QByteArray(R"({"RS232":[{"id":0,"ip":"1.2.3.4","port":"8000"},{"id":1,"ip":"1.2.3.5","port":8001}]})")
        << "RS232" << 1;
    QTest::newRow("endpoint: ip a number skips") << QByteArray(R"({"IR":[{"id":0,"ip":1,"port":8000}]})") << "IR" << 0;
    QTest::newRow("io: all four numbers") << QByteArray(R"({"ios":[{"id":0,"mode":1,"dir":1,"val":1},
                                              {"id":1,"mode":1,"dir":"1","val":1}]})") << "ios" << 1;
    QTest::newRow("relay: status needed") << QByteArray(R"({"relays":[{"id":0},{"id":1,"status":0}]})") << "relays" << 1;
}

void TstMidControlCodec::elementTests()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, key);
    QFETCH(int, count);
    const QJsonObject o = obj(reply);
    QVERIFY(!o.isEmpty());
    int got = -1;
    if (key == "uarts") {
        QVector<UartInfo> l;
        Mc::readUarts(o, l);
        got = l.size();
        // Tied to the beginning of the row name, so renaming that row would silently drop this
        // check.
        if (QByteArray(QTest::currentDataTag()).startsWith("uart: baudrate"))
            QCOMPARE(l.first().baudrate, 0);
    } else if (key == "ios") {
        QVector<CtIoInfo> l;
        Mc::readIos(o, l);
        got = l.size();
    } else if (key == "relays") {
        QVector<CtRelayInfo> l;
        Mc::readRelays(o, l);
        got = l.size();
    } else {
        // The remaining keys, such as RS232 and IR, share one reader, which is told the name of
        // the array to look for.
        QVector<CtUdpInfo> l;
        Mc::readEndpoints(o, key, l);
        got = l.size();
    }
    QCOMPARE(got, count);
}

void TstMidControlCodec::missingOrNonArrayPayloadKeepsTheList()
{
    // Starts with a known record, so that an emptied or altered list would show. False tells the
    // caller that the reply held no usable array.
    QVector<CtRelayInfo> list(1);
    list[0].id = 4;
    QVERIFY(!Mc::readRelays(obj(R"({"cmd":"get_ct_relay_info"})"), list));
    QVERIFY(!Mc::readRelays(obj(R"({"relays":{"id":1,"status":1}})"), list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).id, 4);
}

void TstMidControlCodec::endpointIpIsCutTo19Characters()
{
    CtUdpInfo e;
    Mc::setEndpointIp(e, QStringLiteral("123456789012345678901234"));
    // Of 24 characters 19 are kept, because the last place is needed for the closing zero.
    QCOMPARE(Mc::endpointIp(e), QStringLiteral("1234567890123456789"));
    QCOMPARE(e.ip[19], '\0');
    Mc::setEndpointIp(e, QStringLiteral("1.2.3.4"));
    QCOMPARE(Mc::endpointIp(e), QStringLiteral("1.2.3.4"));
    // The new text ends at index 7. Index 8 held a '9' from the longer text, so its zero shows
    // that old characters behind the terminator are cleared too.
    QCOMPARE(e.ip[8], '\0');
}

void TstMidControlCodec::targetChecks_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "192.168.1.9" << true;
    // The unset address counts as valid, while an empty text does not.
    QTest::newRow("unset") << "0.0.0.0" << true;
    QTest::newRow("text") << "abc" << false;
    QTest::newRow("leading zero") << "192.168.01.9" << false;
    QTest::newRow("too big") << "192.168.1.256" << false;
    QTest::newRow("three parts") << "192.168.1" << false;
    QTest::newRow("empty") << "" << false;
}

void TstMidControlCodec::targetChecks()
{
    QFETCH(QString, ip);
    QFETCH(bool, valid);
    QCOMPARE(Mc::isDottedQuad(ip), valid);
    QVERIFY(Mc::isPortNumber(65535));
    // The check works on the full number: cut to 16 bits, 70000 would turn into 4464 and look like
    // a proper port.
    QVERIFY(!Mc::isPortNumber(70000));
    QVERIFY(!Mc::isPortNumber(-1));
}

// The codec needs no widgets, so a plain core application is enough here.
QTEST_GUILESS_MAIN(TstMidControlCodec)
#include "tst_midcontrolcodec.moc"
