/*
 * Builds the WS-Discovery Probe and parses the replies into ProbeMatch records. The reader makes
 * one pass over the XML, with the names of the open elements in `path` and the text since the last
 * tag in `text`; a value is stored when its element closes, while its ancestors are still in
 * `path`. Elements are matched by local name, so the namespace prefix a camera picks does not
 * matter. A failed read can leave matches behind that were read before the error, so the return
 * value decides whether the outputs count.
 */
#include "sources/wsdiscoverycodec.h"

#include <QXmlStreamReader>

#include "sources/xmlreplytext.h"

namespace WsDiscoveryCodec {

const char kMulticastAddress[] = "239.255.255.250";

namespace {

// Bounds on what one datagram may cost: 32 open elements, 64 matches and 4096 characters of text
// between two tags. Going over a bound fails the read; nothing is cut short silently.
constexpr int kMaxDepth = 32;
constexpr int kMaxMatches = 64;
constexpr int kMaxText = 4096;

// Returns false in every case, so a caller can report and leave in one statement. A null error
// pointer is allowed.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

// The id is the only variable part. Escaping it keeps the message well formed whatever characters
// it contains.
QByteArray probe(const QString &messageId)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\""
                      " xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\""
                      " xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\""
                      " xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\">"
                      "<s:Header><a:Action s:mustUnderstand=\"1\">"
                      "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</a:Action>"
                      "<a:MessageID>")
           + messageId.toHtmlEscaped().toUtf8()
           + "</a:MessageID><a:ReplyTo><a:Address>"
             "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</a:Address></a:ReplyTo>"
             "<a:To s:mustUnderstand=\"1\">urn:schemas-xmlsoap-org:ws:2005:04:discovery</a:To></s:Header>"
             "<s:Body><d:Probe><d:Types>dn:NetworkVideoTransmitter</d:Types></d:Probe></s:Body></s:Envelope>";
}

bool readProbeMatches(const QByteArray &datagram, QString *relatesTo, QList<ProbeMatch> *matches, QString *error)
{
    // Both outputs are cleared first, so nothing from an earlier datagram survives. Unlike error,
    // these two pointers must not be null.
    relatesTo->clear();
    matches->clear();
    QXmlStreamReader reader(XmlReplyText::decode(datagram));
    QStringList path;
    bool sawMatches = false;
    ProbeMatch current;
    QString text;
    // atEnd() also becomes true after a parse error, so malformed input ends the loop and is
    // reported below it.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(error, QStringLiteral("document type declarations are refused"));
        case QXmlStreamReader::EntityReference:
            return fail(error, QStringLiteral("entity references are refused"));
        case QXmlStreamReader::StartElement:
            if (path.size() >= kMaxDepth)
                return fail(error, QStringLiteral("document too deep"));
            if (path.isEmpty() && reader.name() != QLatin1String("Envelope"))
                return fail(error, QStringLiteral("no SOAP envelope"));
            path.append(reader.name().toString());
            // Text standing before a child element is dropped here, so the whitespace between tags
            // never reaches a value.
            text.clear();
            if (reader.name() == QLatin1String("ProbeMatches"))
                sawMatches = true;
            else if (reader.name() == QLatin1String("ProbeMatch"))
                current = ProbeMatch();
            break;
        case QXmlStreamReader::Characters:
            // One text may arrive in several pieces, so the limit applies to the sum, and before
            // the piece is appended.
            if (text.size() + reader.text().size() > kMaxText)
                return fail(error, QStringLiteral("text too long"));
            text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            // The closing element is taken off first, so `path` holds just its ancestors in the
            // tests below.
            const QString name = path.isEmpty() ? QString() : path.takeLast();
            const bool inMatch = path.contains(QLatin1String("ProbeMatch"));
            const QString value = text.trimmed();
            if (name == QLatin1String("RelatesTo") && path.contains(QLatin1String("Header"))) {
                *relatesTo = value;
            } else if (name == QLatin1String("ProbeMatch")) {
                if (matches->size() >= kMaxMatches)
                    return fail(error, QStringLiteral("too many matches"));
                // Appended on closing, when the children have been read. Fields the camera left
                // out stay empty, because `current` was reset at the start tag.
                matches->append(current);
            } else if (inMatch && name == QLatin1String("Address")
                       && path.endsWith(QLatin1String("EndpointReference"))) {
                current.endpoint = value;
            } else if (inMatch && name == QLatin1String("XAddrs")) {
                // simplified() turns line breaks and tabs into single spaces, so two addresses on
                // separate lines become two entries. An empty element gives an empty list.
                current.xaddrs = value.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            } else if (inMatch && name == QLatin1String("Types")) {
                current.types = value;
            } else if (inMatch && name == QLatin1String("Scopes")) {
                current.scopes = value;
            }
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError())
        return fail(error, QStringLiteral("malformed XML: %1").arg(reader.errorString()));
    // A ProbeMatches element without any ProbeMatch is accepted: the result is true with an empty
    // list.
    if (!sawMatches)
        return fail(error, QStringLiteral("no ProbeMatches"));
    return true;
}

} // namespace WsDiscoveryCodec
