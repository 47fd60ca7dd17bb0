#pragma once

#include <memory>

#include <QJSValue>
#include <QList>
#include <QString>
#include <QThread>

class QJSEngine;
class ScriptWatchdog;

// The process-wide page script engine. Page elements hand it a central-control
// answer as hexadecimal text and get back the number a named script function
// makes of it. The engine has no host bridges (no console, file, network or
// process access), and every call has a time limit: a script that runs longer
// is interrupted and the call fails.
//
// A thread object whose thread is never started: every call runs in the caller's
// thread (the GUI thread), synchronously.
class JsManager : public QThread
{
    Q_OBJECT
public:
    static JsManager *getInstance();

    explicit JsManager(QObject *parent = nullptr);
    ~JsManager() override;

    // Evaluates a script in a fresh engine and makes the engine's global object
    // the script object whose functions the calls look up. On failure the
    // script object is undefined (every call fails) and *error says why.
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

    static constexpr int kDefaultCallTimeLimitMs = 500;
    static constexpr qint64 kMaxScriptBytes = 1024 * 1024;

protected:
    void run() override {}

private:
    bool call(const QString &functionName, const QJSValueList &args, bool logOutcome, const QString &first,
              int *result);

    std::unique_ptr<QJSEngine> m_engine;
    std::unique_ptr<ScriptWatchdog> m_watchdog;
    QJSValue m_script;
    int m_callTimeLimitMs = kDefaultCallTimeLimitMs;
};
