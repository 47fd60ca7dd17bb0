/*
 * Turns package headers and entry heads into fixed-size byte blocks and back. Encoding starts from
 * a zero-filled block and puts each field at its offset. Decoding fills the caller's struct before
 * judging it, so after a false return the struct can hold refused values. File contents never pass
 * through here, and no call depends on an earlier one.
 */
#include "sync/projectpackagecodec.h"

#include <cstring>

#include <QCoreApplication>
#include <QtEndian>

namespace ProjectPackageCodec {

namespace {

// The caller must have checked the length: the copy itself has no limit. With at most 63 bytes
// copied over 64 zeroes, the last byte stays zero and ends the name.
void putName(char *field, const QByteArray &name)
{
    std::memset(field, 0, kNameFieldSize);
    std::memcpy(field, name.constData(), size_t(name.size()));
}

qint32 readI32(const char *at)
{
    return qFromLittleEndian<qint32>(at);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

const QByteArray &magic()
{
    static const QByteArray bytes("TVPK", kMagicSize);
    return bytes;
}

// The values are not a range: 1 lies between two known types and is refused.
bool isKnownType(int type)
{
    return type == kTypeDatabase || type == kTypeConfig || type == kTypePictures || type == kTypeData;
}

QByteArray encodeHeader(const PackProjectName &header)
{
    // A 63-byte name passes, a 64-byte one gives the empty array, which callers must test before
    // writing.
    if (header.name.size() > kMaxNameBytes)
        return QByteArray();
    QByteArray out(kHeaderSize, '\0');
    char *d = out.data();
    putName(d, header.name);
    // GCC 12 takes d for the 24-byte block header in front of QByteArray's
    // bytes, not the kHeaderSize bytes allocated after it, and warns of a
    // write past it; every offset here lies inside `out`.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    qToLittleEndian<qint32>(header.type, d + kTypeOffset);
    qToLittleEndian<qint32>(header.fileCount, d + kCountOffset);
    qToLittleEndian<qint32>(header.packetSize, d + kPacketSizeOffset);
#pragma GCC diagnostic pop
    return out;
}

QByteArray encodeEntryHead(const QByteArray &name, qint32 length)
{
    if (name.size() > kMaxNameBytes)
        return QByteArray();
    QByteArray out(kEntryHeadSize, '\0');
    char *d = out.data();
    std::memcpy(d, magic().constData(), kMagicSize);
    putName(d + kEntryNameOffset, name);
    // The same mistaken warning as in encodeHeader.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    qToLittleEndian<qint32>(length, d + kEntryLengthOffset);
#pragma GCC diagnostic pop
    return out;
}

bool decodeHeader(const char *data, PackProjectName *header, QString *error)
{
    const void *zero = std::memchr(data, 0, kNameFieldSize);
    // Without a zero in the field the name is all 64 bytes, so nothing past the field is read.
    const int nameLength = zero ? int(static_cast<const char *>(zero) - data) : kNameFieldSize;
    header->name = QByteArray(data, nameLength);
    header->type = readI32(data + kTypeOffset);
    header->fileCount = readI32(data + kCountOffset);
    header->packetSize = readI32(data + kPacketSizeOffset);
    if (header->fileCount < 1) {
        setError(error, QCoreApplication::translate("ProjectPackageCodec", "文件包不含文件（数量 %1）").arg(header->fileCount));
        return false;
    }
    // Each entry needs at least its 72-byte head: 2 files need a size of 144 or more. The product
    // is taken in 64 bits because 30,000,000 files would give 2,160,000,000, over the i32 limit.
    if (header->packetSize < 0 || qint64(header->packetSize) < qint64(header->fileCount) * kEntryHeadSize) {
        setError(error, QCoreApplication::translate("ProjectPackageCodec", "文件包大小 %1 容纳不下 %2 个文件")
                            .arg(header->packetSize)
                            .arg(header->fileCount));
        return false;
    }
    return true;
}

bool decodeEntryHead(const char *data, PackFileEntry *entry, QString *error)
{
    const char *name = data + kEntryNameOffset;
    const void *zero = std::memchr(name, 0, kNameFieldSize);
    if (!zero) {
        setError(error, QCoreApplication::translate("ProjectPackageCodec", "文件名没有结束符"));
        return false;
    }
    // The bytes after the first zero are ignored.
    entry->name = QByteArray(name, int(static_cast<const char *>(zero) - name));
    entry->length = readI32(data + kEntryLengthOffset);
    if (entry->length < 0) {
        setError(error, QCoreApplication::translate("ProjectPackageCodec", "文件 %1 的长度为负数").arg(QString::fromUtf8(entry->name)));
        return false;
    }
    return true;
}

} // namespace ProjectPackageCodec
