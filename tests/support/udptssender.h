#pragma once

#include <memory>

#include <QColor>
#include <QHostAddress>
#include <QObject>

class QTimer;
class QUdpSocket;
class TestStreamMuxer;
class TestVideoEncoder;

// A live test source: every frame interval it encodes one picture of the
// current colour (H.264) and sends it as MPEG-TS in datagrams of seven
// 188-byte packets to one address of the test's namespace.
class UdpTsSender : public QObject
{
    Q_OBJECT
public:
    UdpTsSender(const QHostAddress &to, quint16 port, int width = 320, int height = 180, QObject *parent = nullptr);
    ~UdpTsSender() override;

    bool isValid() const;
    QString error() const;
    void setColour(const QColor &colour) { m_colour = colour; }
    void start(int intervalMs = 40);
    void stop();
    int picturesSent() const { return m_pictures; }

private:
    void sendPicture();

    QHostAddress m_to;
    quint16 m_port;
    QColor m_colour = Qt::red;
    std::unique_ptr<TestVideoEncoder> m_encoder;
    std::unique_ptr<TestStreamMuxer> m_muxer;
    QByteArray m_pending;
    QUdpSocket *m_socket;
    QTimer *m_timer;
    int m_pictures = 0;
};
