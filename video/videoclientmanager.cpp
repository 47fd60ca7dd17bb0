/*
 * Shares one client thread per stream among all receivers that want it. The first subscribe
 * creates the entry and its client, the last receiver to leave removes both, and in between the
 * client's signals are passed on to the receivers. Each client is known by a serial number whose
 * key is forgotten as soon as it is told to stop; a thread still running then waits in m_stopping
 * until it ends. The containers have no lock, so the calls belong on the manager's thread.
 */
#include "video/videoclientmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QUrl>

#include "app/urlredaction.h"
#include "video/streamclient.h"
#include "video/streamurlpolicy.h"
#include "video/videosink.h"

namespace {
VideoClientManager *g_instance = nullptr;
}

VideoClientManager *VideoClientManager::getInstance()
{
    if (!g_instance)
        g_instance = new VideoClientManager;
    return g_instance;
}

VideoClientManager::VideoClientManager()
{
    // Client threads must not outlive the application object.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this]() { shutdown(); });
}

QString VideoClientManager::streamKey(const QString &id, int stream)
{
    // Stream 1 of id "ab" has the key "ab_1", so each stream of an id has its own entry.
    return id + QLatin1Char('_') + QString::number(stream);
}

void VideoClientManager::subscribe(VideoSink *sink, const QString &ip, const QString &id, int type,
                                   const QString &url, int stream, int viaServer)
{
    if (!sink)
        return;
    const QString key = streamKey(id, stream);
    auto it = m_streams.find(key);
    // Only the first subscriber's address is used; later ones with the same key join the existing
    // client whatever url they pass.
    if (it == m_streams.end()) {
        Stream entry;
        entry.host = ip.isEmpty() ? QUrl(url).host() : ip;
        QString why;
        const bool allowed = StreamUrlPolicy::isAllowed(url, &why);
        // A refused address still gets an entry, offline and without a client, so its receivers
        // are tracked and told the state like others.
        entry.state = allowed ? StreamOpening : StreamOffline;
        it = m_streams.insert(key, entry);
        qInfo().noquote() << "VideoClientManager: stream" << key << "type" << type << "via server" << viaServer
                          << redactUrlCredentials(url);
        if (allowed)
            startClient(key, *it, url);
        else
            qWarning().noquote() << "VideoClientManager: stream" << key << "refused:" << why;
    }
    // A receiver is listed once even if it subscribes twice, so a single unsubscribe removes it.
    if (!it->sinks.contains(sink)) {
        it->sinks.append(sink);
        updateImageSizes(*it);
    }
    sink->setStreamState(it->state);
    if (it->last.isValid())
        sink->showVideoFrame(it->last);
}

void VideoClientManager::unsubscribe(VideoSink *sink, const QString &ip, const QString &id, int type, int stream,
                                     int viaServer)
{
    Q_UNUSED(ip)
    Q_UNUSED(type)
    Q_UNUSED(viaServer)
    const QString key = streamKey(id, stream);
    auto it = m_streams.find(key);
    if (it == m_streams.end())
        return;
    it->sinks.removeAll(sink);
    if (!it->sinks.isEmpty()) {
        updateImageSizes(*it);
        return;
    }
    qInfo().noquote() << "VideoClientManager: stream" << key << "closed";
    stopClient(*it);
    m_streams.erase(it);
}

void VideoClientManager::startClient(const QString &key, Stream &stream, const QString &url)
{
    // Serials are not reused: when a stream is closed and opened again under the same key, late
    // signals of the old client cannot reach the new one.
    const quint64 serial = m_nextSerial++;
    auto *client = new StreamClient(url, m_settings);
    stream.client = client;
    stream.serial = serial;
    m_keyBySerial.insert(serial, key);
    // The lambdas name the client by serial: a signal still queued when the
    // client is gone finds nothing.
    connect(client, &StreamClient::signalFrameReady, this, [this, serial]() { slotFrameReady(serial); });
    connect(client, &StreamClient::signalStateChanged, this,
            [this, serial](int state) { slotStateChanged(serial, state); });
    connect(client, &QThread::finished, this, [this, serial]() {
        // Finds nothing when the thread ended by itself: the entry then still owns the client, and
        // stopClient deletes it later.
        if (StreamClient *stopped = m_stopping.take(serial))
            stopped->deleteLater();
    });
    client->start();
}

void VideoClientManager::stopClient(Stream &stream)
{
    StreamClient *client = stream.client;
    if (!client)
        return;
    stream.client = nullptr;
    stream.paused = false;
    m_keyBySerial.remove(stream.serial);
    client->requestStop();
    // A client that has already ended may have had its finished signal handled, so it is deleted
    // here. Otherwise the finished handler finds it in m_stopping.
    if (client->isFinished())
        client->deleteLater();
    else
        m_stopping.insert(stream.serial, client);
}

QString VideoClientManager::keyOfSerial(quint64 serial) const
{
    return m_keyBySerial.value(serial);
}

void VideoClientManager::setPause(bool pause)
{
    for (Stream &stream : m_streams) {
        if (!stream.client || stream.paused == pause)
            continue;
        stream.paused = pause;
        stream.client->setPaused(pause);
    }
}

int VideoClientManager::pausedCount() const
{
    int n = 0;
    for (const Stream &stream : m_streams)
        n += stream.client && stream.paused ? 1 : 0;
    return n;
}

