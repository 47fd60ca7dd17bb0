#pragma once

#include <cstdint>

#include <QByteArray>
#include <QMetaType>
#include <QString>

struct MidCtrlCmd;
struct MidCtrlInfo;

// One feedback query as a worker holds it and the query thread's queue
// carries it: the box of a definition followed by one of its commands. Copied
// whole from thread to thread.
struct FeedBackRequest
{
    int32_t uuid = 0;
    char name[64] = {};
    int32_t protocol = 0;
    char ip[20] = {};
    int32_t port = 0;
    int32_t cmd_uuid = 0;
    char cmd_name[64] = {};
    int32_t send_type = 0;
    int32_t ms = 0;
    int32_t data_type = 0;
    char data[1024] = {};

    static FeedBackRequest fromDefinition(const MidCtrlInfo &info, const MidCtrlCmd &cmd);

    QString ipText() const;
    QString dataText() const;
    bool isUdp() const;
    bool isPeriodic() const;
    // What goes to the box: hexadecimal data as its bytes (parts that do not
    // parse skipped), any other data as its UTF-8 text.
    QByteArray payload() const;
};
Q_DECLARE_METATYPE(FeedBackRequest)
