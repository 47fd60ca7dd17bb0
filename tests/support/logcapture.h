#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects every Qt log message, from any thread, while it lives, and passes
// each on to the handler that was installed before (Qt Test's).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    // The lines that start with `prefix`.
    QStringList starting(const QString &prefix) const;
    // The warning, critical and fatal lines.
    QStringList warnings() const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    mutable QMutex m_mutex;
    QStringList m_lines;
    QList<QtMsgType> m_types;
    QtMessageHandler m_previous = nullptr;
};
