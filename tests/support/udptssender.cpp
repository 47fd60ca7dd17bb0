/*
 * On each timer tick, encodes one picture, muxes it and sends the bytes as UDP datagrams. The
 * muxer's callback just appends to m_pending, and sendPicture() cuts that up and empties it, so
 * bytes written during construction leave with the first picture.
 */
#include "tests/support/udptssender.h"

#include <QTimer>
#include <QUdpSocket>

#include "tests/support/teststreammuxer.h"
#include "tests/support/testvideoencoder.h"

namespace {
const int kDatagramBytes = 7 * 188;
}

UdpTsSender::UdpTsSender(const QHostAddress &to, quint16 port, int width, int height, QObject *parent)
    : QObject(parent),
      m_to(to),
      m_port(port),
      m_encoder(new TestVideoEncoder(width, height)),
      m_socket(new QUdpSocket(this)),
      m_timer(new QTimer(this))
{
    m_muxer.reset(new TestStreamMuxer("mpegts", *m_encoder, [this](const QByteArray &bytes) { m_pending += bytes; }));
    connect(m_timer, &QTimer::timeout, this, &UdpTsSender::sendPicture);
}

UdpTsSender::~UdpTsSender() = default;

bool UdpTsSender::isValid() const
{
    return m_encoder->isValid() && m_muxer->isValid();
}

// Meaningful only when isValid() is false; the encoder is asked first because a muxer cannot be
// valid without it.
QString UdpTsSender::error() const
{
    return m_encoder->isValid() ? QStringLiteral("cannot mux MPEG-TS") : m_encoder->error();
}

void UdpTsSender::start(int intervalMs)
{
    m_timer->start(intervalMs);
}

void UdpTsSender::stop()
{
    m_timer->stop();
}

void UdpTsSender::sendPicture()
{
    m_muxer->write(m_encoder->encodeColour(m_colour));
    int sent = 0;
    while (sent < m_pending.size()) {
        // The last piece may be shorter: 3008 pending bytes go out as 1316, 1316 and 376. A failed
        // send is not retried, as the position advances regardless.
        const QByteArray datagram = m_pending.mid(sent, kDatagramBytes);
        m_socket->writeDatagram(datagram, m_to, m_port);
        sent += datagram.size();
    }
    m_pending.clear();
    ++m_pictures;
}
