// The live sources of bench_videoclientmanager, in a process of their own so
// that their encoding and sending is not counted as the receiver's CPU time:
// encodes one loop of a moving H.264 pattern once, then sends it as MPEG-TS
// to `streams` multicast groups (239.255.76.1, .2, ...; port 5101, 5102, ...)
// at `fps` pictures per second each, every stream starting at another
// picture so that their key pictures do not all fall in one interval. Only
// run inside a network namespace whose multicast route is loopback
// (scripts/netns-run). Prints "ready" once it sends; runs until ended.
//
// Usage: bench_multicaststreamsender STREAMS WIDTH HEIGHT FPS
#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include "tests/support/testenv.h"
#include "tests/support/teststreammuxer.h"
#include "tests/support/testvideoencoder.h"

namespace {

const int kLoopPictures = 100;
const int kGop = 50;
const int kDatagramBytes = 7 * 188;
const quint16 kFirstPort = 5101;

struct Stream
{
    QHostAddress group;
    quint16 port = 0;
    std::unique_ptr<TestStreamMuxer> muxer;
    QByteArray pending;
    qint64 next = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: %s STREAMS WIDTH HEIGHT FPS\n", argv[0]);
        return 2;
    }
    QString why;
    if (!inPrivateNetns(&why)) {
        std::fprintf(stderr, "not in a private network namespace: %s\n", qPrintable(why));
        return 2;
    }
    const int count = args.at(1).toInt();
    const int width = args.at(2).toInt();
    const int height = args.at(3).toInt();
    const int fps = args.at(4).toInt();
    if (count < 1 || count > 200 || width < 16 || height < 16 || fps < 1) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }

    TestVideoEncoder encoder(width, height, fps, kGop);
    if (!encoder.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(encoder.error()));
        return 1;
    }
    QList<TestVideoEncoder::Packet> loop;
    for (int i = 0; i < kLoopPictures; ++i)
        loop += encoder.encodeMovingPattern(i);
    loop += encoder.flush();
    if (loop.size() != kLoopPictures) {
        std::fprintf(stderr, "encoded %d pictures of %d\n", int(loop.size()), kLoopPictures);
        return 1;
    }

    QUdpSocket socket;
    socket.setSocketOption(QAbstractSocket::MulticastTtlOption, 0);
    std::vector<std::unique_ptr<Stream>> streams;
    for (int i = 0; i < count; ++i) {
        auto stream = std::make_unique<Stream>();
        stream->group = QHostAddress(QStringLiteral("239.255.76.%1").arg(i + 1));
        stream->port = quint16(kFirstPort + i);
        Stream *s = stream.get();
        stream->muxer.reset(new TestStreamMuxer("mpegts", encoder, [s](const QByteArray &bytes) { s->pending += bytes; }));
        if (!stream->muxer->isValid()) {
            std::fprintf(stderr, "cannot mux MPEG-TS\n");
            return 1;
        }
        // Staggered, so that the key pictures of the streams fall apart.
        stream->next = qint64(i) * kLoopPictures / count;
        streams.push_back(std::move(stream));
    }

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        for (const std::unique_ptr<Stream> &s : streams) {
            TestVideoEncoder::Packet packet = loop.at(int(s->next % kLoopPictures));
            packet.pts = s->next++;
            s->muxer->write(packet);
            for (int sent = 0; sent < s->pending.size(); sent += kDatagramBytes)
                socket.writeDatagram(s->pending.mid(sent, kDatagramBytes), s->group, s->port);
            s->pending.clear();
        }
    });
    timer.start(1000 / fps);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
