/*
 * Runs one firmware upload in its own thread: connect, ask for the protocol version, then send the
 * image in the format that belongs to it. upload() does the handshake and hands over to
 * sendImage(), which checks the file, sends the start message and goes through modules and
 * segments with a reply awaited after each packet. Both return early, with a report on failure and
 * without one when a stop ended the wait; run() then closes the connection and clears the working
 * flag. Host and path must be set before startWork(), since the thread reads them without a lock.
 */
#include "deviceconfig/updateclient.h"

#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QDebug>
#include <QFile>

#include "net/tcpclient.h"
#include "deviceconfig/firmwareimage.h"
#include "deviceconfig/firmwareupgradecodec.h"
#include "deviceconfig/transferio.h"

namespace Fw = FirmwareUpgradeCodec;

namespace {
// The percentage of an upload whose last segment the device has.
constexpr uint kComplete = 100;
} // namespace

UpdateClient::UpdateClient(QObject *parent)
    : QThread(parent)
    , m_client(new TcpClient)
{
}

UpdateClient::~UpdateClient()
{
    // Destroying a QThread that still runs is fatal, and the thread uses m_client and the other
    // members, so it has to end before they go.
    if (isRunning()) {
        stop();
        wait();
    }
}

void UpdateClient::setHost(const QString &ip, int port)
{
    m_host = ip;
    m_port = port;
}

void UpdateClient::setFilePath(const QString &path)
{
    m_path = path;
}

int UpdateClient::startWork()
{
    if (m_working)
        return 0;
    // Set in the caller's thread and not in run(), so isWorking() is already true when this
    // returns.
    m_working = true;
    start(QThread::InheritPriority);
    return 0;
}

void UpdateClient::stop()
{
    // Only sets a flag; the stop lambdas handed to the TransferIo calls read it between slices.
    requestInterruption();
}

bool UpdateClient::stopRequested() const
{
    return isInterruptionRequested();
}

bool UpdateClient::checkImageFile(const QString &path)
{
    const FirmwareImageInfo info = FirmwareImage::inspectFile(path);
    if (!info.isValid()) {
        if (info.error.startsWith(QLatin1String("open file fail")))
            qDebug("open file fail %s \n", qUtf8Printable(path));
        else
            qDebug("check head fail \n");
        qDebug() << "image refused:" << info.error;
    }
    return info.isValid();
}

void UpdateClient::report(int code, uint pos)
{
    // Emitted in the upload thread, so a receiver living in another thread gets it through its
    // event queue. The pointer tells the receiver which of several uploads is meant.
    emit updateResultSignal(this, code, pos);
}

uint UpdateClient::percent() const
{
    if (m_imageSize <= 0)
        return 0;
    // Multiplying before dividing keeps the fraction: 2,500,000 of 10,000,000 bytes gives 25,
    // where dividing first would give 0. The 64-bit type holds the product for images whose size
    // times 100 exceeds 32 bits.
    return uint(qMin<qint64>(m_allReadSize, m_imageSize) * 100 / m_imageSize);
}

void UpdateClient::run()
{
    // The counters belong to one run; without the reset a second run would start with the
    // percentage of the first.
    m_imageSize = 0;
    m_allReadSize = 0;
    upload();
    m_client->close();
    m_working = false;
    qDebug("thread exit \n");
}

void UpdateClient::upload()
{
    TcpClient &client = *m_client;
    if (!client.create(m_host, m_port) || !client.connectWithTimeout(kConnectTimeoutMs)) {
        qDebug() << "connect " << m_host << "fail ";
        report(Fw::ConnectFailed, 0);
        return;
    }
    sockaddr_in local{};
    socklen_t len = sizeof local;
    // The local address serves the log here, so a failure costs that line and the upload goes on.
    if (::getsockname(client.descriptor(), reinterpret_cast<sockaddr *>(&local), &len) == 0) {
        char text[INET_ADDRSTRLEN] = {0};
        ::inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
        m_localAddress = QString::fromLatin1(text);
        qDebug() << "upgrade" << m_host << "from" << m_localAddress;
    }
    // Keep-alive notices a vanished device within seconds.
    client.setKeepAlive(true);
    TransferIo::prepare(client);
    const auto stop = [this] { return stopRequested(); };

    const QByteArray query = Fw::buildVersionQuery();
    // sendAll returns -1 for a stop and for a failure alike, so the flag is asked again to keep a
    // stopped upload silent.
    if (TransferIo::sendAll(client, query.constData(), query.size(), kVersionReplyMs, stop) != query.size()) {
        if (!stopRequested())
            report(Fw::VersionQueryFailed, 0);
        return;
    }
    char reply[Fw::kReplySize] = {0};
    const TransferIo::Recv r = TransferIo::recvExactly(client, reply, Fw::kReplySize, kVersionReplyMs, stop);
    if (r == TransferIo::Recv::Stopped)
        return;
    // The buffer was zeroed, so this read is defined even after a short reply; the outcome is
    // still tested before the version is used.
    const quint32 version = Fw::readLe32(reply + Fw::kVersionOffset);
    if (r != TransferIo::Recv::Complete || version < Fw::kProtocolV1) {
        report(Fw::VersionQueryFailed, 0);
        return;
    }
    qDebug("version ------------->%#x \n", version);
    if (version == Fw::kProtocolV1) {
        sendImage(1);
    } else if (version == Fw::kProtocolV2) {
        sendImage(2);
    } else {
        // Told, so the operator does not wait on a row that never moves.
        report(Fw::UnknownVersion, 0);
    }
}

