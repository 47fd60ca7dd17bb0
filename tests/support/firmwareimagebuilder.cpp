/*
 * Assembles firmware images in memory: a file head with the module count, then a head and data for
 * each module, then any trailing bytes. The module bytes depend only on the arguments of the
 * static functions, so a test can recompute what a module must hold without parsing the image.
 */
#include "tests/support/firmwareimagebuilder.h"

#include <QFile>
#include <QtEndian>

namespace {
// Writes four bytes in place, low byte first; the buffer must already reach offset + 4.
void putLe32(QByteArray &b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data() + offset));
}
} // namespace

QByteArray FirmwareImageBuilder::moduleHeadBytes(int format, int m, quint32 dataSize)
{
    // 512 pattern bytes and the data size make 516; format 2 adds the info word.
    QByteArray head(format == 2 ? 520 : 516, '\0');
    // The module number shifts the pattern: byte 0 is 1 for module 0 and 32 for module 1.
    for (int i = 0; i < 512; ++i)
        head[i] = char((i * 13 + m * 31 + 1) & 0xFF);
    putLe32(head, 512, dataSize);
    if (format == 2)
        putLe32(head, 516, moduleInfo(m));
    return head;
}

QByteArray FirmwareImageBuilder::moduleData(int m, quint32 dataSize)
{
    QByteArray data(int(dataSize), Qt::Uninitialized);
    char *p = data.data();
    // i * 7 repeats every 256 bytes. The i >> 11 term adds one per 2048 bytes, so neighbouring
    // 2048-byte blocks differ: in module 0, byte 0 is 0 and byte 2048 is 1.
    for (quint32 i = 0; i < dataSize; ++i)
        p[i] = char((i * 7 + quint32(m) * 101 + (i >> 11)) & 0xFF);
    return data;
}

QByteArray FirmwareImageBuilder::build() const
{
    // Only the stored count changes; the loop below still writes every entry of moduleSizes.
    const quint32 moduleNum = moduleNumField >= 0 ? quint32(moduleNumField) : quint32(moduleSizes.size());
    QByteArray out;
    if (format == 2) {
        QByteArray head(108, '\0');
        const QByteArray magic = headText.isEmpty() ? QByteArray("1.0.0.0") : headText;
        // Replaces equal lengths, so the head keeps its size: longer text is cut, shorter text
        // leaves zeros behind it.
        head.replace(0, qMin(magic.size(), 8), magic.left(8));
        // Version texts stored shifted by 0x20, as images of this format do.
        const char *texts[] = {"HW-2.1", "DEV-77", "SW-3.1.7"};
        for (int t = 0; t < 3; ++t) {
            const QByteArray text(texts[t]);
            // The texts start at 8, 40 and 72, ending before the count at 104. 'H' (0x48) is
            // stored as 0x68.
            for (int i = 0; i < text.size(); ++i)
                head[8 + 32 * t + i] = char(text.at(i) + 0x20);
        }
        putLe32(head, 104, moduleNum);
        out = head;
    } else {
        QByteArray head(68, '\0');
        const QByteArray tag = headText.isEmpty() ? QByteArray("QZV_SKYLIT_PANEL_UNITS_1.0") : headText;
        head.replace(0, qMin(tag.size(), 64), tag.left(64));
        // Bytes after the tag's terminator are not part of the check.
        head[60] = 'x';
        putLe32(head, 64, moduleNum);
        out = head;
    }
    for (int m = 0; m < moduleSizes.size(); ++m) {
        out += moduleHeadBytes(format, m, moduleSizes.at(m));
        out += moduleData(m, moduleSizes.at(m));
    }
    out += trailing;
    return out;
}

bool FirmwareImageBuilder::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
