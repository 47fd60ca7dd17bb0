/*
 * Runs page script functions in a helper process and hands back the integer each one returns. A
 * load sends the script to the helper and keeps its source, so that a call can send it again once
 * the helper has been started anew. Both public call forms meet in call(), which fixes a deadline,
 * brings the helper up, makes sure it holds the script, sends the request and sorts the outcome
 * into a result, a plain failure or a counted stop.
 */
#include "panel/jsmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

#include "panel/feedbackscriptresult.h"
#include "panel/scripthostclient.h"

namespace {
const char kHelperName[] = "trivane-scripthost";
} // namespace

JsManager *JsManager::getInstance()
{
    // Created on the first call and never deleted, so its destructor does not run at program exit.
    static JsManager *instance = new JsManager;
    return instance;
}

QString JsManager::defaultHelperProgram()
{
    // applicationDirPath() needs an application object; without one, only the path fixed at build
    // time is used.
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kHelperName));
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QStringLiteral(TRIVANE_SCRIPTHOST_PATH);
}

JsManager::JsManager(QObject *parent)
    : QThread(parent), m_host(new ScriptHostClient(defaultHelperProgram(), kMemoryLimitMiB))
{
    // The default clock has to run before the first budget is measured: elapsed() is undefined on
    // a timer that was never started.
    m_elapsed.start();
    // The labels of the base library ask the page script through this rule.
    setFeedbackEvaluator(&feedbackScriptResult);
}

JsManager::AnswerScope::AnswerScope(JsManager *js) : m_js(js)
{
    // Only the outermost scope sets the deadline; a nested one just raises the depth. With a limit
    // of 500 ms and the clock at 10000, all calls of the answer share the deadline 10500.
    if (m_js && m_js->m_answerDepth++ == 0)
        m_js->m_answerDeadline = m_js->now() + m_js->m_callTimeLimitMs;
}

JsManager::AnswerScope::~AnswerScope()
{
    // The old deadline stays behind, but call() reads it only while the depth is above 0.
    if (m_js)
        --m_js->m_answerDepth;
}

// Not to be changed while an AnswerScope is open: its deadline was taken from the former clock.
void JsManager::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

qint64 JsManager::now() const
{
    return m_clock ? m_clock() : m_elapsed.elapsed();
}

int JsManager::remaining(qint64 deadline) const
{
    // Bounded on both sides: a passed deadline gives 0 rather than a negative wait, and a clock
    // that jumps back cannot grant more than the limit. For limit 500 and deadline 10500, the
    // clock at 10300 leaves 200 and at 10600 leaves 0.
    return int(qBound<qint64>(0, deadline - now(), m_callTimeLimitMs));
}

// Defined here because unique_ptr needs the complete ScriptHostClient to delete it, and the header
// only declares that class.
JsManager::~JsManager() = default;

void JsManager::setCallTimeLimit(int ms)
{
    // With a limit of 0, remaining() would return 0 and every call would fail before being sent.
    m_callTimeLimitMs = qMax(1, ms);
}

bool JsManager::hasScript() const
{
    return m_loaded;
}

// The stop counts survive this; the next loadScript() clears them.
void JsManager::unloadScript()
{
    m_loaded = false;
    m_source.clear();
    m_fileName.clear();
    m_loadedInStart = -1;
    m_host->stop();
}

bool JsManager::loadScript(const QString &source, const QString &fileName, QString *error)
{
    // Unloading comes first, so that after a failed load no call can still reach the former
    // script.
    unloadScript();
    m_stops.clear();
    // A fresh helper: functions of an earlier script do not linger.
    QJsonObject reply;
    const ScriptHostClient::Status status = m_host->request(
        QJsonObject{{QStringLiteral("op"), QStringLiteral("load")},
                    {QStringLiteral("source"), source},
                    {QStringLiteral("file"), fileName}},
        m_callTimeLimitMs, &reply);
    QString why;
    switch (status) {
    case ScriptHostClient::Status::Answered:
        if (!reply.value(QLatin1String("ok")).toBool())
            why = reply.value(QLatin1String("error")).toString();
        break;
    case ScriptHostClient::Status::TimedOut:
        why = QStringLiteral("script did not finish within %1 ms").arg(m_callTimeLimitMs);
        break;
    case ScriptHostClient::Status::Ended:
        why = QStringLiteral("the script helper ended while the script ran (memory limit of %1 MiB)")
                  .arg(kMemoryLimitMiB);
        break;
    case ScriptHostClient::Status::NotStarted:
    case ScriptHostClient::Status::Starting:
        why = QStringLiteral("the script helper %1 cannot be started").arg(m_host->program());
        break;
    }
    if (!why.isEmpty()) {
        // The helper may hold what a half-run script left behind, so it is not kept for later use.
        m_host->stop();
        qWarning().noquote() << "JsManager: cannot load" << fileName << why;
        if (error)
            *error = why;
        return false;
    }
    // Recorded only after success. ensureLoaded() sends this source and name to later helpers, and
    // the start number tells whether the running helper already has them.
    m_source = source;
    m_fileName = fileName;
    m_loaded = true;
    m_loadedInStart = m_host->starts();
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
    // Asks for one byte more than allowed, so that a file whose size() was too low, such as one
    // still growing, is refused rather than cut short. 1048576 bytes pass, 1048577 do not.
    const QByteArray bytes = file.read(kMaxScriptBytes + 1);
    if (bytes.size() > kMaxScriptBytes) {
        if (error)
            *error = QStringLiteral("script file larger than %1 bytes").arg(kMaxScriptBytes);
        return false;
    }
    return loadScript(QString::fromUtf8(bytes), path, error);
}

