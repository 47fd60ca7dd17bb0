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
        // The whole open: a slow camera's five or six answers (OPTIONS, a
        // DESCRIBE answered with a challenge and again, SETUP of each stream,
        // PLAY) of a second each still fit.
        int deadlineMs = 15000;
        // In microseconds, for each socket operation (RTSP's "timeout", the
        // generic "rw_timeout" of other protocols). Cameras and servers under
        // load are seen to take a second for one answer.
        QByteArray socketTimeoutUs = "5000000";
        const std::atomic_bool *stop = nullptr;
    };

    // The error text names no address.
    static bool open(const QString &url, const Options &options, QString *error);
};
