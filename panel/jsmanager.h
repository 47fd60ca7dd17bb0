#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QThread>

class ScriptHostClient;

// The process-wide page script engine. Page elements hand it a central-control
// answer as hexadecimal text and get back the number a named script function
// makes of it. The engine runs in a helper process of the program
// ("trivane-scripthost" beside it) with no host bridges (no console, file,
// network or process access) and an address space of at most
// kMemoryLimitMiB; every call has a time limit, at which the helper is
// killed (also inside one long built-in call) and the call fails: the
// caller keeps its state, and a new helper starts at once, without waiting
// for it, to serve the next call with the same script. One warning line is
// logged at the first stop of a function of a loaded script; a function
// stopped kStopsBeforeDisabled times is not called again for that script,
// with one more line.
//
// One central-control answer reaches every element bound to it, each calling
// its function: the calls made while an AnswerScope is open share one budget
// of the time limit, whatever they wait for (the helper's start, the script's
// load, the calls), so one answer never holds the thread longer than the
// limit; calls after the budget is spent fail at once.
//
// A thread object whose thread is never started: every call runs in the caller's
// thread (the GUI thread), synchronously, and waits at most the time limit
// for the script.
class JsManager : public QThread
{
    Q_OBJECT
public:
    static JsManager *getInstance();

    explicit JsManager(QObject *parent = nullptr);
    ~JsManager() override;

    // Evaluates a script in a fresh engine and makes the engine's global object
    // the script object whose functions the calls look up. On failure no
    // script is loaded (every call fails) and *error says why.
    bool loadScript(const QString &source, const QString &fileName, QString *error = nullptr);
    // The same from a UTF-8 file of at most kMaxScriptBytes.
    bool loadScriptFile(const QString &path, QString *error = nullptr);
    // Drops the loaded script: every call fails again.
    void unloadScript();
    bool hasScript() const;

    // The function's arguments are `first` (a string) followed by the integers
    // or texts. True, with *result written, only when the function returned a
    // number; false for a missing function, an error, a time-out and any other
    // result (*result untouched). Only the integer form logs why.
    bool callWithIntArgs(const QString &functionName, const QString &first, const QList<int> &args, int *result);
    bool callWithStringArgs(const QString &functionName, const QString &first, const QList<QString> &args,
                            int *result);

    // Wall-clock limit of one call or script load, and of one answer's calls
    // together, in milliseconds (at least 1).
    void setCallTimeLimit(int ms);
    int callTimeLimit() const { return m_callTimeLimitMs; }

    // Open while one answer is handed to the elements; nested scopes belong
    // to the outermost one. A null manager does nothing.
    class AnswerScope
    {
    public:
        explicit AnswerScope(JsManager *js);
        ~AnswerScope();
        AnswerScope(const AnswerScope &) = delete;
        AnswerScope &operator=(const AnswerScope &) = delete;

    private:
        JsManager *m_js;
    };

    // The clock the budgets are measured on, in milliseconds; a monotonic
    // one unless set (an empty function sets it back).
    void setClock(std::function<qint64()> clock);
    // How often the function was stopped at a limit since the script loaded,
    // and whether it is no longer called.
    int stops(const QString &functionName) const { return m_stops.value(functionName); }
    bool isDisabled(const QString &functionName) const { return stops(functionName) >= kStopsBeforeDisabled; }

    // The helper program: "trivane-scripthost" beside the executable, else
    // the one of the build.
    static QString defaultHelperProgram();
    ScriptHostClient *host() const { return m_host.get(); }

    static constexpr int kDefaultCallTimeLimitMs = 500;
    static constexpr qint64 kMaxScriptBytes = 1024 * 1024;
    static constexpr int kMemoryLimitMiB = 256;
    static constexpr int kStopsBeforeDisabled = 3;
    // What of a text the script gave back goes into the log.
    static constexpr int kMaxLoggedChars = 300;

protected:
    void run() override {}

private:
    bool call(const QString &functionName, const QList<QVariant> &args, bool logOutcome, const QString &first,
              int *result);
    // A new helper gets the loaded script again, within waitMs; false when
    // it cannot.
    bool ensureLoaded(int waitMs);
    void reportStop(const QString &functionName, bool timedOut);
    qint64 now() const;
    // Milliseconds the current call may wait: what is left of its answer's
    // budget, or the time limit outside an answer.
    int remaining(qint64 deadline) const;

    std::unique_ptr<ScriptHostClient> m_host;
    bool m_loaded = false;
    QString m_source;
    QString m_fileName;
    // The helper start (ScriptHostClient::starts) that holds the script.
    int m_loadedInStart = -1;
    // Stops of each function since the script was loaded.
    QHash<QString, int> m_stops;
    int m_callTimeLimitMs = kDefaultCallTimeLimitMs;
    QElapsedTimer m_elapsed;
    std::function<qint64()> m_clock;
    int m_answerDepth = 0;
    qint64 m_answerDeadline = 0;
};
