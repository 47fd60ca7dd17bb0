/*
 * Performs one HTTP transfer per started thread and logs how it went. setRequest() stores the
 * request and starts the thread, run() picks GET or POST, and both end in perform(), which sets up
 * a libcurl handle, blocks until the transfer ends and frees what it allocated. The answer gathers
 * in a Response local to perform(), so concurrent requests share no buffer. exitThread is emitted
 * last, still on the request thread.
 */
#include "net/httpclientthread.h"

#include <QByteArray>
#include <QDebug>
#include <QString>

#include "app/urlhelpers.h"
#include "app/urlredaction.h"
#include "net/curlruntime.h"

namespace {
struct Response
{
    std::string data;
    bool tooLarge = false;
};

// A chunk that would pass the cap is refused whole: with 1,040,000 bytes held, 16,384 more would
// make 1,056,384, above 1,048,576. Landing exactly on the cap is accepted.
size_t collect(char *ptr, size_t size, size_t nmemb, void *userdata)
{
    auto *response = static_cast<Response *>(userdata);
    const size_t n = size * nmemb;
    if (response->data.size() + n > HttpClientThread::kMaxResponseBytes) {
        response->tooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    response->data.append(ptr, n);
    return n;
}

QString loggableResponse(const std::string &data)
{
    QString text = redactedPrefix(QString::fromUtf8(data.data(), int(data.size())),
                                  HttpClientThread::kLoggedResponseBytes);
    // Compares bytes, not characters; a 600-byte answer ends in "... (600 bytes)".
    if (data.size() > size_t(HttpClientThread::kLoggedResponseBytes))
        text += QStringLiteral("... (%1 bytes)").arg(qulonglong(data.size()));
    return text;
}
} // namespace

HttpClientThread::HttpClientThread(QObject *parent) : QThread(parent) {}

HttpClientThread::~HttpClientThread()
{
    // run() has no event loop for quit() to end, so wait() blocks until the transfer finishes or
    // times out. For a thread never started it returns at once.
    if (isRunning() || !isFinished()) {
        quit();
        wait();
    }
}

void HttpClientThread::setRequest(const std::string &url, int method, int contentType, const std::string &body)
{
    // The fields must be complete before start(), because run() reads them without a lock; for the
    // same reason, call this only while no request is running.
    m_url = encodeUrl(url);
    m_method = method;
    m_contentType = contentType;
    m_body = body;
    start(QThread::InheritPriority);
}

void HttpClientThread::run()
{
    if (m_method == Post)
        httpPost(m_url, m_body, m_timeoutSeconds);
    else
        httpGet(m_url, m_timeoutSeconds);
    emit exitThread();
}

int HttpClientThread::httpGet(const std::string &url, int timeoutSeconds)
{
    return perform(url, nullptr, timeoutSeconds);
}

int HttpClientThread::httpPost(const std::string &url, const std::string &body, int timeoutSeconds)
{
    return perform(url, &body, timeoutSeconds);
}

int HttpClientThread::perform(const std::string &url, const std::string *body, int timeoutSeconds)
{
    const CurlApi *api = curlApi();
    CURL *curl = api ? api->easyInit() : nullptr;
    if (!curl)
        return NoHandle;

    Response response;
    curl_slist *headers = nullptr;
    api->easySetopt(curl, CURLOPT_URL, url.c_str());
    // Page files name the URL; whatever they say, only HTTP(S) is spoken and
    // a URL without a scheme means http (never a guessed ftp).
    api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api->easySetopt(curl, CURLOPT_DEFAULT_PROTOCOL, "http");
    api->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops an answer whose announced length is over the cap; collect() counts the bytes of one
    // that announces none.
    api->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxResponseBytes));
    // Many request threads at once: no signals for the resolver's time-outs.
    api->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl takes this as a long, in seconds; 0 would mean no limit.
    api->easySetopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    api->easySetopt(curl, CURLOPT_WRITEFUNCTION, collect);
    api->easySetopt(curl, CURLOPT_WRITEDATA, &response);
    if (body) {
        headers = api->slistAppend(headers, m_contentType == Json ? "Content-Type: application/json"
                                                                   : "Content-Type: application/x-www-form-urlencoded");
        api->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
        // An empty body is still a POST (Content-Length: 0), not a GET.
        api->easySetopt(curl, CURLOPT_POST, 1L);
        api->easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
        // libcurl keeps this pointer instead of copying, so the body must outlive easyPerform().
        // The size set above lets it contain zero bytes.
        api->easySetopt(curl, CURLOPT_POSTFIELDS, body->data());
    }

    const CURLcode res = api->easyPerform(curl);
    const QString shownUrl = redactUrlCredentials(QString::fromStdString(url));
    // Done means the transfer completed, whatever the HTTP status: a 404 gives Done too.
    int result = Done;
    if (res != CURLE_OK) {
        const QString why = response.tooLarge
            ? QStringLiteral("answer larger than %1 bytes").arg(qulonglong(kMaxResponseBytes))
            : QString::fromUtf8(api->easyStrerror(res));
        qWarning().noquote() << "curl_easy_perform() failed: " + why + QStringLiteral(", ") + shownUrl;
        result = TransferFailed;
    } else {
        qDebug().noquote() << "Response from " + shownUrl + QStringLiteral(": ") + loggableResponse(response.data);
    }
    // Freed only now because the handle refers to the list during the transfer.
    api->slistFreeAll(headers);
    api->easyCleanup(curl);
    return result;
}
