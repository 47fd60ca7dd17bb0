/*
 * Checks the WS-Discovery codec in both directions: the probe it writes and the replies it reads.
 * The helpers build a ProbeMatches datagram as text, match() giving the entries that matches()
 * wraps in an envelope, so a case changes just the part it tests. probeMatches() reads several
 * accepted replies in turn into the same output variables. refused() takes its rows from
 * refused_data() and wants a false return with the expected reason. No socket is opened; it all
 * runs on byte arrays.
 */
#include <QtTest>

#include "sources/wsdiscoverycodec.h"

namespace D = WsDiscoveryCodec;

namespace {
// The envelope binds the prefixes wsadis and d, so content may use them undeclared; what match()
// returns is no document by itself.
QByteArray matches(const QByteArray &relatesTo, const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\""
           " xmlns:wsadis=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\""
           " xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><env:Header>"
           "<wsadis:MessageID>urn:uuid:m</wsadis:MessageID><wsadis:RelatesTo>"
           + relatesTo + "</wsadis:RelatesTo></env:Header><env:Body><d:ProbeMatches>" + content
           + "</d:ProbeMatches></env:Body></env:Envelope>";
}

QByteArray match(const QByteArray &endpoint, const QByteArray &xaddrs)
{
    // The prefixes dn and tds stand only in the text of Types, not in a tag, so the XML stays well
    // formed though the envelope doesn't declare them.
    return "<d:ProbeMatch><wsadis:EndpointReference><wsadis:Address>" + endpoint
           + "</wsadis:Address><wsadis:ReferenceProperties/></wsadis:EndpointReference>"
             "<d:Types>dn:NetworkVideoTransmitter tds:Device</d:Types><d:Scopes>onvif://www.onvif.org/type/video"
             "</d:Scopes><d:XAddrs>"
           + xaddrs + "</d:XAddrs><d:MetadataVersion>10</d:MetadataVersion></d:ProbeMatch>";
}
} // namespace

class TstWsDiscoveryCodec : public QObject
{
    Q_OBJECT
private slots:
    void probe();
    void probeMatches();
    void refused_data();
    void refused();
};

void TstWsDiscoveryCodec::probe()
{
    const QByteArray p = D::probe(QStringLiteral("urn:uuid:1234"));
    QVERIFY(p.contains("<a:MessageID>urn:uuid:1234</a:MessageID>"));
    QVERIFY(p.contains("<d:Types>dn:NetworkVideoTransmitter</d:Types>"));
    QVERIFY(p.contains("http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe"));
    QVERIFY(p.contains("urn:schemas-xmlsoap-org:ws:2005:04:discovery"));
    // Port and group are fixed by WS-Discovery; a probe sent elsewhere would not reach the
    // devices.
    QCOMPARE(D::kPort, quint16(3702));
    QCOMPARE(QByteArray(D::kMulticastAddress), QByteArray("239.255.255.250"));
}

