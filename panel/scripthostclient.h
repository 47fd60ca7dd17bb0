#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The program's end of one page-script helper process (panel/scripthost):
// starts it on demand with an address-space limit, sends it one request at
// a time and waits for the answer at most the time given; a helper that
// does not answer in time is killed at once (also in the middle of one long
// built-in call), one that ends is reaped. The next request starts a new one.
// Used from one thread.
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
    };

    ScriptHostClient(const QString &program, int memoryLimitMiB);
    ~ScriptHostClient();
    ScriptHostClient(const ScriptHostClient &) = delete;
    ScriptHostClient &operator=(const ScriptHostClient &) = delete;

    void setProgram(const QString &program);
    QString program() const { return m_program; }
    int memoryLimitMiB() const { return m_memoryLimitMiB; }

    bool isRunning() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // How many helpers were started so far.
    int starts() const { return m_starts; }

    // Starts the helper when none runs (and waits up to startMs for it to
    // answer a greeting), then sends `request` and waits up to limitMs.
    Status request(const QJsonObject &request, int limitMs, QJsonObject *reply, int startMs = kStartAllowanceMs);
    // Kills the helper, if one runs, and reaps it.
    void stop();

    // How long a new helper may take to be ready: the process's own start,
    // not script time.
    static constexpr int kStartAllowanceMs = 5000;

private:
    bool start(int startMs);
    Status exchange(const QJsonObject &request, int limitMs, QJsonObject *reply);

    QString m_program;
    int m_memoryLimitMiB = 0;
    pid_t m_pid = -1;
    int m_fd = -1;
    int m_starts = 0;
    QByteArray m_buffer;
};
