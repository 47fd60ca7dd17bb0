#include "video/streamclient.h"

#include <algorithm>
#include <chrono>

#include <QDebug>

#include "app/reconnectbackoff.h"
#include "app/urlredaction.h"
#include "video/videosink.h"

namespace {

qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

StreamClient::StreamClient(const QString &url, const StreamClientSettings &settings, QObject *parent)
    : QThread(parent), m_url(url), m_fromMemory(false), m_settings(settings)
{
}

StreamClient::StreamClient(const QByteArray &memoryInput, const StreamClientSettings &settings, QObject *parent)
    : QThread(parent), m_memoryInput(memoryInput), m_fromMemory(true), m_settings(settings)
{
}

StreamClient::~StreamClient()
{
    requestStop();
    wait();
}

void StreamClient::requestStop()
{
    m_stop = true;
    {
        // Taken so that a pause cannot miss the wake-up between its test and its wait.
        std::lock_guard<std::mutex> lock(m_mutex);
    }
    m_wake.notify_all();
    m_takenWake.notify_all();
}

VideoFrame StreamClient::takeFrame(QImage *image, QVector<QImage> *scaled)
{
    VideoFrame frame;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        frame = std::move(m_pending);
        m_pending = VideoFrame();
        if (image && !m_pendingImage.isNull())
            *image = m_pendingImage;
        m_pendingImage = QImage();
        if (scaled)
            *scaled = m_pendingScaled;
        m_pendingScaled.clear();
    }
    if (frame.isValid())
        m_takenWake.notify_one();
    return frame;
}

void StreamClient::setImageSizes(const QVector<QSize> &sizes)
{
    std::lock_guard<std::mutex> lock(m_scaleMutex);
    m_imageSizes = sizes;
}

int StreamClient::interruptCallback(void *opaque)
{
    auto *self = static_cast<StreamClient *>(opaque);
    if (self->m_stop.load())
        return 1;
    const qint64 deadline = self->m_deadline.load();
    return deadline != 0 && monotonicMs() > deadline ? 1 : 0;
}

void StreamClient::setDeadline(int ms)
{
    m_deadline = m_fromMemory || ms <= 0 ? 0 : monotonicMs() + ms;
}

QString StreamClient::logName() const
{
    return m_fromMemory ? QStringLiteral("(memory input)") : redactUrlCredentials(m_url);
}

void StreamClient::setPaused(bool paused)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = paused;
    }
    m_wake.notify_all();
}

bool StreamClient::waitWhilePaused()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_paused.load() || m_stop.load(); });
    return !m_stop.load();
}

bool StreamClient::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
    return !m_stop.load();
}

void StreamClient::publish(const VideoFrame &frame)
{
    // Nothing but decoding on this thread: every picture handed on is
    // converted on the scaling thread.
    ++m_decoded;
    {
        // Once the scaler is that far behind, the oldest picture goes: the newest counts.
        std::lock_guard<std::mutex> lock(m_scaleMutex);
        if (m_toScale.size() >= size_t(kMaxScaleBacklog))
            m_toScale.pop_front();
        m_toScale.push_back(frame);
    }
    m_scaleWake.notify_one();
}

void StreamClient::scaleLoop()
{
    for (;;) {
        VideoFrame frame;
        QVector<QSize> sizes;
        {
            std::unique_lock<std::mutex> lock(m_scaleMutex);
            m_scaleWake.wait(lock, [this] { return !m_toScale.empty() || m_scalingStopped; });
            // The last pictures still go out.
            if (m_toScale.empty())
                return;
            frame = std::move(m_toScale.front());
            m_toScale.pop_front();
            sizes = m_imageSizes;
        }
        // Scalers of sizes no longer asked for go.
        m_scalers.erase(std::remove_if(m_scalers.begin(), m_scalers.end(),
                                       [&sizes](const auto &entry) { return !sizes.contains(entry.first); }),
                        m_scalers.end());
        // The full-size picture, now and then; converted here rather than on
        // the GUI thread, which may serve many streams.
        QImage image;
        if (!m_imageTimer.isValid() || m_imageTimer.elapsed() >= m_settings.imageIntervalMs) {
            if (m_imageConverter.convert(frame, QSize(frame.width, frame.height), &image))
                m_imageTimer.start();
        }
        QVector<QImage> scaled;
        for (const QSize &size : qAsConst(sizes)) {
            auto it = std::find_if(m_scalers.begin(), m_scalers.end(),
                                   [&size](const auto &entry) { return entry.first == size; });
            if (it == m_scalers.end())
                it = m_scalers.insert(m_scalers.end(), {size, std::make_unique<YuvImageConverter>()});
            // A new image each time: the one before may still be painted.
            QImage image;
            if (it->second->convert(frame, size, &image))
                scaled.append(image);
        }
        deliver(frame, image, scaled);
    }
}

