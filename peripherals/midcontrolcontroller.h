#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

#include "peripherals/midcontrolmessage.h"
#include "peripherals/uartinfo.h"

class ReplyWaitController;
class UDPClient;

// The traffic with one central-control box on UDP port 16500 and the ten
// record lists its replies fill. Replies are taken only from the box's own
// address and matched to their query by the name in "cmd".
class MidControlController : public QObject
{
    Q_OBJECT
public:
    enum List {
        Rs232Uart, Rs232Local, Rs232Remote,
        Rs485Uart, Rs485Local, Rs485Remote,
        IoList, RelayList, IrInList, IrOutList
    };
    Q_ENUM(List)

    // The serial port sections of the box.
    enum Port { Rs232, Rs485 };

    enum ApplyResult {
        Sent,          // at least one command went out
        NothingToSend, // no record with the selected id
        BadTargetIp,   // the forwarding address is not a dotted IPv4 address
        BadTargetPort  // the forwarding port is outside 0..65535
    };

    explicit MidControlController(const QString &boxIp, QObject *parent = nullptr);
    ~MidControlController() override;

    QString boxIp() const { return m_boxIp; }

    // One datagram to port 16500 of the box; nothing when the address is empty.
    void sendMessage(const QByteArray &text);
    void sendQuery(const QString &name);
    // The eleven queries in order, without pause.
    void sendQueries();

    // Empty the lists of a section, then ask the box again.
    void refreshPort(Port port);
    void refreshIrIn();
    void refreshIrOut();
    void refreshRelay();
    void refreshIo();

    // Sends the section's set commands from the records with the selected id;
    // a record that is missing sends nothing for its command.
    ApplyResult applyPort(Port port, int selectedId);
    ApplyResult applyIrIn(int selectedId);
    ApplyResult applyRelay(int selectedId);
    ApplyResult applyIo(int selectedId);

    QVector<UartInfo> &uarts(Port port) { return port == Rs232 ? m_rs232Uarts : m_rs485Uarts; }
    QVector<CtUdpInfo> &locals(Port port) { return port == Rs232 ? m_rs232Local : m_rs485Local; }
    QVector<CtUdpInfo> &remotes(Port port) { return port == Rs232 ? m_rs232Remote : m_rs485Remote; }
    QVector<CtIoInfo> &ios() { return m_ios; }
    QVector<CtRelayInfo> &relays() { return m_relays; }
    QVector<CtUdpInfo> &irIns() { return m_irIn; }
    QVector<CtUdpInfo> &irOuts() { return m_irOut; }

    // Dispatches one reply object by its "cmd".
    void parseData(const QJsonObject &reply);

    // Which queries are still unanswered, keyed by the query's name.
    ReplyWaitController *replyWait() const { return m_wait; }

signals:
    void signalHardVersion(const QString &text);
    void signalSoftVersion(const QString &text);
    // A reply was read into this list.
    void signalListRead(MidControlController::List list);

public slots:
    void onDataRecv(const QString &ip, const QByteArray &ba);

private:
    void parseVersion(const QJsonObject &reply);
    ApplyResult applyEndpoint(const QString &cmd, const QVector<CtUdpInfo> &list, int selectedId);
    static ApplyResult checkEndpoint(const CtUdpInfo &e);

    QString m_boxIp;
    std::unique_ptr<UDPClient> m_client;
    ReplyWaitController *m_wait = nullptr;
    QVector<UartInfo> m_rs232Uarts;
    QVector<CtUdpInfo> m_rs232Local;
    QVector<CtUdpInfo> m_rs232Remote;
    QVector<UartInfo> m_rs485Uarts;
    QVector<CtUdpInfo> m_rs485Local;
    QVector<CtUdpInfo> m_rs485Remote;
    QVector<CtIoInfo> m_ios;
    QVector<CtRelayInfo> m_relays;
    QVector<CtUdpInfo> m_irIn;
    QVector<CtUdpInfo> m_irOut;
};
