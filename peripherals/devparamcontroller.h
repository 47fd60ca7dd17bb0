#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

#include "deviceconfig/controlframemessage.h"
#include "peripherals/pacedsendcontroller.h"

class ReplyWaitController;
class UDPClient;

// Talks to the peripheral side of one device with F5 03 control frames on UDP
// port 6004: the six queries (50 ms apart), the settings sequence (200 ms
// between frames) and the decoding of the replies. Replies are taken only
// from the device's own address.
class DevParamController : public QObject
{
    Q_OBJECT
public:
    // How a target address text fares against the check of Apply.
    enum IpCheck { IpOk, IpZero, IpNotCanonical };

    explicit DevParamController(QObject *parent = nullptr);
    ~DevParamController() override;

    // Keeps the address and sends the opening queries.
    void setIp(const QString &ip);
    QString ip() const { return m_ip; }

    // The pause between setting frames (200 ms) and between queries (50 ms).
    void setSendPause(int ms) { m_sendPause = ms; }
    int sendPause() const { return m_sendPause; }
    void setQueryPause(int ms) { m_queryPause = ms; }
    int queryPause() const { return m_queryPause; }

    // Queues the six queries, the first one without a pause.
    void sendQueries();
    // Queues the serial frame, the mode frames, the forwarding frame and then
    // the queries; signalApplyFinished follows the last query. The caller has
    // checked the target addresses.
    void apply(const DevParamSettings &settings);
    bool isBusy() const;

    // The address as a device reads it (inet_addr) printed back (inet_ntoa)
    // must be the very text, and not 0.0.0.0. `printedBack` gets the printed form.
    static IpCheck checkTargetIp(const QString &text, QString *printedBack = nullptr);

    PacedSendController *sender() const { return m_sender; }
    // Which queries are still unanswered; keyed by replyKey.
    ReplyWaitController *replyWait() const { return m_wait; }
    // The key of a query and of its answer: the subcommand.
    static QString replyKey(int subcmd);

signals:
    void signalPinMode(int mode);
    void signalOutputLevel(int level);
    void signalInputLevel(int level);
    void signalUart(const UartFrameSettings &uart);
    void signalRemote(const QVector<ForwardTarget> &targets);
    void signalLocalPorts(const LocalPorts &ports);
    void signalApplyFinished();

public slots:
    void onDataRecv(const QString &ip, const QByteArray &ba);

private:
    void slotSenderIdle();
    void slotSent(const QString &ip, quint16 port, const QByteArray &data);
    void queue(QVector<PacedSendController::Step> &steps, const QByteArray &frame, int delayMs) const;
    void queueQueries(QVector<PacedSendController::Step> &steps, int firstDelayMs) const;

    QString m_ip;
    int m_sendPause = 200;
    int m_queryPause = 50;
    bool m_applying = false;
    std::unique_ptr<UDPClient> m_client;
    PacedSendController *m_sender = nullptr;
    ReplyWaitController *m_wait = nullptr;
};
