/*
 * Runs one database exchange with a node per doWork() call: it connects, sends a request, reads
 * the answer, then sends a snapshot of the local database or receives the node's and installs it.
 * The steps return result codes, in which kDone from an answer means go on, and doWork() reports
 * the last one by signal. stop() and cancel() clear m_running, which the sliced waits look at, so
 * a waiting exchange ends soon. Exchange numbers are expected to grow, since those up to the last
 * ended one count as over.
 */
#include "sync/syncfilework.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "app/filehelpers.h"
#include "db/databaseinstaller.h"
#include "sync/syncfilecodec.h"

namespace {

const int kSliceMs = 100;
// A progress line per this many bytes received, not per piece.
const qint64 kProgressStep = 1048576;
// Written parts of a received file go to the disk while the rest arrives,
// so the sync before the install waits for little.
const qint64 kWriteBackStep = 8 * 1048576;

// The steady clock does not jump when the system time is set, so the deadlines built on it keep
// their length.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Workers of several nodes share the file a fetch is received in: one
// fetch at a time writes and installs it.
QMutex &incomingFileMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

SyncFileWork::SyncFileWork(const QString &dbPath, const QString &tempDbPath)
    : m_dbPath(dbPath), m_tempDbPath(tempDbPath), m_clock(steadyMs)
{
}

void SyncFileWork::setClock(Clock clock)
{
    // An empty clock brings the steady one back, so m_clock can always be called.
    m_clock = clock ? std::move(clock) : Clock(steadyMs);
}

void SyncFileWork::setFetchLimits(int baseMs, qint64 minBytesPerSecond, int windowMs)
{
    // The rate is kept at 1 or more because RecvDBFile() divides by it, and a window lasts at
    // least 1 ms.
    m_fetchBaseMs = qMax(0, baseMs);
    m_minFetchBytesPerSecond = qMax<qint64>(1, minBytesPerSecond);
    m_fetchWindowMs = qMax(1, windowMs);
}

void SyncFileWork::cancel(quint64 exchange)
{
    std::lock_guard<std::mutex> lock(m_cancelMutex);
    // Number 0 names no exchange, and one that has ended cannot be cancelled. With 5 as the last
    // ended, a cancel of 5 is dropped, while one of 7 is remembered until doWork() gets to 7.
    if (exchange == 0 || exchange <= m_lastEnded)
        return;
    m_cancelled.insert(exchange);
    // Only the exchange now running is interrupted; cancelling a later one must not stop it.
    if (m_exchange == exchange)
        m_running = false;
}

bool SyncFileWork::cancelled(quint64 exchange) const
{
    std::lock_guard<std::mutex> lock(m_cancelMutex);
    return m_cancelled.count(exchange) > 0;
}

void SyncFileWork::setAddress(const QString &ip)
{
    m_ip = ip;
}

void SyncFileWork::stop()
{
    // m_stopped is kept beside m_running because doWork() raises m_running again at its start; a
    // stop that came earlier would be lost otherwise.
    m_stopped = true;
    m_running = false;
}

void SyncFileWork::doWork(int mode, quint64 exchange, quint32 localDbVersion)
{
    // An unknown mode returns without a signal. Every other call emits exactly one, for sending or
    // for receiving, even when it was stopped before it connected.
    if (mode != kModeSend && mode != kModeFetch && mode != kModeFetchIfNewer)
        return;
    int result = kFailedBeforeTransfer;
    // Set first, then checked: a stop() or cancel() between the two clears it again.
    m_exchange = exchange;
    m_running = true;
    if (m_stopped || cancelled(exchange))
        m_running = false;
    if (m_running) {
        if (m_client.create(m_ip, kFilePort)) {
            // Before the connect: the buffer size takes effect with it.
            m_client.setRecvBufSize(kReceiveBufferSize);
            if (m_client.connectWithTimeout(kConnectTimeoutMs))
                result = mode == kModeSend ? sendExchange() : fetchExchange(mode == kModeFetchIfNewer, localDbVersion);
        }
        m_client.close();
        m_running = false;
    }
    // Cancelled before a file was in place: the one who asked learns so.
    if (result != kDone && cancelled(exchange)) {
        qInfo("database exchange %llu with %s cancelled", exchange, qPrintable(m_ip));
        result = kCancelled;
    }
    {
        // The exchange is marked as ended before its signal goes out, so a cancel that comes in
        // answer to the signal is ignored. Numbers up to the last ended are forgotten: with 5
        // ended, a remembered 4 goes and a 6 stays.
        std::lock_guard<std::mutex> lock(m_cancelMutex);
        m_exchange = 0;
        m_lastEnded = std::max(m_lastEnded, exchange);
        m_cancelled.erase(m_cancelled.begin(), m_cancelled.upper_bound(m_lastEnded));
    }
    if (mode == kModeSend)
        emit signalSendWorkState(result, exchange);
    else
        emit signalRecvWorkState(result, exchange);
}

int SyncFileWork::sendExchange()
{
    // Failures up to the node's answer count as before the transfer; once it has accepted, any
    // failure is kTransferFailed.
    if (!waitWritable(kAnswerWaitMs) || !sendWhole(SyncFileCodec::requestHeader(SyncFileCodec::kSendDatabase)))
        return kFailedBeforeTransfer;
    const int answer = readAnswer();
    if (answer != kDone)
        return answer;
    return SendDBFile() ? kDone : kTransferFailed;
}

int SyncFileWork::fetchExchange(bool onlyIfNewer, quint32 localDbVersion)
{
    if (onlyIfNewer) {
        if (!waitWritable(kAnswerWaitMs) || !queryDbVersion())
            return kFailedBeforeTransfer;
        // kDone means here that the node's version is newer, so the fetch goes on over the same
        // connection. Any other code ends the exchange without asking for the file.
        const int version = readVersionAnswer(localDbVersion);
        if (version != kDone)
            return version;
    }
    if (!waitWritable(kAnswerWaitMs) || !requestDBFile())
        return kFailedBeforeTransfer;
    const int answer = readAnswer();
    if (answer != kDone)
        return answer;
    return RecvDBFile() ? kDone : kTransferFailed;
}

int SyncFileWork::readAnswer()
{
    QByteArray header(SyncFileCodec::kHeaderSize, '\0');
    const int got = receiveWhole(header.data(), header.size(), kAnswerWaitMs, m_clock() + kAnswerDeadlineMs);
    // Cut to what arrived, so that a short answer is found malformed instead of being read with
    // zeros in place of the rest, which would look like an acceptance.
    header.truncate(got);
    switch (SyncFileCodec::parseAnswer(header)) {
    case SyncFileCodec::Answer::Accepted:
        return kDone;
    case SyncFileCodec::Answer::Refused:
        return kRefused;
    case SyncFileCodec::Answer::Malformed:
        break;
    }
    return kFailedBeforeTransfer;
}

int SyncFileWork::readVersionAnswer(quint32 localDbVersion)
{
    // One deadline covers header and payload together, so a slow header leaves less time for the
    // payload.
    const qint64 until = m_clock() + kAnswerDeadlineMs;
    QByteArray header(SyncFileCodec::kHeaderSize, '\0');
    const int got = receiveWhole(header.data(), header.size(), kAnswerWaitMs, until);
    if (got != header.size())
        return kFailedBeforeTransfer;
    const uint32_t length = SyncFileCodec::versionPayloadLength(header);
    // An answer longer than the 1 KiB that holds it cannot be a version.
    if (length == 0 || length > SyncFileCodec::kMaxVersionPayload)
        return kRefused;
    QByteArray payload(int(length), '\0');
    if (receiveWhole(payload.data(), payload.size(), kDataWaitMs, until) != payload.size())
        return kRefused;
    switch (SyncFileCodec::compareDbVersion(payload, localDbVersion)) {
    case SyncFileCodec::Newer:
        return kDone;
    case SyncFileCodec::NotNewer:
        return kNotNewer;
    // An answer that arrived whole but is not a usable version counts as a failure, not as an
    // older version.
    default:
        return kFailedBeforeTransfer;
    }
}

bool SyncFileWork::requestDBFile()
{
    return sendWhole(SyncFileCodec::requestHeader(SyncFileCodec::kRequestDatabase));
}

bool SyncFileWork::queryDbVersion()
{
    return sendWhole(SyncFileCodec::versionQuery());
}

bool SyncFileWork::SendDBFile()
{
    // A copy that no write of this process can change while it goes out.
    QString copyPath;
    {
        QTemporaryFile name(QDir::tempPath() + QStringLiteral("/trivane-db-XXXXXX.db"));
        // The temporary file only reserves a unique name. It must outlive this block for the
        // snapshot to be written to it, so it is removed by hand on the ways out below.
        name.setAutoRemove(false);
        if (name.open())
            copyPath = name.fileName();
    }
    QString why;
    if (copyPath.isEmpty() || !DatabaseInstaller::snapshot(m_dbPath, copyPath, &why)) {
        qWarning().noquote() << "文件打开失败" << m_dbPath << why;
        removeFile(copyPath);
        return false;
    }
    QFile file(copyPath);
    bool ok = file.open(QIODevice::ReadOnly);
    if (!ok)
        qWarning().noquote() << "文件打开失败" << copyPath;
    const qint64 size = ok ? file.size() : 0;
    // The file header holds the size plus 68 in 32 bits. This bound, 4294967295 - 88 = 4294967207
    // bytes, keeps that sum from wrapping.
    if (ok && size > qint64(UINT32_MAX - SyncFileCodec::kFileHeaderSize)) {
        qWarning("SendDBFile: the database is too large to send (%lld bytes)", size);
        ok = false;
    }
    if (ok) {
        const QByteArray header = SyncFileCodec::fileHeader(QFileInfo(m_dbPath).fileName().toUtf8(), uint32_t(size));
        ok = waitWritable(kSendWaitMs) && sendWhole(header);
    }
    QByteArray block(kSendBlock, Qt::Uninitialized);
    qint64 sent = 0;
    while (ok && sent < size) {
        const qint64 n = file.read(block.data(), std::min<qint64>(kSendBlock, size - sent));
        // An early end of the file is a failure too: the header has already promised `size` bytes
        // to the node.
        if (n <= 0) {
            qWarning().noquote() << "SendDBFile: read failed" << file.errorString();
            ok = false;
            break;
        }
        ok = sendWhole(block.constData(), int(n));
        sent += n;
    }
    file.close();
    removeFile(copyPath);
    return ok;
}

bool SyncFileWork::RecvDBFile()
{
    QByteArray header(SyncFileCodec::kFileHeaderSize, '\0');
    header.truncate(receiveWhole(header.data(), header.size(), kAnswerWaitMs, m_clock() + kAnswerDeadlineMs));
    uint32_t size = 0;
    if (!SyncFileCodec::parseFileHeader(header, &size))
        return false;

    // Held until the method returns, so no other fetch can truncate or replace the shared file
    // between the transfer and the install.
    QMutexLocker lock(&incomingFileMutex());
    // A file that cannot fit is refused before a byte of it is written: a
    // disk filled by a half transfer would fail the database itself.
    const QStorageInfo storage(QFileInfo(m_tempDbPath).absolutePath());
    // A negative count means the free space is unknown; the transfer is then tried without this
    // check.
    if (storage.isValid() && storage.bytesAvailable() >= 0 && qint64(size) > storage.bytesAvailable()) {
        qWarning("RecvDBFile: %u bytes announced, %lld free: refused", size, storage.bytesAvailable());
        removeFile(m_tempDbPath);
        return false;
    }
    QFile file(m_tempDbPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "文件打开失败" << m_tempDbPath << file.errorString();
        return false;
    }
    // Whatever ends the transfer short, nothing of it stays behind.
    const auto discard = [this, &file]() {
        if (file.isOpen())
            file.close();
        removeFile(m_tempDbPath);
        return false;
    };
    QByteArray buffer(kReceivePiece, Qt::Uninitialized);
    qint64 received = 0;
    qint64 nextProgress = kProgressStep;
    qint64 writtenBack = 0;
    bool written = true;
    // Judged by what arrives, not by what was announced: a node that
    // trickles is cut at the end of a window without enough, and none is
    // given more than the whole file at the least rate.
    const qint64 start = m_clock();
    // The time for the whole file at the least rate, plus a fixed allowance. With a base of 10000
    // ms and 1000 bytes per second, a file of 50000 bytes gets 10000 + 50000 = 60000 ms.
    const qint64 deadline = start + m_fetchBaseMs + qint64(size) * 1000 / m_minFetchBytesPerSecond;
    // The least a window must bring: at 1000 bytes per second and a window of 5000 ms, 5000 bytes.
    const qint64 windowBytes = m_minFetchBytesPerSecond * m_fetchWindowMs / 1000;
    qint64 windowEnd = start + m_fetchWindowMs;
    qint64 windowStartBytes = 0;
    while (received < qint64(size) && m_running) {
        const int want = int(std::min<qint64>(kReceivePiece, qint64(size) - received));
        // The wait is also bounded by the window's end, so a slow node cannot put off the rate
        // check by filling a large piece bit by bit. A piece can therefore come back short with
        // the connection still good.
        const int n = receiveWhole(buffer.data(), want, kDataWaitMs, std::min(deadline, windowEnd));
        if (n > 0 && file.write(buffer.constData(), n) != n) {
            written = false;
            break;
        }
        received += n;
        const qint64 now = m_clock();
        // A file that is complete is kept even if its last piece came after the deadline.
        if (received < qint64(size) && now >= deadline) {
            qWarning("RecvDBFile: %lld of %u bytes within %lld ms: given up", received, size, now - start);
            break;
        }
        if (now >= windowEnd) {
            if (received < qint64(size) && received - windowStartBytes < windowBytes) {
                qWarning("RecvDBFile: %lld bytes in %d ms, fewer than %lld: given up (%lld of %u)",
                         received - windowStartBytes, m_fetchWindowMs, windowBytes, received, size);
                break;
            }
            windowStartBytes = received;
            windowEnd = now + m_fetchWindowMs;
            // A short piece at the end of a window that brought enough is no reason to stop. If
            // the node has really gone, the next round receives nothing and ends the loop below.
            if (n < want)
                continue;
        }
        // The flush comes first because the file handle knows nothing of bytes still in QFile's
        // own buffer. If it fails, writtenBack stays, and the same range is tried again with the
        // next piece.
        if (received - writtenBack >= kWriteBackStep && file.flush()) {
            startWriteBack(file.handle(), writtenBack, received - writtenBack);
            writtenBack = received;
        }
        if (received >= nextProgress || received == qint64(size) || n < want) {
            qDebug("RecvDBFile %lld %u %lld", qint64(size) - received, size, received);
            nextProgress = received + kProgressStep;
        }
        // Away from a window's end, a short piece means that the node fell silent or closed, or
        // that the exchange was stopped.
        if (n < want)
            break;
    }
    m_running = false;
    // flush() stands first so that it runs even after a failed write; its own failure, such as a
    // full disk, then counts as well.
    written = file.flush() && written;
    file.close();
    if (!written) {
        qWarning().noquote() << "RecvDBFile: the file could not be written" << m_tempDbPath;
        return discard();
    }
    // The size on disk is compared too, so the install gets only a file of exactly the announced
    // length.
    if (received != qint64(size) || QFileInfo(m_tempDbPath).size() != qint64(size))
        return discard();
    // Cancelled while it was arriving: the old file stays, as the one who
    // asked was told.
    if (cancelled(m_exchange))
        return discard();
    QString why;
    // A cancel that comes after the check above no longer stops the install, and doWork() then
    // reports kDone rather than kCancelled.
    if (!DatabaseInstaller::install(m_tempDbPath, m_dbPath, &why)) {
        qWarning().noquote() << "RecvDBFile: the received database is not installed:" << why;
        return discard();
    }
    return true;
}

bool SyncFileWork::waitReadable(int timeoutMs)
{
    // Time is counted in slices, not by the clock: 250 ms becomes waits of 100, 100 and 50, each
    // begun only while the exchange runs and the connection is up.
    for (int waited = 0; waited < timeoutMs && m_running && m_client.isConnected(); waited += kSliceMs) {
        if (m_client.waitReadable(std::min(kSliceMs, timeoutMs - waited)))
            return true;
    }
    return false;
}

bool SyncFileWork::waitWritable(int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs && m_running && m_client.isConnected(); waited += kSliceMs) {
        if (m_client.waitWritable(std::min(kSliceMs, timeoutMs - waited)))
            return true;
    }
    return false;
}

bool SyncFileWork::sendWhole(const char *data, int length)
{
    int sent = 0;
    while (sent < length) {
        const int n = m_client.sendNow(data + sent, length - sent);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The time-out applies to each stall and not to the whole message, so a long block may
        // take longer as long as the node keeps reading.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitWritable(kSendWaitMs))
            continue;
        return false;
    }
    return true;
}

// Returns how many bytes came, which is fewer than `count` after a silence of idleMs, at the
// deadline, on a stop, or when the connection ends or fails. Callers compare the two to tell a
// whole message from a part. A negative untilMs means no deadline.
int SyncFileWork::receiveWhole(char *buffer, int count, int idleMs, qint64 untilMs)
{
    int got = 0;
    while (got < count) {
        // The deadline is looked at between waits, while idleMs starts anew after each piece;
        // without it a node sending one byte at a time could hold the exchange very long.
        if (untilMs >= 0 && m_clock() >= untilMs)
            break;
        if (!waitReadable(idleMs))
            break;
        const int n = m_client.recv(buffer + got, count - got);
        if (n > 0) {
            got += n;
            continue;
        }
        // Readiness can be reported with nothing left to read, so these errors go back to waiting;
        // a result of 0 means that the node closed.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        break;
    }
    return got;
}
