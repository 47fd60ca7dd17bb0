#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "db/sourceinfo.h"

class UDPClient;

// An encoder's input crop: asks the encoder for its input resolution (0x679A
// to UDP 7000, answered by 0x679B), checks four margins against it and sends
// "setenccrop" to UDP 6004. Only the source's IP is used of the source.
class SourceCropController : public QObject
{
    Q_OBJECT
public:
    enum class Result { Sent, OddMargin, TooSmall };

    static constexpr quint16 kQueryPort = 7000;
    static constexpr quint16 kCommandPort = 6004;
    // The least width and height the encoder keeps after cropping.
    static constexpr int kMinSize = 64;
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    explicit SourceCropController(QObject *parent = nullptr);
    ~SourceCropController() override;

    void setSource(const SourceInfo &source);
    const SourceInfo &source() const { return m_source; }
    QString sourceIp() const;
    // The size the opener already knows; a 0x679B reply replaces it.
    void setInputSize(int width, int height);
    int inputWidth() const { return m_inputWidth; }
    int inputHeight() const { return m_inputHeight; }

    // Sends the query; nothing without an IP.
    void queryInputSize();
    // Checks the margins (even first, then what is left) and, when they
    // pass, sends the crop; nothing is sent otherwise.
    Result apply(int top, int bottom, int left, int right);
    static Result check(int top, int bottom, int left, int right, int inputWidth, int inputHeight);
    // The crop back to the whole picture (all zeros).
    void reset();

    // The 156-byte query: lead word 1, IP and MAC as the wildcard texts.
    static QByteArray buildQuery();
    // The compact command text (keys in ascending order).
    static QByteArray cropCommand(int x, int y, int width, int height);

    UDPClient *udpClient() const { return m_udp; }

signals:
    void signalInputSizeChanged(int width, int height);

public slots:
    // Takes only a 0x679B reply of at least 204 bytes from the source's own
    // address.
    void onReturnData(const QString &ip, const QByteArray &ba);

private:
    void send(const QByteArray &command);

    SourceInfo m_source{};
    int m_inputWidth = kDefaultWidth;
    int m_inputHeight = kDefaultHeight;
    UDPClient *m_udp = nullptr;
};
