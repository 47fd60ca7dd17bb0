#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The WS-Discovery messages of the LAN camera search: the Probe for network
// video transmitters, and the reader of the ProbeMatches that cameras send
// back. Read with QXmlStreamReader; documents with a DTD are refused.
namespace WsDiscoveryCodec {

constexpr quint16 kPort = 3702;
extern const char kMulticastAddress[]; // "239.255.255.250"

// messageId: "urn:uuid:..." of this probe; replies name it in RelatesTo.
QByteArray probe(const QString &messageId);

struct ProbeMatch
{
    QString endpoint;     // the EndpointReference address, the camera's identity
    QStringList xaddrs;   // its device service addresses
    QString types;
    QString scopes;
};

// False with a reason for anything but a well-formed ProbeMatches message;
// relatesTo receives the probe it answers.
bool readProbeMatches(const QByteArray &datagram, QString *relatesTo, QList<ProbeMatch> *matches, QString *error);

} // namespace WsDiscoveryCodec
