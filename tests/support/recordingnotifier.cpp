#include "tests/support/recordingnotifier.h"

#include "app/globaldata.h"

RecordingNotifier::RecordingNotifier(QObject *parent) : Notifier(parent) {}

RecordingNotifier::~RecordingNotifier()
{
    if (m_installed && GlobalData::getInstance()->notifier() == this)
        GlobalData::getInstance()->setNotifier(nullptr);
}

void RecordingNotifier::install()
{
    GlobalData::getInstance()->setNotifier(this);
    m_installed = true;
}

int RecordingNotifier::messageBox(const QString &title, const QString &text, int buttons, int defaultButton)
{
    boxes.append({title, text, buttons, defaultButton});
    return m_answers.isEmpty() ? defaultButton : m_answers.dequeue();
}

void RecordingNotifier::notify(const QString &title, const QString &body, int corner, int displayMs)
{
    notifications.append({title, body, corner, displayMs});
}

QStringList RecordingNotifier::texts() const
{
    QStringList out;
    for (const Box &b : boxes)
        out << b.text;
    return out;
}
