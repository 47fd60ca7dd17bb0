#pragma once

#include <string>

#include <QThread>

// One fire-and-forget HTTP request of a control-panel command on a thread of
// its own: a GET or a POST through libcurl, whose outcome is only logged.
// Only http and https are spoken, TLS certificates are verified, and the
// answer kept (and the part of it logged) is capped.
class HttpClientThread : public QThread
{
    Q_OBJECT
public:
    enum Result { Done = 0, NoHandle = 1, TransferFailed = 2 };
    enum Method { Get = 0, Post = 1 };
    enum ContentType { Form = 0, Json = 1 };

    static constexpr int kDefaultTimeoutSeconds = 10;
    static constexpr size_t kMaxResponseBytes = 1024 * 1024;
    static constexpr int kLoggedResponseBytes = 512;

    explicit HttpClientThread(QObject *parent = nullptr);
    ~HttpClientThread() override;

    // Whole-transfer time-out of the next request (set before setRequest).
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

    // Stores the request (the URL percent-encoded) and starts the thread.
    void setRequest(const std::string &url, int method, int contentType, const std::string &body);

    int httpGet(const std::string &url, int timeoutSeconds);
    int httpPost(const std::string &url, const std::string &body, int timeoutSeconds);

signals:
    void exitThread();

protected:
    void run() override;

private:
    int perform(const std::string &url, const std::string *body, int timeoutSeconds);

    std::string m_url;
    int m_method = Get;
    int m_contentType = Form;
    std::string m_body;
    int m_timeoutSeconds = kDefaultTimeoutSeconds;
};
