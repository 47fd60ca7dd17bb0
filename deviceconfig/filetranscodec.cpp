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
    qToLittleEndian<quint32>(quint32(fileSize), p + kFileSizeOffset);
    return head;
}

} // namespace FileTransCodec
