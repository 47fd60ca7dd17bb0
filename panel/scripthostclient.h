#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The program's end of one page-script helper process (panel/scripthost):
// starts it on demand with an address-space limit, sends it one request at
// a time and waits for the answer at most the time given; a helper that
// does not answer in time is killed at once (also in the middle of one long
// built-in call), one that ends is reaped. The next request starts a new one;
// launch() starts one without waiting for it. The helper ends by itself
// when the program ends (it is passed the program's process id). Used from
// one thread.
class ScriptHostClient
{
public:
    enum class Status {
        Answered,
        // Killed at the time limit.
        TimedOut,
        // Ended by itself (out of memory under its limit, a crash) or sent
        // something that is not an answer.
        Ended,
        // The helper program could not be started.
        NotStarted,
        // Started, but not ready within the wait; it goes on starting.
        Starting,
    };

    ScriptHostClient(const QString &program, int memoryLimitMiB);
    ~ScriptHostClient();
    ScriptHostClient(const ScriptHostClient &) = delete;
    ScriptHostClient &operator=(const ScriptHostClient &) = delete;

    void setProgram(const QString &program);
    QString program() const { return m_program; }
    int memoryLimitMiB() const { return m_memoryLimitMiB; }

    bool isRunning() const { return m_pid > 0; }
    // Whether the running helper has greeted (is ready for requests).
    bool isReady() const { return m_pid > 0 && m_ready; }
    pid_t pid() const { return m_pid; }
    // How many helpers were started so far.
    int starts() const { return m_starts; }

    // Starts the helper when none runs (and waits up to startMs for it to
    // answer a greeting), then sends `request` and waits up to limitMs.
    Status request(const QJsonObject &request, int limitMs, QJsonObject *reply, int startMs = kStartAllowanceMs);
    // Starts a helper when none runs and sends its greeting, without waiting
    // for the answer; false when it cannot be started.
    bool launch();
    // Waits up to waitMs for a launched helper to greet: Answered when it
    // is ready, Starting when it is not yet (it is left to start), Ended or
    // NotStarted when it went or never came.
    Status ready(int waitMs);
    // Kills the helper, if one runs, and reaps it.
    void stop();

    // How long a new helper may take to be ready: the process's own start,
    // not script time.
    static constexpr int kStartAllowanceMs = 5000;

private:
    bool start(int startMs);
    Status exchange(const QJsonObject &request, int limitMs, QJsonObject *reply);
    // Sends within limitMs; false (the helper stopped) when it cannot.
    Status send(const QJsonObject &message, int limitMs);
    // The next frame within waitMs: at the end of the wait the helper is
    // killed (TimedOut), or, without `killAtLimit`, left running (Starting).
    Status receive(int waitMs, QJsonObject *reply, bool killAtLimit);

    QString m_program;
    int m_memoryLimitMiB = 0;
    pid_t m_pid = -1;
    int m_fd = -1;
    int m_starts = 0;
    bool m_ready = false;
    QByteArray m_buffer;
};
