/*
 * Counts pending frames and bytes under one mutex: admit() and retain() add, release() subtracts
 * and wakes a waiting admit(). The bounds hold back admit() only; retain() may push the count past
 * them, which delays the next admit().
 */
#include "sync/syncinflow.h"

#include <chrono>

#include <QDebug>

SyncInflow::SyncInflow(qint64 maxBytes, int maxFrames) : m_maxBytes(maxBytes), m_maxFrames(maxFrames) {}

bool SyncInflow::roomLocked(qint64 bytes) const
{
    // Without this, a frame larger than m_maxBytes would wait for ever.
    if (m_frames == 0)
        return true;
    return m_frames < m_maxFrames && m_bytes + bytes <= m_maxBytes;
}

bool SyncInflow::admit(qint64 bytes, const std::atomic<bool> &running)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!roomLocked(bytes)) {
        ++m_pauses;
        qWarning("peer channel: %d frames (%lld bytes) wait to be handled; not reading until they are", m_frames,
                 m_bytes);
        while (!roomLocked(bytes)) {
            if (!running)
                return false;
            // Only release() signals m_room, so the slice bounds how late a cleared `running` is
            // noticed.
            m_room.wait_for(lock, std::chrono::milliseconds(kSliceMs));
        }
    }
    m_bytes += bytes;
    ++m_frames;
    return true;
}

void SyncInflow::retain(qint64 bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bytes += bytes;
    ++m_frames;
}

void SyncInflow::release(qint64 bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Clamped, so a surplus release cannot leave a negative count that would admit too much.
        m_bytes = qMax<qint64>(0, m_bytes - bytes);
        m_frames = qMax(0, m_frames - 1);
    }
    m_room.notify_all();
}

qint64 SyncInflow::pendingBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

int SyncInflow::pendingFrames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

int SyncInflow::pauses() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pauses;
}
