/*
 * Parses a package as a state machine over a byte stream: one header, then a head and its data for
 * each entry, until the counted entries are done. feed() gathers a header or head in m_pending
 * until it is whole, but passes entry data straight from the caller's buffer to the sink.
 * m_bodyLeft tracks what remains of the declared size, m_entryLeft what remains of the current
 * entry. Once the state is Complete or Failed, further calls take nothing.
 */
#include "sync/projectpackagereader.h"

#include <algorithm>

#include <QCoreApplication>

#include "sync/projectpackagecodec.h"
#include "sync/projectpackagesink.h"

ProjectPackageReader::ProjectPackageReader(ProjectPackageSink *sink, qint64 maxPacketSize, int maxFileCount)
    : m_sink(sink), m_maxPacketSize(maxPacketSize), m_maxFileCount(maxFileCount)
{
    m_pending.reserve(ProjectPackageCodec::kHeaderSize);
}

// Ends the reading for good: no state leads out of Failed. `taken` only passes through, so that
// feed() can fail and return its count in one statement.
int ProjectPackageReader::fail(const QString &why, int taken)
{
    m_state = State::Failed;
    m_error = why;
    m_pending.clear();
    return taken;
}

// After the header or an entry: the next head, or the end when the count is
// reached; the count and the size must run out together.
bool ProjectPackageReader::startEntryOrFinish()
{
    if (m_entriesSeen == m_header.fileCount) {
        if (m_bodyLeft != 0) {
            fail(QCoreApplication::translate("ProjectPackageReader", "最后一个文件之后还有 %1 字节").arg(m_bodyLeft), 0);
            return false;
        }
        m_state = State::Complete;
        return true;
    }
    // An entry needs at least its head, so stopping here also keeps m_bodyLeft from going below
    // zero when feed() subtracts that head.
    if (m_bodyLeft < ProjectPackageCodec::kEntryHeadSize) {
        fail(QCoreApplication::translate("ProjectPackageReader", "文件包在第 %1 个文件之前结束").arg(m_entriesSeen + 1), 0);
        return false;
    }
    m_state = State::EntryHead;
    return true;
}

int ProjectPackageReader::feed(const char *data, int size)
{
    int taken = 0;
    // The second condition ends an entry of length 0 whose head was the last thing in this piece;
    // without it entryEnd() would wait for bytes that may never come.
    while (taken < size || (m_state == State::EntryData && m_entryLeft == 0)) {
        switch (m_state) {
        case State::Complete:
        case State::Failed:
            return taken;
        case State::Header:
        case State::EntryHead: {
            const int need = (m_state == State::Header ? ProjectPackageCodec::kHeaderSize
                                                       : ProjectPackageCodec::kEntryHeadSize)
                - m_pending.size();
            const int n = std::min(need, size - taken);
            m_pending.append(data + taken, n);
            taken += n;
            m_received += n;
            if (n < need)
                return taken;
            QString why;
            if (m_state == State::Header) {
                if (!ProjectPackageCodec::decodeHeader(m_pending.constData(), &m_header, &why))
                    return fail(why, taken);
                // Both limits are checked before the sink hears of the package, so a header over
                // them causes no call to it.
                if (qint64(m_header.packetSize) > m_maxPacketSize)
                    return fail(QCoreApplication::translate("ProjectPackageReader", "文件包过大（%1 字节，上限 %2）")
                                    .arg(m_header.packetSize)
                                    .arg(m_maxPacketSize),
                                taken);
                if (m_header.fileCount > m_maxFileCount)
                    return fail(QCoreApplication::translate("ProjectPackageReader", "文件数量过多（%1，上限 %2）")
                                    .arg(m_header.fileCount)
                                    .arg(m_maxFileCount),
                                taken);
                m_pending.clear();
                m_bodyLeft = m_header.packetSize;
                if (!m_sink->packageHeader(m_header, &why))
                    return fail(why, taken);
                if (!startEntryOrFinish())
                    return taken;
            } else {
                if (!ProjectPackageCodec::decodeEntryHead(m_pending.constData(), &m_entry, &why))
                    return fail(why, taken);
                m_pending.clear();
                m_bodyLeft -= ProjectPackageCodec::kEntryHeadSize;
                // With 30 body bytes left after the head, an entry of 31 is refused before the
                // sink begins it.
                if (qint64(m_entry.length) > m_bodyLeft)
                    return fail(QCoreApplication::translate("ProjectPackageReader", "文件 %1 超出文件包的末尾")
                                    .arg(QString::fromUtf8(m_entry.name)),
                                taken);
                if (!m_sink->entryBegin(m_entriesSeen, m_entry, &why))
                    return fail(why, taken);
                m_entryLeft = m_entry.length;
                m_state = State::EntryData;
            }
            break;
        }
        case State::EntryData: {
            // A piece may reach past the entry: with 10 bytes left of it and 25 in the piece, 10
            // go to the sink and the loop goes on with the other 15.
            const int n = int(std::min<qint64>(m_entryLeft, size - taken));
            QString why;
            if (n > 0) {
                if (!m_sink->entryData(data + taken, n, &why))
                    return fail(why, taken);
                taken += n;
                m_received += n;
                m_entryLeft -= n;
                m_bodyLeft -= n;
            }
            if (m_entryLeft > 0)
                return taken;
            if (!m_sink->entryEnd(&why))
                return fail(why, taken);
            ++m_entriesSeen;
            if (!startEntryOrFinish())
                return taken;
            break;
        }
        }
    }
    return taken;
}
