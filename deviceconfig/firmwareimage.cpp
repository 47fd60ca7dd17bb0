/*
 * Checks that a firmware file is well formed and reports its format, module count and extent.
 * inspect() matches the start of the file against the two known heads, then walks the modules,
 * using each module head's data size to find the next one. Only the module heads are read, not the
 * data between them. A failure comes back as format 0 with an error text, so callers test the
 * format first.
 */
#include "deviceconfig/firmwareimage.h"

#include <cstring>

#include <QFile>
#include <QIODevice>

#include "deviceconfig/firmwareupgradecodec.h"

namespace {
namespace Fw = FirmwareUpgradeCodec;

// A text field holding `text` and its terminator; what follows is not looked at.
bool fieldHoldsText(const char *field, int fieldSize, const char *text)
{
    // The terminator is compared too, so a longer text with the same beginning does not match. A
    // 7-character text needs a field of at least 8 bytes.
    const int n = int(std::strlen(text));
    return n < fieldSize && std::memcmp(field, text, size_t(n) + 1) == 0;
}

// Works on a copy and resets just the format, so what was learned before the failure, such as the
// file size, is still reported.
FirmwareImageInfo refuse(FirmwareImageInfo info, const QString &error)
{
    info.format = 0;
    info.error = error;
    return info;
}

FirmwareImageInfo walkModules(QIODevice *device, FirmwareImageInfo info)
{
    const int headSize = Fw::imageHeadSize(info.format);
    const int moduleHeadSize = Fw::moduleHeadSize(info.format);
    // From here on pos never passes fileSize: both the head and the data are checked against the
    // bytes left before it moves.
    qint64 pos = headSize;
    QByteArray moduleHead(moduleHeadSize, '\0');
    for (quint32 m = 0; m < info.moduleNum; ++m) {
        if (info.fileSize - pos < moduleHeadSize)
            return refuse(info, QStringLiteral("module %1: head cut short").arg(m));
        if (!device->seek(pos) || device->read(moduleHead.data(), moduleHeadSize) != moduleHeadSize)
            return refuse(info, QStringLiteral("module %1: head unreadable").arg(m));
        pos += moduleHeadSize;
        const quint32 dataSize = Fw::readLe32(moduleHead.constData() + Fw::kModuleDataSizeOffset);
        // Data may end exactly at the end of the file: with 1000 bytes and pos at 300, a size of
        // 700 passes and 701 is refused.
        if (qint64(dataSize) > info.fileSize - pos)
            return refuse(info, QStringLiteral("module %1: %2 data bytes, past the end of the file").arg(m).arg(dataSize));
        pos += dataSize;
        // Empty modules do not move this mark, so it falls short of imageSize when the last
        // modules carry no data.
        if (dataSize > 0)
            info.lastDataEnd = pos;
    }
    // Bytes after the last module are accepted, so this can be less than fileSize.
    info.imageSize = pos;
    return info;
}
} // namespace

bool FirmwareImage::headMatches(const QByteArray &head, int format, quint32 *moduleNum)
{
    quint32 n = 0;
    bool ok = false;
    if (format == 2 && head.size() >= Fw::kHeadV2Size) {
        ok = fieldHoldsText(head.constData(), kMagicSize, kMagicV2);
        n = Fw::readLe32(head.constData() + kModuleNumOffsetV2);
    } else if (format == 1 && head.size() >= Fw::kHeadV1Size) {
        ok = fieldHoldsText(head.constData(), kTagSize, kTagV1);
        n = Fw::readLe32(head.constData() + kModuleNumOffsetV1);
    }
    // Written even when the head does not match, so the count means something only with a true
    // result. A count of 0 passes here and is refused by inspect().
    if (moduleNum)
        *moduleNum = n;
    return ok && n < Fw::kMaxModules;
}

FirmwareImageInfo FirmwareImage::inspect(QIODevice *device, int wantedFormat)
{
    FirmwareImageInfo info;
    // The walk jumps from head to head with seek(), which a sequential device cannot do.
    if (!device || !device->isOpen() || device->isSequential())
        return refuse(info, QStringLiteral("not readable"));
    info.fileSize = device->size();
    if (!device->seek(0))
        return refuse(info, QStringLiteral("not readable"));
    // One read serves both formats; a short file yields fewer bytes, and headMatches() checks the
    // length.
    const QByteArray start = device->read(Fw::kHeadV2Size);
    // Format 2 is tried first; a wantedFormat of 0 allows either.
    for (int format : {2, 1}) {
        if (wantedFormat != 0 && wantedFormat != format)
            continue;
        quint32 n = 0;
        if (!headMatches(start, format, &n))
            continue;
        info.format = format;
        info.moduleNum = n;
        info.head = start.left(Fw::imageHeadSize(format));
        if (n == 0)
            return refuse(info, QStringLiteral("no modules"));
        return walkModules(device, info);
    }
    return refuse(info, QStringLiteral("check head fail"));
}

FirmwareImageInfo FirmwareImage::inspectFile(const QString &path, int wantedFormat)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return refuse(FirmwareImageInfo(), QStringLiteral("open file fail %1").arg(path));
    return inspect(&file, wantedFormat);
}

QString FirmwareImage::versionText(const QByteArray &head, int offset)
{
    QString out;
    // Stops at the field's end, the head's end or a stored zero, whichever comes first.
    for (int i = offset; i < offset + kVersionTextSize && i < head.size(); ++i) {
        const uchar stored = uchar(head.at(i));
        if (stored == 0)
            break;
        // The zero test comes before the shift is undone, as the terminator is stored unshifted.
        // Results outside printable ASCII become a question mark.
        const uchar c = uchar(stored - kVersionTextShift);
        out += (c >= 0x20 && c < 0x7F) ? QChar(c) : QChar('?');
    }
    return out;
}