void UpdateClient::sendImage(int format)
{
    TcpClient &client = *m_client;
    const auto stop = [this] { return stopRequested(); };
    // Read once, so a new limit set during the upload does not change the waits of this image
    // halfway.
    const int replyLimit = m_replyLimitMs;

    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qDebug("open file fail %s \n", qUtf8Printable(m_path));
        report(Fw::ImageError, 0);
        return;
    }
    // The whole layout is checked before anything of the image is sent, so a
    // damaged file never leaves a device with half an image.
    const FirmwareImageInfo info = FirmwareImage::inspect(&file, format);
    if (!info.isValid()) {
        qDebug("check head fail \n");
        qDebug() << "image refused:" << info.error;
        report(Fw::ImageError, 0);
        return;
    }
    // Progress is measured against the checked layout and not the file size, since surplus bytes
    // at the end are never sent and would keep the percentage below 100.
    m_imageSize = info.imageSize;
    if (info.fileSize > info.imageSize)
        qDebug() << info.fileSize - info.imageSize << "bytes after the last module of" << m_path << "are not sent";
    const int headSize = Fw::imageHeadSize(format);
    if (format == 2) {
        qDebug("hardversion:\n%s \n", qUtf8Printable(FirmwareImage::versionText(info.head, FirmwareImage::kHardVersionOffset)));
        qDebug("deviceversion:\n%s \n", qUtf8Printable(FirmwareImage::versionText(info.head, FirmwareImage::kDeviceVersionOffset)));
        qDebug("softversion:\n%s \n", qUtf8Printable(FirmwareImage::versionText(info.head, FirmwareImage::kSoftVersionOffset)));
    }
    // The head is already in info.head and travels in the start message where the format needs it,
    // so reading goes on at the first module head. It still counts as read for the percentage.
    if (!file.seek(headSize)) {
        report(Fw::ImageError, 0);
        return;
    }
    m_allReadSize = headSize;

    const QByteArray start = format == 1 ? Fw::buildStartV1(info.moduleNum) : Fw::buildStartV2(info.head);
    if (TransferIo::sendAll(client, start.constData(), start.size(), replyLimit, stop) != start.size()) {
        if (!stopRequested())
            report(Fw::StartSendFailed, 0);
        return;
    }
    char reply[Fw::kReplySize] = {0};
    const int startLimit = format == 1 ? kStartReplyV1Ms : replyLimit;
    const TransferIo::Recv sr = TransferIo::recvExactly(client, reply, Fw::kReplySize, startLimit, stop);
    if (sr == TransferIo::Recv::Stopped)
        return;
    if (sr != TransferIo::Recv::Complete) {
        // A silent device has its own code only with format 2; with format 1 silence counts as a
        // failed start reply, like a closed connection.
        report(sr == TransferIo::Recv::Timeout && format == 2 ? Fw::ReplyTimeout : Fw::StartReplyFailed, 0);
        return;
    }
    const quint32 startResult = Fw::readLe32(reply + Fw::kResultOffset);
    if (startResult != 0) {
        // A non-zero result is the device's own code and is passed on unchanged, so receivers must
        // expect numbers beyond the named ones.
        report(int(startResult), 0);
        return;
    }

    const int moduleHeadSize = Fw::moduleHeadSize(format);
    const int packetSize = Fw::packetSize(format);
    const int dataOffset = Fw::packetDataOffset(format);
    std::vector<char> moduleHead(static_cast<size_t>(moduleHeadSize));
    // One buffer serves all packets, so whatever a segment does not overwrite is left over from
    // the one before.
    std::vector<char> packet(size_t(packetSize), 0);
    uint lastProgress = 0;
    bool lastReported = false;

    for (quint32 m = 0; m < info.moduleNum; ++m) {
        if (file.read(moduleHead.data(), moduleHeadSize) != moduleHeadSize) {
            report(Fw::ImageError, percent());
            return;
        }
        m_allReadSize += moduleHeadSize;
        // The size comes from the module head just read and decides how many segments follow; a
        // module with no data skips the inner loop.
        const quint32 dataSize = Fw::readLe32(moduleHead.data() + Fw::kModuleDataSizeOffset);
        const quint32 moduleInfo = format == 2 ? Fw::readLe32(moduleHead.data() + Fw::kModuleInfoOffset) : 0;
        const quint32 nSegment = Fw::segmentCount(dataSize);
        const quint32 lastLen = Fw::lastSegmentLength(dataSize);
        if (format == 1)
            qDebug("nSegment:%d\n", int(nSegment));
        else
            qDebug("nSegment:%d, i:%d, firmHead.moduleNum:%d \n", int(nSegment), int(m), int(info.moduleNum));

        for (quint32 j = 0; j < nSegment; ++j) {
            const bool last = j + 1 == nSegment;
            // With 10240-byte segments, a module of 25000 bytes goes out as 10240, 10240 and 4520
            // bytes. The rest of the last data area is zeroed, so no bytes of the previous segment
            // are sent with it.
            const int want = last ? int(lastLen) : Fw::kSegmentDataSize;
            char *data = packet.data() + dataOffset;
            if (want < Fw::kSegmentDataSize)
                std::memset(data + want, 0, size_t(Fw::kSegmentDataSize - want));
            // A file that shrank or failed under us: the device must not get a
            // short segment as if it were the image.
            if (file.read(data, want) != want) {
                report(Fw::ImageError, percent());
                return;
            }
            m_allReadSize += want;

            Fw::SegmentFields fields;
            fields.format = format;
            // The index is kept to one byte, so module 256 carries 0 again.
            fields.moduleIndex = quint8(m & 0xFF);
            fields.moduleHead = moduleHead.data();
            fields.dataSize = dataSize;
            fields.moduleInfo = moduleInfo;
            fields.nSegment = nSegment;
            fields.segmentIndex = j;
            fields.segmentLen = quint32(want);
            fields.last = last;
            Fw::fillSegmentPacket(packet.data(), fields);

            // The last segment a device receives: only empty modules follow.
            const bool wholeImage = m_allReadSize == info.lastDataEnd;
            // Format 2 waits for room first, which lets a stalled device be told from a lost
            // connection. Format 1 goes straight to sendAll, whose -1 covers both.
            if (format == 2) {
                const TransferIo::Wait w = TransferIo::waitWritable(client, replyLimit, stop);
                if (w == TransferIo::Wait::Stopped)
                    return;
                if (w != TransferIo::Wait::Ready) {
                    if (w == TransferIo::Wait::Timeout)
                        report(Fw::ReplyTimeout, percent());
                    else if (wholeImage)
                        report(Fw::Ok, kComplete);
                    else
                        report(Fw::ConnectionLost, percent());
                    return;
                }
            }
            if (TransferIo::sendAll(client, packet.data(), packetSize, replyLimit, stop) != packetSize) {
                // A failed send is never progress.
                if (!stopRequested())
                    report(Fw::ConnectionLost, percent());
                return;
            }

            // Stop-and-wait: the acknowledgement of this packet before the next.
            std::memset(reply, 0, sizeof reply);
            // Starts as Timeout because a reply limit of 0 skips the loop below, and that must not
            // pass for a received reply.
            TransferIo::Recv ar = TransferIo::Recv::Timeout;
            int have = 0;
            int silentMs = 0;
            // The silence is spent in steps of 5 seconds so that each can be logged: a limit of
            // 12000 ms runs as 5000, 5000 and 2000. Bytes of a partial reply are kept from step to
            // step, and the next step asks only for the remainder.
            while (silentMs < replyLimit) {
                const int step = qMin(kSilenceLogMs, replyLimit - silentMs);
                int got = 0;
                ar = TransferIo::recvExactly(client, reply + have, Fw::kReplySize - have, step, stop, &got);
                have += got;
                if (ar != TransferIo::Recv::Timeout)
                    break;
                silentMs += step;
                qDebug("wair for [%s] read time out \n", qUtf8Printable(m_host));
            }
            if (ar == TransferIo::Recv::Stopped)
                return;
            if (ar == TransferIo::Recv::Timeout) {
                report(Fw::ReplyTimeout, percent());
                return;
            }
            // Stays 0 when the connection ended after the whole image, so the check below lets
            // that case through as success.
            quint32 result = 0;
            if (ar == TransferIo::Recv::Complete) {
                result = Fw::readLe32(reply + Fw::kResultOffset);
            } else if (!wholeImage) {
                // Closed or reset before the whole image was there.
                report(Fw::ConnectFailed, percent());
                return;
            }
            // Once the whole image is there the device restarts: a close instead
            // of the last acknowledgement is success.
            if (result != 0) {
                report(int(result), percent());
                return;
            }
            // Progress only when the percentage moves: a report per 10 kB
            // segment would flood the receiving thread's event queue, shared
            // by every upload running at once.
            const uint pos = wholeImage ? kComplete : percent();
            // In an image of 10,240,000 bytes the percentage moves about once in ten segments. The
            // final 100 is set and not computed, because heads of empty modules may still be
            // unread at that point.
            if (pos != lastProgress || wholeImage) {
                lastProgress = pos;
                lastReported = wholeImage;
                report(Fw::Ok, pos);
            }
        }
    }
    // Every module is there. An image whose modules are all empty sent no
    // segment, so its completion is told here.
    if (!lastReported)
        report(Fw::Ok, kComplete);
}
