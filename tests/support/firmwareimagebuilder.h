#pragma once

#include <QByteArray>
#include <QVector>

// Firmware images of both formats for tests and benchmarks, with module heads
// and data filled from a fixed pattern (so a receiver can check every byte).
struct FirmwareImageBuilder
{
    int format = 1;
    QVector<quint32> moduleSizes;
    // Written as moduleNum instead of moduleSizes.size() when >= 0.
    qint64 moduleNumField = -1;
    QByteArray trailing;
    // Overrides the tag (format 1) or magic (format 2) text when not empty.
    QByteArray headText;

    QByteArray build() const;
    // The head and data bytes build() puts into module m.
    static QByteArray moduleHeadBytes(int format, int m, quint32 dataSize);
    static QByteArray moduleData(int m, quint32 dataSize);
    static quint32 moduleInfo(int m) { return 0xA0000000u + quint32(m); }
    static bool writeFile(const QString &path, const QByteArray &bytes);
};
