#include "peripherals/irlearncontroller.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>

#include "app/globaldata.h"

IrLearnController::IrLearnController(bool useProxy, QObject *parent)
    : QObject(parent), m_useProxy(useProxy), m_socket(new QTcpSocket(this))
{
    if (!m_useProxy)
        m_socket->setProxy(QNetworkProxy::NoProxy);
    GlobalData::getInstance()->bindSocket(m_socket);
    connect(m_socket, &QTcpSocket::readyRead, this, &IrLearnController::slotReadyRead);
    connect(m_socket, &QTcpSocket::connected, this, &IrLearnController::slotConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &IrLearnController::slotDisconnected);

    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(kConnectTimeoutMs);
    connect(&m_connectTimer, &QTimer::timeout, this, &IrLearnController::slotConnectTimeout);
    m_gather.setSingleShot(true);
    m_gather.setInterval(kDefaultGatherMs);
    connect(&m_gather, &QTimer::timeout, this, &IrLearnController::flush);
}

IrLearnController::~IrLearnController()
{
    disconnect(m_socket, nullptr, this, nullptr);
    m_socket->abort();
}

void IrLearnController::setDevInfo(const QString &ip, int port)
{
    m_ip = ip;
    m_port = port;
}

void IrLearnController::startLearn()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    // Only an address: a name would start a lookup outside the installation.
    const QHostAddress host(m_ip);
    if (host.isNull() || m_port <= 0 || m_port > 65535)
        return;
    m_socket->abort();
    // abort() also drops the local binding of the multi-NIC mode; bind again.
    GlobalData::getInstance()->bindSocket(m_socket);
    m_pending.clear();
    m_cutWarned = false;
    m_socket->connectToHost(host, quint16(m_port), QIODevice::ReadWrite);
    m_connectTimer.start();
}

void IrLearnController::endLearn()
{
    m_connectTimer.stop();
    m_gather.stop();
    m_pending.clear();
    m_socket->abort();
}

bool IrLearnController::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void IrLearnController::slotConnectTimeout()
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        m_socket->abort();
}

void IrLearnController::slotConnected()
{
    m_connectTimer.stop();
    emit signalConnected();
}

void IrLearnController::slotDisconnected()
{
    flush();
    emit signalDisconnected();
}

void IrLearnController::slotReadyRead()
{
    const QByteArray data = m_socket->readAll();
    const int room = kMaxReportBytes - m_pending.size();
    if (data.size() > room) {
        if (!m_cutWarned)
            qWarning("infrared learning: report longer than %d bytes cut", kMaxReportBytes);
        m_cutWarned = true;
    }
    if (room > 0)
        m_pending.append(data.left(room));
    // A device that never pauses still gets its reports shown.
    if (m_pending.size() >= kMaxReportBytes)
        flush();
    else
        m_gather.start();
}

void IrLearnController::flush()
{
    m_gather.stop();
    if (m_pending.isEmpty())
        return;
    const QByteArray report = m_pending;
    m_pending.clear();
    m_cutWarned = false;
    emit signalReport(report);
}
