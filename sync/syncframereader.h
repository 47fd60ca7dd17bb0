#pragma once

#include <cstdint>

#include <QByteArray>

// Reads one command-channel frame at a time from a byte stream: the caller
// receives at most missing() bytes at writePosition() and commits what came,
// so a frame is never read past its end. The buffer starts at 2048 bytes,
// grows to whole KiB for the largest frame met and never shrinks.
class SyncFrameReader
{
public:
    static constexpr int kInitialCapacity = 2048;

    enum Status {
        NeedMore,   // the frame is not complete yet
        Complete,   // frame() holds it; the reader waits for the next one
        Empty,      // a header announcing no payload was consumed
        TooLong,    // the header announces more than the channel takes
    };

    SyncFrameReader();

    // Forgets a partial frame.
    void reset();
    // Whether the header is still being read (otherwise the payload).
    bool inHeader() const { return m_have < kHeader; }
    // Bytes still to read for the part being read.
    int missing() const;
    char *writePosition();
    // Takes `bytes` (1 to missing()) written at writePosition().
    Status commit(int bytes);

    // The last complete frame, header and payload.
    QByteArray frame() const { return m_frame; }
    int capacity() const { return m_buffer.size(); }

private:
    static constexpr int kHeader = 20;

    QByteArray m_buffer;
    int m_have = 0;
    uint32_t m_length = 0;
    QByteArray m_frame;
};
