#pragma once

#include <QObject>

// Forwards log lines to viewers over TCP.
class LogMessageClient : public QObject
{
    Q_OBJECT
public:
    static LogMessageClient *getInstance();

private:
    LogMessageClient() = default;
};