void StreamClient::deliver(const VideoFrame &frame, const QImage &image, const QVector<QImage> &scaled)
{
    bool wasEmpty = false;
    {
        // A GUI thread kept from running for a moment finds the picture it
        // did not take yet followed by the next, instead of replaced by it;
        // the pictures decoded meanwhile wait in the scaler's queue. One
        // that stays busy longer gets only the newest.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_takenWake.wait_for(lock, std::chrono::milliseconds(kHandOnWaitMs),
                             [this] { return !m_pending.isValid() || m_stop.load(); });
        wasEmpty = !m_pending.isValid();
        m_pending = frame;
        // A full-size picture not taken yet stays until a newer one comes.
        if (!image.isNull())
            m_pendingImage = image;
        m_pendingScaled = scaled;
    }
    if (wasEmpty)
        emit signalFrameReady();
}

void StreamClient::stopScaling()
{
    {
        std::lock_guard<std::mutex> lock(m_scaleMutex);
        m_scalingStopped = true;
    }
    m_scaleWake.notify_all();
    if (m_scaler.joinable())
        m_scaler.join();
}

void StreamClient::run()
{
    {
        std::lock_guard<std::mutex> lock(m_scaleMutex);
        m_scalingStopped = false;
    }
    m_scaler = std::thread([this] { scaleLoop(); });
    // A dead stream is tried again less and less often: an address that
    // answers garbage costs a whole open each time. Only the first failure
    // of a run of failures is logged.
    bool failureLogged = false;
    ReconnectBackoff backoff(m_settings.retryIntervalMs,
                             std::max(m_settings.retryIntervalMs, m_settings.maxRetryIntervalMs));
    while (!m_stop.load()) {
        emit signalStateChanged(StreamOpening);
        StreamDecoder decoder;
        decoder.setInterrupt(&StreamClient::interruptCallback, this);
        decoder.setMaxPictureSize(m_settings.maxPictureWidth, m_settings.maxPictureHeight);
        decoder.setDecoderThreads(1);
        setDeadline(m_settings.openTimeoutMs);
        QString error;
        const bool opened = m_fromMemory ? decoder.openMemory(m_memoryInput, &error) : decoder.openUrl(m_url, &error);
        if (m_stop.load())
            break;
        if (!opened) {
            if (!failureLogged)
                qWarning().noquote() << "stream" << logName() << "cannot be opened:" << error;
            failureLogged = true;
            emit signalStateChanged(StreamOffline);
            if (m_fromMemory || !pause(backoff.nextDelayMs()))
                break;
            continue;
        }
        qInfo().noquote() << "stream" << logName() << "opened";
        failureLogged = false;
        emit signalStateChanged(StreamPlaying);
        if (playOnce(decoder))
            backoff.reset();
        // Closing may still talk to the server (an RTSP TEARDOWN); never for long.
        setDeadline(m_settings.openTimeoutMs);
        decoder.close();
        if (m_stop.load())
            break;
        if (m_fromMemory) {
            // The last picture out first.
            stopScaling();
            emit signalInputEnded();
            break;
        }
        emit signalStateChanged(StreamOffline);
        if (!pause(backoff.nextDelayMs()))
            break;
    }
    m_deadline = 0;
    stopScaling();
}

bool StreamClient::playOnce(StreamDecoder &decoder)
{
    bool pictures = false;
    qint64 lastPicture = monotonicMs();
    int idleReads = 0;
    while (!m_stop.load()) {
        // No deadline runs while paused, so a pause does not count as a lost stream.
        if (m_paused.load()) {
            if (!waitWhilePaused())
                return pictures;
            lastPicture = monotonicMs();
        }
        setDeadline(m_settings.readTimeoutMs);
        VideoFrame frame;
        QString error;
        switch (decoder.read(&frame, &error)) {
        case StreamDecoder::Result::Frame:
            publish(frame);
            pictures = true;
            lastPicture = monotonicMs();
            idleReads = 0;
            break;
        case StreamDecoder::Result::Again:
            if (!m_fromMemory && monotonicMs() - lastPicture > m_settings.pictureTimeoutMs) {
                qWarning().noquote() << "stream" << logName() << "lost: no picture for"
                                     << m_settings.pictureTimeoutMs << "ms";
                return pictures;
            }
            // A demuxer that keeps answering "again" without waiting must
            // not spin.
            if (++idleReads % 256 == 0 && !m_fromMemory && !pause(10))
                return pictures;
            break;
        case StreamDecoder::Result::End:
            if (!m_fromMemory)
                qWarning().noquote() << "stream" << logName() << "ended";
            return pictures;
        case StreamDecoder::Result::Error:
            if (!m_stop.load())
                qWarning().noquote() << "stream" << logName() << "lost:" << error;
            return pictures;
        }
    }
    return pictures;
}
