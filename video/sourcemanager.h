#pragma once

#include <QThread>

class QTcpServer;

// The source API server's thread on TCP port 9815. This build holds no source
// API: a client is accepted and closed at once, with one log line.
class SourceManager : public QThread
{
    Q_OBJECT
public:
    static constexpr quint16 kPort = 9815;

    static SourceManager *getInstance();
    ~SourceManager() override;

protected:
    void run() override;

private:
    SourceManager();
};
