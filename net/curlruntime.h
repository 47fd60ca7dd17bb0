#pragma once

#include <curl/curl.h>

// libcurl, loaded when the first HTTP request needs it rather than at
// start-up: with the protocol and TLS libraries it pulls in it is a dozen
// shared objects that nothing before the first request uses.
//
// Loading initialises curl once (curl_global_init) and writes the line start-up
// used to write, "Curl supports HTTPS." or "Curl does not support HTTPS.", to
// the default output. Safe from any thread.
struct CurlApi
{
    CURLcode (*globalInit)(long flags) = nullptr;
    curl_version_info_data *(*versionInfo)(CURLversion) = nullptr;
    CURL *(*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL *) = nullptr;
    const char *(*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL *) = nullptr;
    curl_slist *(*slistAppend)(curl_slist *, const char *) = nullptr;
    void (*slistFreeAll)(curl_slist *) = nullptr;
};

// The loaded library's functions; nullptr (with a warning in the log) when it
// cannot be loaded.
const CurlApi *curlApi();
