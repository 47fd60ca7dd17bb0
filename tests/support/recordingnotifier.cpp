/*
 * Stands in for the user: each question is recorded first and then answered from a queue, without
 * opening a window. With an empty queue a box gets its default button, and a chooser or text
 * question counts as cancelled. Text and password questions share one answer queue and one request
 * list, so their answers must be scripted in the order they are asked.
 */
#include "tests/support/recordingnotifier.h"

#include "app/globaldata.h"

RecordingNotifier::RecordingNotifier(QObject *parent) : Notifier(parent) {}

RecordingNotifier::~RecordingNotifier()
{
    // Only the recorder that is still installed takes itself out, so GlobalData keeps no pointer
    // to a deleted object and a notifier installed later stays in place.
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
    // The function leaves the queue before it runs, so a box opened inside it does not start it
    // again. Such an inner box also takes its answer first: with 1 and 2 scripted, the inner box
    // gets 1 and this one 2.
    if (!m_whileOpen.isEmpty())
        m_whileOpen.dequeue()();
    const int answer = m_answers.isEmpty() ? int(NoButton) : m_answers.dequeue();
    return answer == NoButton ? defaultButton : answer;
}

void RecordingNotifier::notify(const QString &title, const QString &body, int corner, int displayMs)
{
    notifications.append({title, body, corner, displayMs});
}

QString RecordingNotifier::getOpenFileName(QObject *parent, const QString &caption, const QString &dir,
                                          const QString &filter)
{
    Q_UNUSED(parent)
    fileRequests.append({caption, dir, filter});
    return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.dequeue();
}

QStringList RecordingNotifier::texts() const
{
    QStringList out;
    for (const Box &b : boxes)
        out << b.text;
    return out;
}

QColor RecordingNotifier::getColor(QObject *parent, const QColor &initial, const QString &title)
{
    Q_UNUSED(parent)
    colorRequests.append({initial, title});
    return m_colorAnswers.isEmpty() ? QColor() : m_colorAnswers.dequeue();
}

bool RecordingNotifier::getText(QObject *parent, const QString &title, const QString &label, QString *text)
{
    Q_UNUSED(parent)
    textRequests.append({title, label, text ? *text : QString()});
    // Cancelling leaves the caller's text untouched.
    if (m_textAnswers.isEmpty())
        return false;
    const QString answer = m_textAnswers.dequeue();
    if (text)
        *text = answer;
    return true;
}

// Works like getText(), but the record has the password flag set and leaves out any text the
// caller passed in.
bool RecordingNotifier::getPassword(QObject *parent, const QString &title, const QString &label, QString *text)
{
    Q_UNUSED(parent)
    textRequests.append({title, label, QString(), true});
    if (m_textAnswers.isEmpty())
        return false;
    const QString answer = m_textAnswers.dequeue();
    if (text)
        *text = answer;
    return true;
}
