#pragma once

#include <cstdint>

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

// One raw command of a command element: a UDP datagram, a TCP payload or an
// HTTP request, and the pause that follows it. A plain value, copied whole
// into lists and across threads; the text fields keep the fixed sizes that
// command lists have always had.
struct CmdMessageNode
{
    enum Protocol { Udp = 0, Tcp = 1, Http = 2 };

    static constexpr int kIpSize = 32;
    static constexpr int kHttpUrlSize = 256;
    // Pauses are capped here: one page-file typo would otherwise stall every
    // element's commands for as long as it says.
    static constexpr int kMaxPauseMs = 60000;

    int32_t protocol = Udp;
    int32_t port = 0;
    char ip[kIpSize] = {};
    char httpUrl[kHttpUrlSize] = {};
    int32_t httpMethod = 0;      // 1 POST, other GET
    int32_t httpContentType = 0; // 1 JSON, other form-encoded
    int32_t dataLen = 0;
    int32_t pauseMs = 0;
    // Lists of matrix buttons keep their data as text until the placeholders
    // are filled in; this says how it converts then (0 hexadecimal). 0 elsewhere.
    int32_t dataType = 0;
    QByteArray data;

    // The text fields up to their first zero byte.
    QString ipText() const;
    QString httpUrlText() const;
    // Bounded copies; the field is cleared first and always stays terminated.
    void setIp(const QByteArray &text);
    void setHttpUrl(const QByteArray &text);
};

using CmdMessageList = QVector<CmdMessageNode>;

Q_DECLARE_METATYPE(CmdMessageNode)
Q_DECLARE_METATYPE(CmdMessageList)

// Registers the two types for queued connections; any thread, any number of times.
void registerCmdMessageTypes();
