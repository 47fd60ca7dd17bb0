#include "tests/support/projectpackagebytes.h"

#include <cstring>

#include <QtEndian>

#include "sync/projectpackagecodec.h"

namespace ProjectPackageBytes {

QByteArray entryHead(const QByteArray &name, qint32 length)
{
    QByteArray head(ProjectPackageCodec::kEntryHeadSize, '\0');
    std::memcpy(head.data(), "TVPK", 4);
    std::memcpy(head.data() + 4, name.constData(), size_t(qMin(name.size(), 64)));
    // GCC 12 takes data() for the 24-byte block header in front of
    // QByteArray's bytes and warns of a write past it; it lies inside.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    qToLittleEndian<qint32>(length, head.data() + 68);
#pragma GCC diagnostic pop
    return head;
}

QByteArray entry(const QByteArray &name, const QByteArray &data)
{
    return entryHead(name, data.size()) + data;
}

QByteArray header(int type, qint32 count, qint32 packetSize, const QByteArray &name)
{
    QByteArray h(ProjectPackageCodec::kHeaderSize, '\0');
    std::memcpy(h.data(), name.constData(), size_t(qMin(name.size(), 64)));
    // The same mistaken warning as in entryHead.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    qToLittleEndian<qint32>(type, h.data() + 64);
    qToLittleEndian<qint32>(count, h.data() + 68);
    qToLittleEndian<qint32>(packetSize, h.data() + 72);
#pragma GCC diagnostic pop
    return h;
}

QByteArray package(int type, const QList<Entry> &entries, const QByteArray &name)
{
    QByteArray body;
    for (const Entry &e : entries)
        body += entry(e.first, e.second);
    return header(type, entries.size(), body.size(), name) + body;
}

} // namespace ProjectPackageBytes
