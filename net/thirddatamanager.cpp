#include "net/thirddatamanager.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTextStream>

#include "app/globaldata.h"
#include "net/myudpserverthread.h"
#include "net/thirdcontrolcodec.h"

namespace {
// Commands come from the LAN: the log shows their start only, with control
// bytes escaped, so one datagram cannot flood or forge log lines.
const int kLoggedDatagramBytes = 512;

QString printable(const QByteArray &datagram)
{
    QString shown;
    const int n = qMin(datagram.size(), kLoggedDatagramBytes);
    const QString text = QString::fromUtf8(datagram.constData(), n);
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (datagram.size() > n)
        shown += QStringLiteral("... (%1 bytes)").arg(datagram.size());
    return shown;
}
} // namespace

ThirdDataManager *ThirdDataManager::getInstance()
{
    static ThirdDataManager *instance = new ThirdDataManager;
    return instance;
}

ThirdDataManager::ThirdDataManager() : m_filePath(GlobalData::getInstance()->getMidCtrlFilePath())
{
    loadFile();
}

ThirdDataManager::~ThirdDataManager()
{
    stopUdpServer();
}

void ThirdDataManager::startUdpServer()
{
    if (m_server)
        return;
    m_server = new MyUDPServerThread(this);
    connect(m_server, &MyUDPServerThread::sigReceiveData, this, &ThirdDataManager::onThirdPartyServerData);
    // Queued to the worker: runs once the thread's event loop starts.
    emit m_server->sigBind(kPort);
    m_server->start();
}

void ThirdDataManager::stopUdpServer()
{
    if (!m_server)
        return;
    disconnect(m_server, nullptr, this, nullptr);
    delete m_server;
    m_server = nullptr;
}

void ThirdDataManager::loadFile()
{
    qDebug().noquote() << "mid_ctrl file:" << m_filePath;
    m_values = QJsonObject();
    if (!QFileInfo::exists(m_filePath))
        return;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (doc.isNull() || error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "mid_ctrl file:" << error.errorString();
        return;
    }
    if (doc.isObject())
        m_values = doc.object();
}

int ThirdDataManager::getIntValue(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    return value.isDouble() ? value.toInt() : 0;
}

void ThirdDataManager::slotSaveFile()
{
    if (!m_changed)
        return;
    m_changed = false;
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    file.close();
}

void ThirdDataManager::onThirdPartyServerData(const QByteArray &datagram)
{
    qDebug().noquote() << "onThirdPartyServerData: " + printable(datagram);
    ThirdControlCommand command = ThirdControlCodec::decode(datagram);
    switch (command.kind) {
    case ThirdControlCommand::CallScene:
        emit signalThirdCallSceneProcess(command.object, command.wallType, command.wallId, QString());
        break;
    case ThirdControlCommand::SetWidget:
        emit signalThirdSetWidgetProcess(command.object);
        break;
    case ThirdControlCommand::ChangeVideo:
        emit signalThirdChangeVideoProcess(command.object);
        break;
    case ThirdControlCommand::ChangePage:
        emit signalThirdChangePageProcess(command.object);
        break;
    case ThirdControlCommand::None:
        break;
    }
}
