#pragma once

#include <QByteArray>

// A node's output timing as "getvouersync" reports it and "setvouersync"
// writes it: the active picture, the porches and the sync widths, in pixels
// (horizontal) and lines (vertical).
struct OutputTiming
{
    int hact = 0;
    int vact = 0;
    int hfb = 0;
    int hbb = 0;
    int vfb = 0;
    int vbb = 0;
    int hpw = 0;
    int vpw = 0;
    // Reported and not used.
    int local = 0;
};

// What one datagram on the dialog's socket turned out to be.
struct OutputTimingReply
{
    enum class Kind {
        // Not a JSON object's text: dropped without a trace.
        Dropped,
        // A JSON object, but no successful timing report (another command, a
        // failure code, no "vo_user_sync" object): logged only.
        Other,
        // A timing report; `timing` holds it.
        Timing,
    };
    Kind kind = Kind::Dropped;
    OutputTiming timing;
    // The datagram's text up to a zero byte, for the log (empty when dropped).
    QByteArray text;
};