// The integers travel as variants, whose type makes call() send them as JSON numbers. The `true`
// passed on lets call() log a failure the script reports.
bool JsManager::callWithIntArgs(const QString &functionName, const QString &first, const QList<int> &args,
                                int *result)
{
    QList<QVariant> list;
    list.reserve(args.size());
    for (int v : args)
        list << v;
    return call(functionName, list, true, first, result);
}

// Texts stay texts even when they look like numbers: "12" reaches the script as a string. Failures
// reported by the script are not logged in this form.
bool JsManager::callWithStringArgs(const QString &functionName, const QString &first, const QList<QString> &args,
                                   int *result)
{
    QList<QVariant> list;
    list.reserve(args.size());
    for (const QString &v : args)
        list << v;
    return call(functionName, list, false, first, result);
}

bool JsManager::ensureLoaded(int waitMs)
{
    // Being ready is not enough: a helper started again is empty. If the script went into start 3
    // and start 4 is now running, it is sent once more.
    if (m_host->isReady() && m_host->starts() == m_loadedInStart)
        return true;
    QJsonObject reply;
    const ScriptHostClient::Status status = m_host->request(
        QJsonObject{{QStringLiteral("op"), QStringLiteral("load")},
                    {QStringLiteral("source"), m_source},
                    {QStringLiteral("file"), m_fileName}},
        waitMs, &reply);
    if (status == ScriptHostClient::Status::Answered && reply.value(QLatin1String("ok")).toBool()) {
        // Read after the request, since the request can be what started the helper.
        m_loadedInStart = m_host->starts();
        return true;
    }
    // A helper that did not take the script is dropped. The function about to be called is not
    // charged with a stop.
    m_host->stop();
    return false;
}

void JsManager::reportStop(const QString &functionName, bool timedOut)
{
    // A function not yet in the hash starts at 0, so its first stop gives 1 and logs the warning
    // below. The second is silent, and the third logs that the function is disabled.
    const int stops = ++m_stops[functionName];
    if (stops == kStopsBeforeDisabled) {
        qWarning().noquote() << "script function" << functionName << "was stopped" << stops
                             << "times: it is not called again for this script";
        return;
    }
    if (stops != 1)
        return;
    if (timedOut)
        qWarning().noquote() << "script function" << functionName << "interrupted after" << m_callTimeLimitMs
                             << "ms: its helper process was stopped and starts again for the next answer";
    else
        qWarning().noquote() << "script function" << functionName << "stopped: its helper process ended (memory limit of"
                             << kMemoryLimitMiB << "MiB or a crash) and starts again for the next answer";
}

bool JsManager::call(const QString &functionName, const QList<QVariant> &args, bool logOutcome, const QString &first,
                     int *result)
{
    if (!m_loaded || isDisabled(functionName))
        return false;
    const bool inAnswer = m_answerDepth > 0;
    // Inside an answer the deadline is shared: if one element's call takes 400 of 500 ms, the next
    // has 100 left. Outside, each call gets the full limit.
    const qint64 deadline = inAnswer ? m_answerDeadline : now() + m_callTimeLimitMs;
    if (remaining(deadline) == 0)
        return false;
    if (inAnswer && !m_host->isReady()) {
        // Within the answer's budget: a helper still starting is left to
        // start, and this answer goes without the script.
        const ScriptHostClient::Status up = m_host->ready(remaining(deadline));
        if (up != ScriptHostClient::Status::Answered) {
            if (up != ScriptHostClient::Status::Starting)
                m_host->stop();
            return false;
        }
    }
    // Loading uses up the same budget, so the time is checked again. Sending a call with no time
    // left would count as a stop of a function that had no chance to run.
    if (!ensureLoaded(remaining(deadline)) || remaining(deadline) == 0)
        return false;
    QJsonArray list;
    for (const QVariant &v : args)
        list.append(v.type() == QVariant::String ? QJsonValue(v.toString()) : QJsonValue(v.toInt()));
    QJsonObject reply;
    const ScriptHostClient::Status status =
        m_host->request(QJsonObject{{QStringLiteral("op"), QStringLiteral("call")},
                                    {QStringLiteral("function"), functionName},
                                    {QStringLiteral("first"), first},
                                    {QStringLiteral("args"), list}},
                        remaining(deadline), &reply);
    // The function never ran, so no stop is counted.
    if (status == ScriptHostClient::Status::NotStarted)
        return false;
    if (status != ScriptHostClient::Status::Answered) {
        // Logged by both forms: it is the limit at work, not an outcome of the script.
        reportStop(functionName, status == ScriptHostClient::Status::TimedOut);
        // The next helper starts now, so the next answer need not wait for it.
        m_host->launch();
        return false;
    }
    if (reply.value(QLatin1String("ok")).toBool()) {
        // The only write to *result, so the caller's value survives every failure.
        if (result)
            *result = reply.value(QLatin1String("result")).toInt();
        return true;
    }
    // A missing function stays silent even in the integer form. Longer texts are cut to 300
    // characters plus dots.
    if (logOutcome && !reply.value(QLatin1String("missing")).toBool()) {
        const QString log = reply.value(QLatin1String("log")).toString();
        qDebug().noquote() << (log.size() > kMaxLoggedChars ? log.left(kMaxLoggedChars) + QStringLiteral("...") : log);
    }
    return false;
}
