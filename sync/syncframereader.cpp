/*
 * Assembles one frame at a time in a reused buffer, header first and then the payload whose length
 * the header announced. commit() moves between the two stages and clears the counts after a
 * finished or rejected frame, so the caller can go straight on.
 */
#include "sync/syncframereader.h"

#include "net/devicemessagecodec.h"
#include "sync/syncframe.h"

static_assert(SyncFrame::kHeaderSize == 20, "the reader's header size is the frame header's");

SyncFrameReader::SyncFrameReader() : m_buffer(kInitialCapacity, '\0') {}

void SyncFrameReader::reset()
{
    m_have = 0;
    m_length = 0;
}

int SyncFrameReader::missing() const
{
    if (inHeader())
        return kHeader - m_have;
    return int(kHeader + m_length) - m_have;
}

char *SyncFrameReader::writePosition()
{
    return m_buffer.data() + m_have;
}

SyncFrameReader::Status SyncFrameReader::commit(int bytes)
{
    if (bytes <= 0)
        return NeedMore;
    const bool wasHeader = inHeader();
    m_have += bytes < missing() ? bytes : missing();
    if (wasHeader) {
        if (inHeader())
            return NeedMore;
        m_length = DeviceMessageCodec::readU32(m_buffer, SyncFrame::kLengthOffset);
        if (m_length > SyncFrame::kMaxPayload) {
            reset();
            return TooLong;
        }
        const int needed = kHeader + int(m_length);
        // A payload of 3000 bytes needs 3020, rounded up to 3072. Growing may move the buffer, so
        // writePosition() must be asked again after a commit().
        if (needed > m_buffer.size())
            m_buffer.resize((needed + 1023) / 1024 * 1024);
        if (m_length == 0) {
            reset();
            return Empty;
        }
        return NeedMore;
    }
    if (missing() > 0)
        return NeedMore;
    m_frame = QByteArray(m_buffer.constData(), m_have);
    reset();
    return Complete;
}
