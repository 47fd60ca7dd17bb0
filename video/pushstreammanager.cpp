#include "video/pushstreammanager.h"

#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUdpSocket>
#include <QUrl>

#include "app/globaldata.h"
#include "app/urlredaction.h"

namespace {

const QLatin1String kPushScheme("stcpm");

bool isPushUrl(const QString &url)
{
    // The callers test the prefix the same way (case-sensitive).
    return url.startsWith(kPushScheme);
}

} // namespace

PushStreamManager *PushStreamManager::getInstance()
{
    static PushStreamManager *instance = new PushStreamManager;
    return instance;
}

QByteArray PushStreamManager::buildSeekCommand(const QString &url)
{
    QJsonObject command;
    command.insert(QStringLiteral("cmd"), QStringLiteral("seekstream"));
    command.insert(QStringLiteral("url"), url);
    command.insert(QStringLiteral("time"), 0);
    return QJsonDocument(command).toJson(QJsonDocument::Compact);
}

void PushStreamManager::seekStream(const QString &url)
{
    if (!isPushUrl(url))
        return;
    const QUrl parsed(url, QUrl::StrictMode);
    const QHostAddress host(parsed.host());
    const int port = parsed.port();
    if (!parsed.isValid() || parsed.scheme() != kPushScheme || host.protocol() != QAbstractSocket::IPv4Protocol
        || port <= 0) {
        qWarning().noquote() << "seekStream: no server address in" << redactUrlCredentials(url);
        return;
    }
    QUdpSocket socket;
    GlobalData::getInstance()->bindSocket(&socket);
    const QByteArray command = buildSeekCommand(url);
    if (socket.writeDatagram(command, host, quint16(port)) != command.size())
        qWarning().noquote() << "seekStream: cannot send to" << host.toString() << port << socket.errorString();
    else
        qInfo().noquote() << "seekStream:" << redactUrlCredentials(url);
}

void PushStreamManager::onGetStreamInfo(int wall_id, int wall_type, int win_id, const QString &url)
{
    Q_UNUSED(win_id)
    m_wallId = wall_id;
    m_wallType = wall_type;
    m_url = isPushUrl(url) ? url : QString();
}

void PushStreamManager::onCloseStreamInfo(int wall_id, int wall_type, int win_id, const QString &url)
{
    Q_UNUSED(win_id)
    if (!follows(wall_id, wall_type) || m_url.isEmpty() || !isPushUrl(url) || url != m_url)
        return;
    m_url.clear();
    emit signalClearStreamInfo();
}

void PushStreamManager::onClearStreamInfo(int wall_id, int wall_type)
{
    if (!follows(wall_id, wall_type) || m_url.isEmpty())
        return;
    m_url.clear();
    emit signalClearStreamInfo();
}

void PushStreamManager::setCurrentWall(int wallType, int wallId, const QString &url)
{
    m_wallType = wallType;
    m_wallId = wallId;
    m_url = url;
}
