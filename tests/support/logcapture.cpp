/*
 * Qt takes a plain function as message handler, so the live capture is reached through a
 * file-level pointer. The handler stores text and type under that capture's mutex, then forwards
 * the message; readers take the same mutex and return copies.
 */
#include "tests/support/logcapture.h"

#include <QMutexLocker>

namespace {
LogCapture *s_active = nullptr;
QtMessageHandler s_previous = nullptr;
}

LogCapture::LogCapture()
{
    s_active = this;
    m_previous = qInstallMessageHandler(handler);
    s_previous = m_previous;
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    s_active = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

QStringList LogCapture::starting(const QString &prefix) const
{
    QStringList out;
    // lines() takes and releases the mutex itself. Holding the mutex here as well would deadlock,
    // since QMutex is not recursive by default.
    const QStringList all = lines();
    for (const QString &l : all) {
        if (l.startsWith(prefix))
            out << l;
    }
    return out;
}

QStringList LogCapture::warnings() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (int i = 0; i < m_lines.size(); ++i) {
        // Index i means the same message in both lists, because handler() appends to both and
        // clear() empties both under one lock.
        const QtMsgType type = m_types.at(i);
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            out << m_lines.at(i);
    }
    return out;
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
    m_types.clear();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (LogCapture *self = s_active) {
        QMutexLocker lock(&self->m_mutex);
        self->m_lines << text;
        self->m_types << type;
    }
    if (s_previous)
        s_previous(type, context, text);
}
