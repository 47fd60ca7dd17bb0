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
    const QStringList all = lines();
    for (const QString &l : all) {
        if (l.startsWith(prefix))
            out << l;
    }
    return out;
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (LogCapture *self = s_active) {
        QMutexLocker lock(&self->m_mutex);
        self->m_lines << text;
    }
    if (s_previous)
        s_previous(type, context, text);
}
