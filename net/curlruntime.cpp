#include "net/curlruntime.h"

#include <cstdio>
#include <mutex>

#include <QLibrary>
#include <QString>
#include <QtGlobal>

namespace {
// The library's file name has carried major version 4 since curl 7.16.
const int kCurlMajor = 4;

template <typename F>
bool resolve(QLibrary &library, const char *symbol, F *out)
{
    *out = reinterpret_cast<F>(library.resolve(symbol));
    if (!*out)
        qWarning("libcurl is not available: %s has no %s", qUtf8Printable(library.fileName()), symbol);
    return *out != nullptr;
}

const CurlApi *load()
{
    // Never unloaded: curl keeps global state for the rest of the run.
    static QLibrary library(QStringLiteral("curl"), kCurlMajor);
    if (!library.load()) {
        qWarning("libcurl is not available: %s", qUtf8Printable(library.errorString()));
        return nullptr;
    }
    static CurlApi api;
    if (!resolve(library, "curl_global_init", &api.globalInit)
        || !resolve(library, "curl_version_info", &api.versionInfo)
        || !resolve(library, "curl_easy_init", &api.easyInit)
        || !resolve(library, "curl_easy_setopt", &api.easySetopt)
        || !resolve(library, "curl_easy_perform", &api.easyPerform)
        || !resolve(library, "curl_easy_strerror", &api.easyStrerror)
        || !resolve(library, "curl_easy_cleanup", &api.easyCleanup)
        || !resolve(library, "curl_slist_append", &api.slistAppend)
        || !resolve(library, "curl_slist_free_all", &api.slistFreeAll))
        return nullptr;
    api.globalInit(CURL_GLOBAL_DEFAULT);
    const curl_version_info_data *info = api.versionInfo(CURLVERSION_NOW);
    // Start-up wrote this line to the default output before the log handler
    // existed; it still goes there, never to the log files.
    std::fprintf(stderr, "%s\n",
                 info && (info->features & CURL_VERSION_SSL) ? "Curl supports HTTPS." : "Curl does not support HTTPS.");
    std::fflush(stderr);
    return &api;
}
} // namespace

const CurlApi *curlApi()
{
    static std::once_flag once;
    static const CurlApi *api = nullptr;
    std::call_once(once, [] { api = load(); });
    return api;
}
