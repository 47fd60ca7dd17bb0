#pragma once

#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "deviceconfig/deviceparamcodec.h"

class DevMantainThread;

// The picture level of one encoder: three steps, each a bitrate that depends
// on the encoding resolution. Asks the encoder for its attributes over TCP
// 8815 and, once they are known, sends them back with the bitrate of a level.
class PicLevelController : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kAttrPort = 8815;
    static constexpr int kLevelCount = 3;
    static constexpr int kDefaultLevel = 1;

    explicit PicLevelController(QObject *parent = nullptr);
    ~PicLevelController() override;

    // (Re)starts the exchange with the encoder: queues the attribute request.
    void setIp(const QString &ip, quint16 port = kAttrPort);
    QString ip() const { return m_ip; }

    bool hasAttributes() const { return m_hasAttributes; }
    DeviceParamCodec::ViAttrReply attributes() const { return m_attr; }

    // Queues the set message with the level's bitrate. Before the encoder's
    // attributes are known there is nothing to send: false, nothing queued.
    bool setLevel(int level);

    // Bitrates in kbit/s by resolution band and level 0 to 2.
    static int bitrateFor(qint64 width, qint64 height, int level);
    // The level a bitrate stands for in its band.
    static int levelFor(qint64 width, qint64 height, qint64 bitrate);

signals:
    // An accepted attribute reply puts the level here.
    void signalLevelPlaced(int level);

public slots:
    void slotReturnData(const QByteArray &ba);

private:
    std::unique_ptr<DevMantainThread> m_worker;
    QString m_ip;
    DeviceParamCodec::ViAttrReply m_attr;
    bool m_hasAttributes = false;
};
