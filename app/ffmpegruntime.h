#pragma once

#include <QByteArray>
#include <QtGlobal>

// FFmpeg's libraries, loaded when something first needs them rather than at
// start-up. With every codec and container library Debian's FFmpeg pulls in
// they are about a hundred shared objects: linked into the program they took
// more time than the whole rest of its start-up and some 19 MiB of memory.
//
// Loading runs the start-up's FFmpeg steps, in their order: every format
// registered (older FFmpeg only), the log level set to warnings (24,
// AV_LOG_WARNING; debug, 48, wrote megabytes a minute per stream), the network
// initialised, the version line written to the default output (stderr, never
// the log file), and FFmpeg's log routed into the diagnostic log when the
// "/av_log/on" switch said so. Code that calls FFmpeg calls ensureLoaded()
// first; it is safe from any thread.
class FfmpegRuntime
{
public:
    static constexpr int kLogLevel = 24; // AV_LOG_WARNING

    enum Library { AvUtil, AvCodec, AvFormat, SwScale };

    // The "/av_log/on" switch of start-up, applied when the libraries load
    // (switched on after that, at once).
    static void setLogRouting(bool on);

    // Loads and initialises the libraries once; false (with a warning in the
    // log) when they cannot be loaded.
    static bool ensureLoaded();
    static bool isLoaded();

    // The address of a function of one of the libraries, loading them first.
    // Without FFmpeg the call has no other outcome: the process ends with a
    // message naming what is missing.
    static QFunctionPointer symbol(Library library, const char *name);

    // The version line of the loaded libraries ("FFmpeg version is: ..."), as
    // start-up writes it; empty before they are loaded.
    static QByteArray versionLine();
};
