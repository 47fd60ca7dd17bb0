#pragma once

#include <QByteArray>
#include <QString>

// The 88-byte header in front of every file uploaded to a node (TCP 9720):
// message header, the remote file name the code selects, the file size.
namespace FileTransCodec {

constexpr quint16 kFilePort = 9720;

constexpr quint32 kOsdBitmapCode = 0x6802;     // "osd.bmp": subtitle bitmap of a wall
constexpr quint32 kLogoCode = 0x6804;          // "logo.jpg": background picture
constexpr quint32 kBackgroundPngCode = 0x6808; // background picture as PNG

constexpr int kHeadSize = 88;
constexpr int kCodeOffset = 4;
constexpr int kPayloadLengthOffset = 12;
constexpr int kNameOffset = 20;
constexpr int kNameSize = 64;
constexpr int kFileSizeOffset = 84;
// Name and size count into the payload besides the file.
constexpr int kPayloadExtra = 68;
// The size field and the payload length are 32-bit.
constexpr qint64 kMaxFileSize = 0xFFFFFFFFLL - kPayloadExtra;

// The remote name of a code; empty for a code outside the three.
QString remoteName(quint32 code);

// Empty for an unknown code or a size the header cannot carry.
QByteArray buildHead(quint32 code, qint64 fileSize);

} // namespace FileTransCodec