void TstWsDiscoveryCodec::probeMatches()
{
    QString relatesTo;
    QList<D::ProbeMatch> found;
    QString error;
    // The first match parts its two addresses with a newline and a tab, yet exactly two are
    // expected: a run of white space is one separator.
    const QByteArray datagram =
        matches("urn:uuid:1234", match("urn:uuid:cam-1", "http://10.0.0.5/onvif/device_service\n\t"
                                                         "http://[fe80::1]/onvif/device_service")
                                     + match("urn:uuid:cam-2", "http://10.0.0.6:8080/onvif/device_service"));
    QVERIFY2(D::readProbeMatches(datagram, &relatesTo, &found, &error), qPrintable(error));
    QCOMPARE(relatesTo, QStringLiteral("urn:uuid:1234"));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].endpoint, QStringLiteral("urn:uuid:cam-1"));
    QCOMPARE(found[0].xaddrs, (QStringList{"http://10.0.0.5/onvif/device_service",
                                           "http://[fe80::1]/onvif/device_service"}));
    QCOMPARE(found[0].types, QStringLiteral("dn:NetworkVideoTransmitter tds:Device"));
    QCOMPARE(found[1].xaddrs, QStringList{"http://10.0.0.6:8080/onvif/device_service"});
    // Read as its bytes are, whatever encoding its declaration names.
    QByteArray misdeclared = datagram;
    misdeclared.replace("encoding=\"UTF-8\"", "encoding=\"utf-16\"");
    QVERIFY2(D::readProbeMatches(misdeclared, &relatesTo, &found, &error), qPrintable(error));
    // Still 2 and not 4: a read replaces what the list held from the call before.
    QCOMPARE(found.size(), 2);
    // 8-bit text under a spelling of its own of a known encoding.
    QByteArray cyrillic = matches("urn:uuid:1234", match("urn:uuid:cam-1", "http://10.0.0.5/onvif/device_service"));
    cyrillic.replace("encoding=\"UTF-8\"", "encoding=\"Windows__1251\"");
    // These six bytes are Камера in windows-1251 and are not valid UTF-8, so the name comes out
    // right only if the declared encoding is honoured.
    cyrillic.replace("onvif://www.onvif.org/type/video", "onvif://www.onvif.org/name/\xca\xe0\xec\xe5\xf0\xe0");
    QVERIFY2(D::readProbeMatches(cyrillic, &relatesTo, &found, &error), qPrintable(error));
    QCOMPARE(found.value(0).scopes, QStringLiteral("onvif://www.onvif.org/name/Камера"));
    // A reply without matches is no error: nothing was found.
    QVERIFY(D::readProbeMatches(matches("urn:uuid:1", ""), &relatesTo, &found, &error));
    // The list still held the match of the Cyrillic reply, so this also shows that a reply without
    // matches clears it.
    QVERIFY(found.isEmpty());
}

void TstWsDiscoveryCodec::refused_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("reason");
    const QByteArray good = matches("urn:uuid:1", match("urn:uuid:c", "http://10.0.0.5/"));
    QTest::newRow("empty") << QByteArray() << "malformed XML";
    // The 30 bytes are the last two end tags (26) and the final 4 of the ProbeMatches end tag, so
    // the text stops inside a tag.
    QTest::newRow("cut off") << good.left(good.size() - 30) << "malformed XML";
    QTest::newRow("a probe, not matches")
        << D::probe(QStringLiteral("urn:uuid:1")) << "no ProbeMatches";
    QTest::newRow("other root") << QByteArray("<ProbeMatches/>") << "no SOAP envelope";
    // mid(38) skips the XML declaration that matches() writes, 38 characters long; a second
    // declaration after the DOCTYPE would be malformed in itself. Change the two together.
    QTest::newRow("DTD") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"e\">]>") + good.mid(38)
                         << "document type declarations are refused";
    QByteArray deep;
    // The elements are never closed, so the depth limit has to strike before the parser meets a
    // mismatched end tag, or the reason would be another.
    for (int i = 0; i < 40; ++i)
        deep += "<x>";
    QTest::newRow("too deep") << matches("urn:uuid:1", deep) << "document too deep";
    QByteArray many;
    for (int i = 0; i < 65; ++i)
        many += match("urn:uuid:c" + QByteArray::number(i), "http://10.0.0.5/");
    QTest::newRow("too many matches") << matches("urn:uuid:1", many) << "too many matches";
    QTest::newRow("long text") << matches("urn:uuid:1", match(QByteArray(5000, 'u'), "http://10.0.0.5/"))
                               << "text too long";
}

void TstWsDiscoveryCodec::refused()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, reason);
    QString relatesTo;
    QList<D::ProbeMatch> found;
    QString error;
    QVERIFY(!D::readProbeMatches(datagram, &relatesTo, &found, &error));
    // Only the start is compared, which leaves room for details after the reason.
    QVERIFY2(error.startsWith(reason), qPrintable(error));
}

QTEST_GUILESS_MAIN(TstWsDiscoveryCodec)
#include "tst_wsdiscoverycodec.moc"
