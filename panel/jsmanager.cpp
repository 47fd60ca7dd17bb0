#include "panel/jsmanager.h"

#include <chrono>

#include <QDebug>
#include <QFile>
#include <QJSEngine>

#include "panel/scriptwatchdog.h"

namespace {
// Arms the watchdog for one stretch of script execution and lifts an
// interruption it caused, so the engine runs the next call normally.
class TimedRun
{
public:
    TimedRun(ScriptWatchdog *watchdog, QJSEngine *engine, int limitMs) : m_watchdog(watchdog), m_engine(engine)
    {
        m_watchdog->arm(std::chrono::milliseconds(limitMs));
    }
    ~TimedRun() { finish(); }

    bool finish()
    {
        if (!m_done) {
            m_done = true;
            m_expired = m_watchdog->disarm();
            m_engine->setInterrupted(false);
        }
        return m_expired;
    }

private:
    ScriptWatchdog *m_watchdog;
    QJSEngine *m_engine;
    bool m_done = false;
    bool m_expired = false;
};
} // namespace

JsManager *JsManager::getInstance()
{
    static JsManager *instance = new JsManager;
    return instance;
}

JsManager::JsManager(QObject *parent) : QThread(parent), m_engine(new QJSEngine)
{
    // The watchdog outlives every engine it may interrupt: it is destroyed
    // after m_engine is reset in the destructor.
    m_watchdog.reset(new ScriptWatchdog([this] {
        if (m_engine)
            m_engine->setInterrupted(true);
    }));
}

JsManager::~JsManager()
{
    m_watchdog.reset();
    m_script = QJSValue();
    m_engine.reset();
}

void JsManager::setCallTimeLimit(int ms)
{
    m_callTimeLimitMs = qMax(1, ms);
}

bool JsManager::hasScript() const
{
    return !m_script.isUndefined();
}

void JsManager::unloadScript()
{
    m_script = QJSValue();
}

bool JsManager::loadScript(const QString &source, const QString &fileName, QString *error)
{
    m_script = QJSValue();
    // A fresh engine: functions of an earlier script do not linger. The
    // watchdog reads m_engine only while armed, and it is not armed here.
    m_engine.reset(new QJSEngine);
    QJSValue value;
    bool expired = false;
    {
        TimedRun run(m_watchdog.get(), m_engine.get(), m_callTimeLimitMs);
        value = m_engine->evaluate(source, fileName);
        expired = run.finish();
    }
    if (expired || value.isError()) {
        const QString why = expired ? QStringLiteral("script did not finish within %1 ms").arg(m_callTimeLimitMs)
                                    : QStringLiteral("line %1: %2")
                                          .arg(value.property(QStringLiteral("lineNumber")).toInt())
                                          .arg(value.toString());
        qWarning().noquote() << "JsManager: cannot load" << fileName << why;
        if (error)
            *error = why;
        return false;
    }
    m_script = m_engine->globalObject();
    return true;
}

bool JsManager::loadScriptFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > kMaxScriptBytes) {
        if (error)
            *error = QStringLiteral("script file larger than %1 bytes").arg(kMaxScriptBytes);
        return false;
    }
    const QByteArray bytes = file.read(kMaxScriptBytes + 1);
    if (bytes.size() > kMaxScriptBytes) {
        if (error)
            *error = QStringLiteral("script file larger than %1 bytes").arg(kMaxScriptBytes);
        return false;
    }
    return loadScript(QString::fromUtf8(bytes), path, error);
}

bool JsManager::callWithIntArgs(const QString &functionName, const QString &first, const QList<int> &args,
                                int *result)
{
    QJSValueList list;
    list.reserve(args.size() + 1);
    list << QJSValue(first);
    for (int v : args)
        list << QJSValue(v);
    return call(functionName, list, true, first, result);
}

bool JsManager::callWithStringArgs(const QString &functionName, const QString &first, const QList<QString> &args,
                                   int *result)
{
    QJSValueList list;
    list.reserve(args.size() + 1);
    list << QJSValue(first);
    for (const QString &v : args)
        list << QJSValue(v);
    return call(functionName, list, false, first, result);
}

bool JsManager::call(const QString &functionName, const QJSValueList &args, bool logOutcome, const QString &first,
                     int *result)
{
    if (!m_script.hasProperty(functionName))
        return false;

    // Everything that may run script code is timed: a getter behind the name,
    // the function itself and the conversions of what it returns.
    TimedRun run(m_watchdog.get(), m_engine.get(), m_callTimeLimitMs);
    const QJSValue value = m_script.property(functionName).call(args);
    bool ok = false;
    int number = 0;
    QString log;
    if (value.isError()) {
        log = QStringLiteral("Uncaught exception at line %1 : %2")
                  .arg(value.property(QStringLiteral("lineNumber")).toInt())
                  .arg(value.toString());
    } else if (value.isNumber()) {
        number = value.toInt();
        ok = true;
    } else if (value.isString()) {
        log = QStringLiteral("string %1 %2 %3").arg(functionName, first, value.toString());
    } else if (value.isBool()) {
        log = QStringLiteral("bool %1 %2 %3").arg(functionName, first, value.toBool() ? "true" : "false");
    } else if (value.isNull()) {
        log = QStringLiteral("null %1 %2 %3").arg(functionName, first, value.toBool() ? "true" : "false");
    } else {
        log = QStringLiteral("other result");
    }
    if (run.finish()) {
        // Interrupted: whatever came back is the interruption, not an answer.
        // Logged by both forms: it is the time limit at work, not an outcome
        // of the script.
        qWarning().noquote() << "script function" << functionName << "interrupted after" << m_callTimeLimitMs
                             << "ms";
        return false;
    }
    if (ok) {
        if (result)
            *result = number;
        return true;
    }
    if (logOutcome)
        qDebug().noquote() << log;
    return false;
}
