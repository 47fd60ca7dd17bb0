/*
 * Drives a child process through its standard streams, one JSON object per line. The output
 * handler cuts the stream into answers, start() consumes the first one, and call() writes a
 * request and runs the event loop until an answer arrives. The operations built on call() read a
 * field from the reply, so a time-out or an ended child shows up as false, an empty value or -1.
 * Answers carry no request number and are matched by order alone, so only one request may be under
 * way at a time.
 */
#include "tests/support/peerinstallation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// Lines of the child that answer a request begin with this; anything else
// on its standard output (socket failure lines) is not an answer.
const QByteArray kAnswerMark = "@@";
} // namespace

PeerInstallation::PeerInstallation()
{
    // Its diagnostics go to the test's own error output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
        m_pending.append(m_process.readAllStandardOutput());
        int end = 0;
        // One read may bring several lines or end in the middle of one. Each complete line is
        // taken here, and the tail stays in m_pending until the next read completes it.
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            if (line.startsWith(kAnswerMark))
                m_answers.append(QJsonDocument::fromJson(line.mid(kAnswerMark.size())).object());
        }
    });
}

PeerInstallation::~PeerInstallation()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The quit request lets the child leave its event loop and clean up by itself. kill() is the
    // fallback for a child still running 5 s after that call.
    call(QJsonObject{{QStringLiteral("op"), QStringLiteral("quit")}}, 5000);
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool PeerInstallation::start(QString *error)
{
    m_process.start(QStringLiteral(TRIVANE_PEER_INSTALLATION), QStringList());
    if (!m_process.waitForStarted(5000)) {
        if (error)
            *error = QStringLiteral("cannot start the second installation: ") + m_process.errorString();
        return false;
    }
    // The wait also ends when the child exits, for example because it has no database, so that
    // failure is reported at once and not after 20 s.
    const bool ready = QTest::qWaitFor(
        [this] { return !m_answers.isEmpty() || m_process.state() != QProcess::Running; }, 20000);
    // The wait succeeds for an exited child too, so the list is checked for being empty before
    // takeFirst(). Taking the ready line out also keeps it from passing for the answer to a
    // request.
    if (!ready || m_answers.isEmpty() || !m_answers.takeFirst().value(QStringLiteral("ready")).toBool()) {
        if (error)
            *error = QStringLiteral("the second installation did not get ready");
        return false;
    }
    return true;
}

QJsonObject PeerInstallation::call(const QJsonObject &request, int timeoutMs)
{
    if (m_process.state() != QProcess::Running)
        return QJsonObject();
    // Drops an answer that came in after an earlier request had timed out; otherwise it would be
    // returned for this request.
    m_answers.clear();
    // The line break ends the request for the child. Compact JSON holds none of its own, since
    // line breaks inside strings are escaped.
    m_process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    if (!QTest::qWaitFor([this] { return !m_answers.isEmpty(); }, timeoutMs))
        return QJsonObject();
    return m_answers.takeFirst();
}

bool PeerInstallation::connectTo(const QString &nodeIp)
{
    return call({{QStringLiteral("op"), QStringLiteral("connect")}, {QStringLiteral("ip"), nodeIp}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool PeerInstallation::useLocalAddress(const QString &localIp)
{
    return call({{QStringLiteral("op"), QStringLiteral("vlan")}, {QStringLiteral("local"), localIp}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool PeerInstallation::isConnected(const QString &nodeIp)
{
    return call({{QStringLiteral("op"), QStringLiteral("connected")}, {QStringLiteral("ip"), nodeIp}})
        .value(QStringLiteral("connected"))
        .toBool();
}

bool PeerInstallation::exec(const QString &sql)
{
    return call({{QStringLiteral("op"), QStringLiteral("exec")}, {QStringLiteral("sql"), sql}})
        .value(QStringLiteral("ok"))
        .toBool();
}

QList<QStringList> PeerInstallation::rows(const QString &sql)
{
    QList<QStringList> out;
    // After a time-out the answer has no "rows", so the result is an empty list, the same as for a
    // query that finds nothing.
    const QJsonObject answer = call({{QStringLiteral("op"), QStringLiteral("rows")}, {QStringLiteral("sql"), sql}});
    const QJsonArray rows = answer.value(QStringLiteral("rows")).toArray();
    for (const QJsonValue &row : rows) {
        QStringList columns;
        // The child sends each column as a JSON string, numbers included; toString() would give an
        // empty string for a JSON number.
        for (const QJsonValue &v : row.toArray())
            columns.append(v.toString());
        out.append(columns);
    }
    return out;
}

QJsonObject PeerInstallation::sendWallCmd(const QJsonObject &cmd, int wallId, int wallType, const QString &outputIp)
{
    // The command travels by value, so the caller's object stays as it is and the child's changed
    // copy comes back in the answer.
    return call({{QStringLiteral("op"), QStringLiteral("wallcmd")},
                 {QStringLiteral("cmd"), cmd},
                 {QStringLiteral("wallid"), wallId},
                 {QStringLiteral("walltype"), wallType},
                 {QStringLiteral("outputip"), outputIp}})
        .value(QStringLiteral("cmd"))
        .toObject();
}

bool PeerInstallation::setThirdPartyData(const QString &page, int group, const QString &element, int value)
{
    return call({{QStringLiteral("op"), QStringLiteral("third")},
                 {QStringLiteral("page"), page},
                 {QStringLiteral("group"), group},
                 {QStringLiteral("element"), element},
                 {QStringLiteral("value"), value}})
        .value(QStringLiteral("ok"))
        .toBool();
}

int PeerInstallation::exchangeDatabase(int mode, int timeoutMs)
{
    const QJsonObject answer
        = call({{QStringLiteral("op"), QStringLiteral("exchange")}, {QStringLiteral("mode"), mode}}, timeoutMs);
    // The key tells the two kinds of exchange apart: {"result":3} gives 3, {"ok":true} gives 0,
    // {"ok":false} gives 1, and the empty object of a time-out gives -1.
    if (answer.contains(QStringLiteral("result")))
        return answer.value(QStringLiteral("result")).toInt();
    if (answer.contains(QStringLiteral("ok")))
        return answer.value(QStringLiteral("ok")).toBool() ? 0 : 1;
    return -1;
}

bool PeerInstallation::setDbVersion(quint32 version)
{
    return call({{QStringLiteral("op"), QStringLiteral("version")}, {QStringLiteral("value"), qint64(version)}})
        .value(QStringLiteral("ok"))
        .toBool();
}

QString PeerInstallation::databaseHash()
{
    return call({{QStringLiteral("op"), QStringLiteral("hash")}}).value(QStringLiteral("hash")).toString();
}
