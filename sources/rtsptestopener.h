#pragma once

#include <atomic>

#include <QByteArray>
#include <QString>

// Proves that a camera's stream can be opened: libavformat opens the address
// as a client (RTSP over TCP, RTMP; only the network protocols a preview may
// open) and closes it again at once. A blocking open gives up at its deadline, when asked to
// stop, or when one socket operation waits longer than its time-out.
class RtspTestOpener
{
public:
    struct Options
    {
        int deadlineMs = 5000;
        // In microseconds, for each socket operation (RTSP's "timeout", the
        // generic "rw_timeout" of other protocols).
        QByteArray socketTimeoutUs = "200000";
        const std::atomic_bool *stop = nullptr;
    };

    // The error text names no address.
    static bool open(const QString &url, const Options &options, QString *error);
};
