#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class UDPClient;

// Asks an encoder for the size of the picture it captures (video-input
// attributes, 0x679A to UDP 7000) and reports the answer (0x679B) when it
// comes from that encoder and names a plausible size. The KVM view owns one
// and scales the pointer by what it reports. GUI thread; nothing times out:
// without an answer the size stays as the view had it.
class KvmVideoInputQuery : public QObject
{
    Q_OBJECT
public:
    // Sides outside 1..16384 are no picture an encoder captures.
    static constexpr int kMaxPictureSide = 16384;

    explicit KvmVideoInputQuery(QObject *parent = nullptr);
    ~KvmVideoInputQuery() override;

    // The 156-byte query for every input of whichever device gets it.
    static QByteArray buildQuery();
    // True for a video-input answer (no JSON text, type 0x679B, at least
    // 204 bytes) whose width (byte 156) and height (byte 160) are both in
    // 1..kMaxPictureSide; the sizes are set only then.
    static bool parseAnswer(const QByteArray &datagram, int *width, int *height);

    // Sends the query; false, sending nothing, without a unicast IPv4
    // address. Answers of any other sender are ignored from now on.
    bool query(const QString &encoderIp);
    QString encoderIp() const { return m_encoderIp; }

signals:
    void signalPictureSize(int width, int height);

public slots:
    void slotReturnData(const QString &ip, const QByteArray &datagram);

private:
    UDPClient *m_client;
    QString m_encoderIp;
};