void VideoClientManager::slotFrameReady(quint64 serial)
{
    const QString key = keyOfSerial(serial);
    auto it = m_streams.find(key);
    if (key.isEmpty() || it == m_streams.end() || !it->client)
        return;
    QImage image;
    QVector<QImage> scaled;
    // Taken even while paused: the client announces a picture only once it
    // was taken.
    const VideoFrame frame = it->client->takeFrame(&image, &scaled);
    // The picture taken during a pause is dropped, so receivers keep what they last showed.
    if (!frame.isValid() || it->paused)
        return;
    it->last = frame;
    // Copied because a receiver may unsubscribe during the loop and erase the entry, after which
    // the iterator is invalid.
    const QString host = it->host;
    // A receiver may leave while it is served.
    const QList<VideoSink *> sinks = it->sinks;
    for (VideoSink *sink : sinks) {
        // Looked up again for each receiver, since the previous one may have closed the stream or
        // removed others from it.
        auto current = m_streams.constFind(key);
        if (current == m_streams.constEnd())
            break;
        if (!current->sinks.contains(sink))
            continue;
        const QSize size = sink->pictureSize();
        // Stays null when no scaled image has exactly the receiver's size, for instance just after
        // a resize; the receiver still gets the full frame.
        QImage mine;
        for (const QImage &candidate : qAsConst(scaled)) {
            if (!size.isEmpty() && candidate.size() == size) {
                mine = candidate;
                break;
            }
        }
        sink->showVideoPicture(frame, mine);
    }
    if (!image.isNull())
        emit signalGotDecodeImage(host, image);
}

void VideoClientManager::updateImageSizes(Stream &stream)
{
    if (!stream.client)
        return;
    // Each size is requested once: two receivers of 640x360 and one of 320x180 give two sizes.
    // Empty sizes are left out.
    QVector<QSize> sizes;
    for (const VideoSink *sink : qAsConst(stream.sinks)) {
        const QSize size = sink->pictureSize();
        if (!size.isEmpty() && !sizes.contains(size))
            sizes.append(size);
    }
    stream.client->setImageSizes(sizes);
}

void VideoClientManager::sinkResized(VideoSink *sink)
{
    // Does not call getInstance, so a resize never creates the manager.
    if (!g_instance)
        return;
    for (Stream &stream : g_instance->m_streams) {
        if (stream.sinks.contains(sink))
            g_instance->updateImageSizes(stream);
    }
}

void VideoClientManager::slotStateChanged(quint64 serial, int state)
{
    const QString key = keyOfSerial(serial);
    auto it = m_streams.find(key);
    if (key.isEmpty() || it == m_streams.end())
        return;
    it->state = state;
    // Otherwise a receiver that joins while the stream is offline would be given an outdated
    // picture.
    if (state == StreamOffline)
        it->last = VideoFrame();
    const QList<VideoSink *> sinks = it->sinks;
    for (VideoSink *sink : sinks) {
        auto current = m_streams.constFind(key);
        if (current == m_streams.constEnd())
            break;
        if (current->sinks.contains(sink))
            sink->setStreamState(state);
    }
}

int VideoClientManager::clientCount() const
{
    int n = 0;
    for (const Stream &stream : m_streams) {
        if (stream.client)
            ++n;
    }
    return n;
}

int VideoClientManager::runningThreadCount() const
{
    int n = 0;
    for (const Stream &stream : m_streams) {
        if (stream.client && !stream.client->isFinished())
            ++n;
    }
    for (const StreamClient *client : m_stopping) {
        if (!client->isFinished())
            ++n;
    }
    return n;
}

int VideoClientManager::sinkCount(const QString &key) const
{
    auto it = m_streams.constFind(key);
    return it == m_streams.constEnd() ? 0 : it->sinks.size();
}

bool VideoClientManager::shutdown(int timeoutMs)
{
    // The table is emptied before any receiver is told, so one that unsubscribes in response finds
    // no entry and cannot disturb the loop.
    const QHash<QString, Stream> streams = m_streams;
    m_streams.clear();
    for (Stream stream : streams) {
        stopClient(stream);
        for (VideoSink *sink : qAsConst(stream.sinks))
            sink->setStreamState(StreamOffline);
    }
    // All clients have been asked to stop by now and end in parallel; the one deadline limits the
    // total wait, not the wait per client.
    QDeadlineTimer deadline(timeoutMs);
    bool allEnded = true;
    for (auto it = m_stopping.begin(); it != m_stopping.end();) {
        StreamClient *client = it.value();
        if (client->wait(deadline)) {
            // Deleted directly, because deleteLater needs an event loop, which may no longer run
            // when the application quits.
            delete client;
            it = m_stopping.erase(it);
        } else {
            // Destroying a running QThread would abort the program, so the client stays in
            // m_stopping, where its finished handler can still pick it up.
            allEnded = false;
            ++it;
        }
    }
    if (!allEnded)
        qWarning() << "VideoClientManager:" << m_stopping.size() << "stream threads did not end in time";
    return allEnded;
}

void VideoClientManager::sinkDestroyed(VideoSink *sink)
{
    if (g_instance)
        g_instance->removeSink(sink);
}

void VideoClientManager::removeSink(VideoSink *sink)
{
    for (auto it = m_streams.begin(); it != m_streams.end();) {
        // The receiver is taken out before the sizes are collected again, so updateImageSizes does
        // not call into an object that is being destroyed.
        const bool held = it->sinks.removeAll(sink) > 0;
        if (it->sinks.isEmpty()) {
            stopClient(*it);
            it = m_streams.erase(it);
        } else {
            if (held)
                updateImageSizes(*it);
            ++it;
        }
    }
}
