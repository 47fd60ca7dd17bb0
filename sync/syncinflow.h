#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QtGlobal>

// What a peer's command channel has read but the GUI thread has not handled
// yet: frames in its event queue, and commands held while a question is
// open. The receive worker counts each frame in before handing it on and
// stops reading while the count is at a bound, so a node that sends faster
// than the frames are handled fills its own socket, not this process's
// memory (TCP back-pressure). The GUI side counts frames out once handled.
class SyncInflow
{
public:
    static constexpr qint64 kMaxBytes = qint64(64) << 20;
    static constexpr int kMaxFrames = 4096;

    explicit SyncInflow(qint64 maxBytes = kMaxBytes, int maxFrames = kMaxFrames);

    // The worker: waits while either bound is reached (one log line when it
    // starts waiting), then counts the frame in. A frame larger than the
    // byte bound passes once nothing else waits. False, counting nothing,
    // when `running` was cleared meanwhile.
    bool admit(qint64 bytes, const std::atomic<bool> &running);
    // Counts a frame in without waiting (a command the GUI side holds on).
    void retain(qint64 bytes);
    // Counts a frame out; any thread.
    void release(qint64 bytes);

    qint64 pendingBytes() const;
    int pendingFrames() const;
    // How often the worker stopped reading.
    int pauses() const;

private:
    static constexpr int kSliceMs = 100;

    bool roomLocked(qint64 bytes) const;

    const qint64 m_maxBytes;
    const int m_maxFrames;
    mutable std::mutex m_mutex;
    std::condition_variable m_room;
    qint64 m_bytes = 0;
    int m_frames = 0;
    int m_pauses = 0;
};
