#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QVector>

// The one way a JSON command whose answer nobody reads leaves the program for
// a node (decoder, splicing node, encoder): one datagram to UDP port 6004 of
// the node, from a fresh socket that is closed again before the call returns,
// so any answer is never read. Other fire-and-forget datagrams to a node
// (KVM input to port 6001) take the same way. Callable from any dialog,
// widget or controller on the thread that owns it.

constexpr quint16 kNodeCommandPort = 6004;
// The largest payload one UDP datagram over IPv4 carries.
constexpr int kMaxNodeDatagramBytes = 65507;

// Whether a node address is a destination for commands: the exact dotted form
// of a unicast IPv4 address (first number 1 to 223). Stored node addresses
// come from the database and from other installations; group and broadcast
// addresses would reach every device on the LAN.
bool isNodeCommandAddress(const QString &ip);

// Writes the object in compact form (members in ascending key order) as one
// datagram. True when the datagram was handed to the system; false, sending
// nothing, for an address that is no unicast IPv4 address, an object too large
// for one datagram, or a failed write.
bool sendUdpJsonMessage(const QString &ip, const QJsonObject &obj);

// The same for a command already in its compact JSON text, or for a datagram
// of another service of the node (KVM input goes to 6001).
bool sendNodeDatagram(const QString &ip, const QByteArray &payload, quint16 port = kNodeCommandPort);

// Several datagrams to one node, in order, each from a socket of its own; the
// address is checked once. Returns how many datagrams were handed over.
int sendNodeDatagrams(const QString &ip, const QVector<QByteArray> &payloads, quint16 port = kNodeCommandPort);

// One command for each of many nodes (a whole wall), in order, all from one
// socket that is closed again before the call returns, so that telling every
// node of a large wall costs one socket, not one per node. Each address and
// payload is checked as above; empty addresses are skipped. Returns how many
// datagrams were handed over.
int sendNodeDatagramsToEach(const QVector<QPair<QString, QByteArray>> &datagrams);
