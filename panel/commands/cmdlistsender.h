#pragma once

#include <functional>
#include <memory>

#include <QVector>

#include "panel/commands/cmdmessagenode.h"

class QTcpSocket;
class QUdpSocket;

// Sends command lists, one at a time, in the thread that calls send(), which
// also owns its sockets. A socket or connection is kept only between
// consecutive entries of one list to the same address and port by the same
// protocol, so a burst to one device costs one connection, and nothing is
// kept from one list to the next. HTTP entries go to the HTTP request
// threads. Nothing is read back from any device.
class CmdListSender
{
public:
    // The bounded waits for a connection and for written bytes.
    static constexpr int kWaitMs = 200;
    // The longest a closing connection waits for its unwritten bytes.
    static constexpr int kCloseFlushMs = 5000;
    // A longer pause than this after a TCP entry closes its connection.
    static constexpr int kKeepConnectionMs = 3000;

    // Sleeps for the given milliseconds (0: not at all); false when the
    // sender is to stop, which ends the list at once.
    using Pause = std::function<bool(int ms)>;

    explicit CmdListSender(Pause pause);
    ~CmdListSender();
    CmdListSender(const CmdListSender &) = delete;
    CmdListSender &operator=(const CmdListSender &) = delete;

    // Every entry in order, then closes what is open. False when stopped part-way.
    bool send(const QVector<CmdMessageNode> &list);

private:
    bool sendUdp(const CmdMessageNode &node, int length);
    bool sendTcp(const CmdMessageNode &node, int length);
    bool isSendableIp(const CmdMessageNode &node);
    void sendHttp(const CmdMessageNode &node);
    bool pauseAfter(const CmdMessageNode &node);
    void remember(const CmdMessageNode &node);
    bool sameTarget(const CmdMessageNode &node) const;
    void closeUdp();
    void closeTcp();
    void waitWritten(int timeoutMs);

    Pause m_pause;
    std::unique_ptr<QUdpSocket> m_udp;
    std::unique_ptr<QTcpSocket> m_tcp;
    // Kept in the entries' own form: a burst of thousands of entries to one
    // device compares them without making a text of each.
    int m_lastProtocol = -1;
    char m_lastIp[CmdMessageNode::kIpSize] = {};
    int m_lastPort = -1;
    // The last address that passed the dotted-address check.
    char m_checkedIp[CmdMessageNode::kIpSize] = {};
};
