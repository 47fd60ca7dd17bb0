#pragma once

#include <memory>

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
// caller keeps its state, and the next call starts a new helper with the
// same script. One warning line is logged per stopped function of a loaded
// script, not per answer.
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

    // Wall-clock limit of one call or script load, in milliseconds (at least 1).
    void setCallTimeLimit(int ms);
    int callTimeLimit() const { return m_callTimeLimitMs; }

    // The helper program: "trivane-scripthost" beside the executable, else
    // the one of the build.
    static QString defaultHelperProgram();
    ScriptHostClient *host() const { return m_host.get(); }

    static constexpr int kDefaultCallTimeLimitMs = 500;
    static constexpr qint64 kMaxScriptBytes = 1024 * 1024;
    static constexpr int kMemoryLimitMiB = 256;

protected:
    void run() override {}

private:
    bool call(const QString &functionName, const QList<QVariant> &args, bool logOutcome, const QString &first,
              int *result);
    // A new helper gets the loaded script again; false when it cannot.
    bool ensureLoaded();
    void reportStop(const QString &functionName, bool timedOut);

    std::unique_ptr<ScriptHostClient> m_host;
    bool m_loaded = false;
    QString m_source;
    QString m_fileName;
    // Functions whose stop was logged since the script was loaded.
    QSet<QString> m_reportedStops;
    int m_callTimeLimitMs = kDefaultCallTimeLimitMs;
};
