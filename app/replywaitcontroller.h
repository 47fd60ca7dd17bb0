#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

// Keeps track of the queries a dialog sent and the answers that came back,
// so that the dialog can show that it waits, and say which of its parts the
// device left unanswered instead of passing off what it shows as read. The
// wait ends when every query was answered, or `timeout` after the last query
// went out; an answer that comes later still counts.
//
// A dialog that waits for one answer only uses it without keys: expect()
// when it asks, answered() when the device answers, stop() when it no longer
// asks anything. Lives on the thread that creates it.
class ReplyWaitController : public QObject
{
    Q_OBJECT
public:
    // What the wait came to, over all queries.
    enum class State {
        Idle,     // nothing asked (or stop() since)
        Waiting,  // some query is awaited
        Answered, // every query asked was answered
        Silent    // the wait ran out with some query unanswered
    };
    Q_ENUM(State)

    static constexpr int kDefaultTimeoutMs = 3000;

    explicit ReplyWaitController(QObject *parent = nullptr);
    ~ReplyWaitController() override;

    void setTimeout(int ms) { m_timer.setInterval(ms); }
    int timeout() const { return m_timer.interval(); }

    // A query named `key` went out: it is awaited (again) from now on, with
    // the whole time-out ahead.
    void expect(const QString &key = QString());
    // The answer to `key` came (an answer nobody waits for changes nothing).
    void answered(const QString &key = QString());
    // Nothing is asked any more: every query and answer is forgotten, and no
    // silence is told later.
    void stop();

    State state() const;
    bool isWaiting() const { return !m_pending.isEmpty(); }
    // The queries whose wait ran out without an answer, sorted; a query sent
    // again is awaited again and leaves this list meanwhile.
    QStringList unanswered() const;
    // True while the device has answered none of the queries.
    bool nothingAnswered() const { return m_answered.isEmpty(); }

signals:
    // Waiting began or ended, an answer came, or the wait ran out.
    void signalChanged();

private:
    void slotTimeout();

    QSet<QString> m_pending;
    QSet<QString> m_missing;
    QSet<QString> m_answered;
    QTimer m_timer;
};
