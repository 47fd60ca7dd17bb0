#include "deviceconfig/filetranscodec.h"

#include <cstring>

#include <QtEndian>

namespace FileTransCodec {

QString remoteName(quint32 code)
{
    switch (code) {
    case kOsdBitmapCode:
        return QStringLiteral("osd.bmp");
    case kLogoCode:
        return QStringLiteral("logo.jpg");
    case kBackgroundPngCode:
        return QStringLiteral("/customer/Resources/img/png/background.png");
    default:
        return QString();
    }
}

QByteArray buildHead(quint32 code, qint64 fileSize)
{
    const QByteArray name = remoteName(code).toUtf8();
    if (name.isEmpty() || fileSize < 0 || fileSize > kMaxFileSize)
        return QByteArray();
    QByteArray head(kHeadSize, '\0');
    uchar *p = reinterpret_cast<uchar *>(head.data());
    qToLittleEndian<quint32>(code, p + kCodeOffset);
    qToLittleEndian<quint32>(quint32(fileSize + kPayloadExtra), p + kPayloadLengthOffset);
    std::memcpy(head.data() + kNameOffset, name.constData(), size_t(qMin(name.size(), kNameSize - 1)));
    // GCC 12 takes p for the 24-byte block header in front of QByteArray's
    // bytes, not the kHeadSize bytes allocated after it, and warns of a write
    // past it; the offset lies inside `head`.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    qToLittleEndian<quint32>(quint32(fileSize), p + kFileSizeOffset);
#pragma GCC diagnostic pop
    return head;
}

} // namespace FileTransCodec
