#pragma once

#include <QByteArray>

// One frame waiting in a peer's send queue.
struct SyncSendItem
{
    int kind = 1;
    int length = 0;    // 20 + payload length
    QByteArray bytes;  // header and payload
    bool keepAlive = false;
};
