#include "net/httpclientthread.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QDebug>
#include <QString>

#include "app/urlhelpers.h"
#include "app/urlredaction.h"

namespace {
struct Response
{
    std::string data;
    bool tooLarge = false;
};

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
    if (data.size() > size_t(HttpClientThread::kLoggedResponseBytes))
        text += QStringLiteral("... (%1 bytes)").arg(qulonglong(data.size()));
    return text;
}
} // namespace

HttpClientThread::HttpClientThread(QObject *parent) : QThread(parent) {}

HttpClientThread::~HttpClientThread()
{
    if (isRunning() || !isFinished()) {
        quit();
        wait();
    }
}

void HttpClientThread::setRequest(const std::string &url, int method, int contentType, const std::string &body)
{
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
    CURL *curl = curl_easy_init();
    if (!curl)
        return NoHandle;

    Response response;
    curl_slist *headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Page files name the URL; whatever they say, only HTTP(S) is spoken and
    // a URL without a scheme means http (never a guessed ftp).
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_DEFAULT_PROTOCOL, "http");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxResponseBytes));
    // Many request threads at once: no signals for the resolver's time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    if (body) {
        headers = curl_slist_append(headers, m_contentType == Json ? "Content-Type: application/json"
                                                                   : "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // An empty body is still a POST (Content-Length: 0), not a GET.
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    }

    const CURLcode res = curl_easy_perform(curl);
    const QString shownUrl = redactUrlCredentials(QString::fromStdString(url));
    int result = Done;
    if (res != CURLE_OK) {
        const QString why = response.tooLarge
            ? QStringLiteral("answer larger than %1 bytes").arg(qulonglong(kMaxResponseBytes))
            : QString::fromUtf8(curl_easy_strerror(res));
        qWarning().noquote() << "curl_easy_perform() failed: " + why + QStringLiteral(", ") + shownUrl;
        result = TransferFailed;
    } else {
        qDebug().noquote() << "Response from " + shownUrl + QStringLiteral(": ") + loggableResponse(response.data);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}
