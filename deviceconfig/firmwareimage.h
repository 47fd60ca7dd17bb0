#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// What a firmware image holds, as far as the upgrade needs to know before it
// connects: its format, its head and where its modules end. Bytes after the
// last module belong to no module and are never sent.
struct FirmwareImageInfo
{
    int format = 0; // 0 not a usable image, else 1 or 2
    quint32 moduleNum = 0;
    qint64 fileSize = 0;
    // The head and every module: what the upgrade sends and counts its
    // progress against.
    qint64 imageSize = 0;
    // Where the data of the last module that has data ends (0 when no
    // module has any): past it only empty modules follow, so the segment
    // ending there is the last one a device receives.
    qint64 lastDataEnd = 0;
    QByteArray head; // the image head as read (68 or 108 bytes)
    QString error;

    bool isValid() const { return format != 0; }
};

// Parser of the two firmware image formats:
//   format 1: 68-byte head (tag text, module count), 516-byte module heads;
//   format 2: 108-byte head (magic text, three version texts, module count),
//             520-byte module heads.
// Each module head ends in the size of the data that follows it.
class FirmwareImage
{
public:
    static constexpr const char *kTagV1 = "QZV_SKYLIT_PANEL_UNITS_1.0";
    static constexpr int kTagSize = 64;
    static constexpr int kModuleNumOffsetV1 = 64;
    static constexpr const char *kMagicV2 = "1.0.0.0";
    static constexpr int kMagicSize = 8;
    static constexpr int kHardVersionOffset = 8;
    static constexpr int kDeviceVersionOffset = 40;
    static constexpr int kSoftVersionOffset = 72;
    static constexpr int kVersionTextSize = 32;
    static constexpr int kModuleNumOffsetV2 = 104;
    // Format 2 stores each byte of its version texts raised by this much.
    static constexpr int kVersionTextShift = 0x20;

    // Checks the whole layout: a known head, 1 to 1023 modules, every module
    // head whole and every module's data inside the file; what follows the
    // last module is left out. wantedFormat 0 accepts either format (format 2
    // tested first). The device is read from its start and left at an
    // unknown place.
    static FirmwareImageInfo inspect(QIODevice *device, int wantedFormat = 0);
    static FirmwareImageInfo inspectFile(const QString &path, int wantedFormat = 0);

    // Whether `head` (at least the head size of `format`) is a head of that
    // format with fewer than 1024 modules.
    static bool headMatches(const QByteArray &head, int format, quint32 *moduleNum);

    // A version text of a format 2 head, shifted back, with anything
    // unprintable replaced, for the diagnostic log.
    static QString versionText(const QByteArray &head, int offset);
};
