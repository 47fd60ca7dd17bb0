/*
 * Loads four FFmpeg libraries at run time, runs their set-up and looks up functions in them by
 * name. ensureLoaded() lets load() run once per process, and symbol() goes through it before each
 * lookup. load() fills the function table and the library array first and raises g_loaded last, so
 * whoever sees the flag set finds both complete. Log routing may be switched on before or after
 * loading; a mutex shared by both sides gets the callback installed in either order.
 */
#include "app/ffmpegruntime.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswscale/version.h>
}

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QtGlobal>

#include "app/loghandler.h"

// The header writes the level as a plain number to do without FFmpeg's headers; this keeps the two
// equal.
static_assert(FfmpegRuntime::kLogLevel == AV_LOG_WARNING, "start-up logs FFmpeg's warnings and worse");

namespace {
using LogCallback = void (*)(void *, int, const char *, va_list);

struct Api
{
    void (*logSetLevel)(int) = nullptr;
    int (*logGetLevel)() = nullptr;
    void (*logSetCallback)(LogCallback) = nullptr;
    int (*networkInit)() = nullptr;
    unsigned (*avcodecVersion)() = nullptr;
    void (*registerAll)() = nullptr;
};

std::once_flag g_once;
std::atomic<bool> g_loaded{false};
QLibrary *g_libraries[4] = {};
// Written during the one load() run and read by symbol() after ensureLoaded() has returned, so it
// needs no lock.
QString g_loadError;
std::atomic<bool> g_routing{false};
std::mutex g_routingMutex;
Api g_api;
QByteArray g_versionLine;

// The libraries stay loaded for the rest of the run: FFmpeg keeps global state.
bool loadLibrary(const char *name, int major, QLibrary **out)
{
    // Asks for the major version of the headers compiled in, since struct layouts may differ
    // between majors: on Linux, "avutil" with 56 means libavutil.so.56.
    auto *library = new QLibrary(QString::fromLatin1(name), major);
    if (!library->load()) {
        g_loadError = library->errorString();
        qWarning("FFmpeg is not available: %s", qUtf8Printable(g_loadError));
        delete library;
        return false;
    }
    *out = library;
    return true;
}

template <typename F>
bool resolve(QLibrary *library, const char *symbol, F *out)
{
    *out = reinterpret_cast<F>(library->resolve(symbol));
    if (!*out) {
        g_loadError = QStringLiteral("%1 has no %2").arg(library->fileName(), QString::fromLatin1(symbol));
        qWarning("FFmpeg is not available: %s", qUtf8Printable(g_loadError));
    }
    return *out != nullptr;
}

bool load()
{
    QLibrary *avutil = nullptr;
    QLibrary *avcodec = nullptr;
    QLibrary *avformat = nullptr;
    QLibrary *swscale = nullptr;
    if (!loadLibrary("avutil", LIBAVUTIL_VERSION_MAJOR, &avutil)
        || !loadLibrary("avcodec", LIBAVCODEC_VERSION_MAJOR, &avcodec)
        || !loadLibrary("avformat", LIBAVFORMAT_VERSION_MAJOR, &avformat)
        || !loadLibrary("swscale", LIBSWSCALE_VERSION_MAJOR, &swscale))
        return false;
    // Collected locally and published below once every lookup has succeeded, so a failed load
    // leaves the shared table and array empty.
    Api api;
    if (!resolve(avutil, "av_log_set_level", &api.logSetLevel) || !resolve(avutil, "av_log_get_level", &api.logGetLevel)
        || !resolve(avutil, "av_log_set_callback", &api.logSetCallback)
        || !resolve(avformat, "avformat_network_init", &api.networkInit)
        || !resolve(avcodec, "avcodec_version", &api.avcodecVersion))
        return false;
    // Removed in FFmpeg 5.0, where every format is registered already.
#if LIBAVFORMAT_VERSION_INT < AV_VERSION_INT(58, 9, 100)
    if (!resolve(avformat, "av_register_all", &api.registerAll))
        return false;
#endif
    g_api = api;
    g_libraries[FfmpegRuntime::AvUtil] = avutil;
    g_libraries[FfmpegRuntime::AvCodec] = avcodec;
    g_libraries[FfmpegRuntime::AvFormat] = avformat;
    g_libraries[FfmpegRuntime::SwScale] = swscale;

    if (g_api.registerAll)
        g_api.registerAll();
    g_api.logSetLevel(FfmpegRuntime::kLogLevel);
    setFfmpegLogLevelSource(g_api.logGetLevel);
    g_api.networkInit();
    const unsigned v = g_api.avcodecVersion();
    // The version packs major, minor and micro as 16, 8 and 8 bits from the top: 3835492 is
    // 0x3A8664 and prints as "3835492=58.134.100.".
    g_versionLine = QByteArray("FFmpeg version is: ffmpeg_version .\navcodec version is: ")
        + QByteArray::number(int(v)) + '=' + QByteArray::number(int((v >> 16) & 0xFF)) + '.'
        + QByteArray::number(int((v >> 8) & 0xFF)) + '.' + QByteArray::number(int(v & 0xFF)) + ".\n";
    // What Qt's default output makes of a message: the text and a line end on
    // stderr. Start-up wrote this line before the log handler existed, so it
    // never reaches the log files; it does not now either.
    std::fprintf(stderr, "%s\n", g_versionLine.constData());
    std::fflush(stderr);
    {
        // Testing the switch and raising g_loaded under one lock leaves no gap: a
        // setLogRouting(true) call either came earlier and is seen here, or comes later and sees
        // g_loaded.
        std::lock_guard<std::mutex> lock(g_routingMutex);
        if (g_routing)
            g_api.logSetCallback(ffmpegLogCallback);
        g_loaded = true;
    }
    return true;
}
} // namespace

void FfmpegRuntime::setLogRouting(bool on)
{
    std::lock_guard<std::mutex> lock(g_routingMutex);
    g_routing = on;
    // Before loading, the table's pointers are null, so just the flag is kept for load() to apply.
    if (g_loaded && on)
        g_api.logSetCallback(ffmpegLogCallback);
}

bool FfmpegRuntime::ensureLoaded()
{
    // Other threads wait here until the first call is done, and a failed load is not repeated.
    // load() must never reach ensureLoaded() itself: a nested call on the same flag would
    // deadlock.
    std::call_once(g_once, [] { load(); });
    return g_loaded;
}

bool FfmpegRuntime::isLoaded()
{
    return g_loaded;
}

QFunctionPointer FfmpegRuntime::symbol(Library library, const char *name)
{
    if (!ensureLoaded())
        qFatal("FFmpeg is needed and cannot be loaded: %s", qUtf8Printable(g_loadError));
    // qFatal does not return, so from here on all four array entries are set.
    const QFunctionPointer function = g_libraries[library]->resolve(name);
    if (!function)
        qFatal("FFmpeg is needed and has no %s in %s", name, qUtf8Printable(g_libraries[library]->fileName()));
    return function;
}

QByteArray FfmpegRuntime::versionLine()
{
    return g_loaded ? g_versionLine : QByteArray();
}
