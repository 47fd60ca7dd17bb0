#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QElapsedTimer>
#include <QString>

#include "net/replyratelimiter.h"
#include "net/thirdcontrolcodec.h"

class MyUDPServerThread;
class QHostAddress;

// External control server: outside controllers (touch panels, scripts) send
// JSON commands to UDP port 6104; each complete command is re-emitted as one
// of the signals below for the wall editor, matrix view and panel pages.
// Also holds the stored values of "mid_ctrl.json" that pop-up pages read.
// A process-wide object living on the GUI thread.
class ThirdDataManager : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kPort = 6104;

    static ThirdDataManager *getInstance();
    ~ThirdDataManager() override;

    void startUdpServer();
    // Ends the server thread (at shutdown, before the application object goes).
    void stopUdpServer();

    void loadFile();
    int getIntValue(const QString &key) const;

signals:
    void signalThirdCallSceneProcess(QJsonObject &obj, int wall_type, int wall_id, QString);
    void signalThirdSetWidgetProcess(QJsonObject &obj);
    void signalThirdChangeVideoProcess(QJsonObject &obj);
    void signalThirdChangePageProcess(QJsonObject &obj);

public slots:
    void slotSaveFile();
    void onThirdPartyServerData(const QByteArray &datagram);

private slots:
    // A datagram of the server with its sender, who is answered with the
    // error text when the command's keys have the wrong types.
    void slotServerDatagram(const QByteArray &datagram, const QHostAddress &sender, quint16 port);

private:
    ThirdDataManager();
    ThirdControlCommand::Kind handleDatagram(const QByteArray &datagram);

    MyUDPServerThread *m_server = nullptr;
    QString m_filePath;
    QJsonObject m_values;
    bool m_changed = false;
    // Every command is logged, but a sender cannot make the log grow faster
    // than this allows; what is left out is counted.
    ReplyRateLimiter m_logLimiter;
    QElapsedTimer m_clock;
    int m_unloggedDatagrams = 0;
};
