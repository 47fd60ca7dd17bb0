/*
 * Receives control datagrams, logs and decodes them, and emits one signal for each valid command.
 * Datagrams come either from the server thread with their sender or through a public slot without
 * one; both ways meet in handleDatagram(), and only the first can answer an Invalid command. Apart
 * from that, the object keeps the values of a JSON file, read once at construction and again on
 * each loadFile(). Construction does not open the port: startUdpServer() has to be called for
 * that.
 */
#include "net/thirddatamanager.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTextStream>

#include "app/globaldata.h"
#include "app/unavailableservices.h"
#include "net/myudpserverthread.h"
#include "net/thirdcontrolcodec.h"

namespace {
const int kLogBurst = 20;
const int kLogLinesPerSecond = 10;

} // namespace

ThirdDataManager *ThirdDataManager::getInstance()
{
    // The object is created by the first call and belongs to the thread making it. Nothing here
    // deletes it, so the end of the process does not run its destructor; stopUdpServer() has to be
    // called to end the server.
    static ThirdDataManager *instance = new ThirdDataManager;
    return instance;
}

ThirdDataManager::ThirdDataManager()
    : m_filePath(GlobalData::getInstance()->getMidCtrlFilePath()), m_logLimiter(kLogBurst, kLogLinesPerSecond)
{
    // The log limiter is fed with elapsed(), which has a meaning only once the timer was started.
    m_clock.start();
    loadFile();
}

ThirdDataManager::~ThirdDataManager()
{
    stopUdpServer();
}

void ThirdDataManager::startUdpServer()
{
    // A second call must not create another server, which would compete for the same port.
    if (m_server)
        return;
    m_server = new MyUDPServerThread(this);
    // Connected before the thread starts, so that neither an early datagram nor a failed bind is
    // missed.
    connect(m_server, &MyUDPServerThread::sigReceiveDatagram, this, &ThirdDataManager::slotServerDatagram);
    connect(m_server, &MyUDPServerThread::sigBindFailed, this, [](quint16 port, int socketError, const QString &error) {
        UnavailableServices::getInstance()->report(UnavailableServices::ExternalControl, true, port, socketError,
                                                   error);
    });
    // Queued to the worker: runs once the thread's event loop starts.
    emit m_server->sigBind(kPort);
    m_server->start();
}

void ThirdDataManager::stopUdpServer()
{
    if (!m_server)
        return;
    // This also cuts the lambda for the failed bind, because it was connected with this object as
    // its context.
    disconnect(m_server, nullptr, this, nullptr);
    delete m_server;
    // Cleared so that a second stop does nothing and a later start builds a new server.
    m_server = nullptr;
}

void ThirdDataManager::loadFile()
{
    qDebug().noquote() << "mid_ctrl file:" << m_filePath;
    // Emptied first, so a missing, unreadable or malformed file leaves no values instead of those
    // of the previous load.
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
    // A file whose top level is an array parses without error but leaves the values empty.
    if (doc.isObject())
        m_values = doc.object();
}

int ThirdDataManager::getIntValue(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    // A missing key and a number stored as text ("5") both give 0, so a caller cannot tell them
    // from a stored 0.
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
    // The stream turns the JSON bytes into a QString and encodes them again on writing; without
    // this codec it would use the one of the locale.
    out.setCodec("UTF-8");
    out << QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    file.close();
}

// No sender is known on this way in, so the returned kind is dropped and an Invalid command gets
// no answer.
void ThirdDataManager::onThirdPartyServerData(const QByteArray &datagram)
{
    handleDatagram(datagram);
}

void ThirdDataManager::slotServerDatagram(const QByteArray &datagram, const QHostAddress &sender, quint16 port)
{
    // The server may already be stopped when a datagram is delivered, and then there is nothing to
    // answer through.
    if (handleDatagram(datagram) == ThirdControlCommand::Invalid && m_server)
        emit m_server->sigAnswerError(sender, port);
}

ThirdControlCommand::Kind ThirdDataManager::handleDatagram(const QByteArray &datagram)
{
    // The limit touches the log alone; a datagram left out of it is still decoded and acted on.
    // After 7 such datagrams, the next one allowed first logs that 7 were not logged and starts
    // the count again.
    if (m_logLimiter.allow(m_clock.elapsed())) {
        if (m_unloggedDatagrams > 0) {
            qDebug("onThirdPartyServerData: %d datagrams not logged", m_unloggedDatagrams);
            m_unloggedDatagrams = 0;
        }
        qDebug().noquote() << "onThirdPartyServerData: " + ThirdControlCodec::loggable(datagram);
    } else {
        ++m_unloggedDatagrams;
    }
    // Not const, because the signals pass the object by non-const reference. It lives only until
    // this method returns, so a receiver must copy what it wants to keep.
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
    // Refused (the datagram's own log line tells what came); the sender is
    // told by the caller.
    case ThirdControlCommand::Invalid:
    case ThirdControlCommand::None:
        break;
    }
    return command.kind;
}
