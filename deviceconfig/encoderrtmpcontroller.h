#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "deviceconfig/rtmpconfiginfo.h"

class DeviceJsonChannel;
class ReplyWaitController;

// Reads and edits the RTMP push configurations of one encoder. Every request
// goes through a 100 ms paced queue; each write or delete is followed by a new
// read, whose reply replaces the whole list. The reply wait runs from each
// read that goes out until its reply.
class EncoderRtmpController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSendIntervalMs = 100;

    enum class Result { Queued, IdOverLimit, DefaultUndeletable };

    explicit EncoderRtmpController(QObject *parent = nullptr);
    ~EncoderRtmpController() override;

    // Stores the encoder's address and queues the read request.
    void setIp(const QString &ip);
    QString ip() const;

    void queryRtmpConfig();
    // Queues the write and a read; refused above kMaxWriteId.
    Result write(int id, int status, const QString &sourceUrl, const QStringList &serverUrls);
    // Queues the delete and a read; the encoder's own stream (0) stays.
    Result remove(int id);

    const QVector<RtmpConfigInfo> &entries() const { return m_entries; }
    ReplyWaitController *replyWait() const { return m_wait; }

signals:
    void signalEntriesChanged(const QVector<RtmpConfigInfo> &entries);

private slots:
    void slotReply(const QJsonObject &reply, const QByteArray &text);
    void slotQueuedSent(const QByteArray &message);

private:
    DeviceJsonChannel *m_channel;
    ReplyWaitController *m_wait;
    QVector<RtmpConfigInfo> m_entries;
};
