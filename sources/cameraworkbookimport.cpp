/*
 * Turns a camera list sheet into records ready for the camera table. importFile reads the workbook
 * under limits() and passes the sheet to importSheet, which walks the rows that hold cells, zeroes
 * one record for each and hands its cells to fillCell, where the column number picks both the rule
 * and the field. A refused cell leaves the walk at once with its row and column in the result.
 * Rows over the camera limit are counted in two places, by the reader and by importSheet, and the
 * counts are added at the end.
 */
#include "sources/cameraworkbookimport.h"

#include <cmath>
#include <cstring>

#include "app/urlhelpers.h"
#include "app/utf8text.h"
#include "sources/newsourcerecords.h"

namespace {

constexpr int kMaxSize = 4095;
constexpr int kMaxFps = 239;

// The values are the sheet's column numbers, counted from 1, so Name is 10 and equals kLastColumn.
// fillCell switches on them; a change of order here changes which cell fills which field.
enum Column {
    MainUrl = 1,
    SubUrl,
    Width,
    Height,
    Fps,
    SubWidth,
    SubHeight,
    Encoding,
    Audio,
    Name,
};

// Both bounds are allowed values. *value may already be written when the range check fails, so
// callers use it only after true. The upper limits keep the later casts lossless: 4095 fits 16
// bits and 239 fits 8.
bool inRange(const QString &text, int low, int high, int *value)
{
    return CameraWorkbookImport::cellInteger(text, value) && *value >= low && *value <= high;
}

// Column 1: a "rtsp://" address that parses, with a reachable host and port,
// fitting the address and IP
// fields. *rtmp tells a well-formed "rtmp://" one apart.
bool mainUrl(const QString &text, DataSSV_Source_DevInfo *r, bool *rtmp)
{
    *rtmp = false;
    const QByteArray url = text.toUtf8();
    // The length counts UTF-8 bytes, not characters. A zero byte is refused because parseRtspUrl
    // gets a C string, which would end there while the rest of the text went unchecked.
    if (url.size() > CameraWorkbookImport::kMaxUrlBytes || url.contains('\0'))
        return false;
    char user[128];
    char password[128];
    char host[sizeof r->ip];
    int port = 0;
    int isRtmp = 0;
    if (parseRtspUrl(url.constData(), user, sizeof user, password, sizeof password, host, sizeof host, &port, &isRtmp)
            != kUrlParsed
        || !host[0] || checkStreamHost(text) != StreamHostCheck::Ok)
        return false;
    // The address has passed the parser and host check by now, so the flag means a good address of
    // the wrong kind. The cell is still refused; the flag only picks the message shown.
    if (isRtmp) {
        *rtmp = true;
        return false;
    }
    copyUtf8Field(r->media_url, url);
    copyUtf8Field(r->ip, QByteArray(host));
    // The id is derived from the media_url field, so that field has to be filled before this line.
    copyUtf8Field(r->id, NewSourceRecords::sourceId(r->media_url));
    r->type = NewSourceRecords::kCameraType;
    return true;
}

// The fields of one cell; false when the cell breaks its rule.
bool fillCell(int column, const QString &text, DataSSV_Source_DevInfo *r, bool *rtmp)
{
    int value = 0;
    switch (column) {
    case MainUrl:
        return mainUrl(text.trimmed(), r, rtmp);
    case SubUrl: {
        const QByteArray url = text.trimmed().toUtf8();
        // An empty cell passes this test and the next one, so a camera needs no sub address.
        if (url.size() > CameraWorkbookImport::kMaxUrlBytes || url.contains('\0'))
            return false;
        // Free text, but an address that names its host must name one that
        // can be reached.
        if (text.contains(QLatin1String("://")) && checkStreamHost(text) != StreamHostCheck::Ok)
            return false;
        copyUtf8Field(r->sub_media_url, url);
        return true;
    }
    case Width:
    case Height:
    case SubWidth:
    case SubHeight:
        // Blank cells fail here, since empty text is no number: every size must be given, from 1
        // to 4095.
        if (!inRange(text, 1, kMaxSize, &value))
            return false;
        (column == Width ? r->width : column == Height ? r->height : column == SubWidth ? r->sub_width
                                                                                         : r->sub_height) =
            uint16_t(value);
        return true;
    case Fps:
        if (!inRange(text, 1, kMaxFps, &value))
            return false;
        r->fps = uint8_t(value);
        return true;
    case Encoding:
        if (!inRange(text, 0, 1, &value))
            return false;
        r->encode_type = uint8_t(value);
        r->b_bframe = 0;
        r->ref_frame = value == 0 ? 1 : 2;
        return true;
    case Audio:
        if (!inRange(text, 0, 1, &value))
            return false;
        r->b_audio = uint8_t(value);
        return true;
    case Name: {
        const QByteArray name = text.toUtf8();
        // Refused rather than cut: the list would not show what was typed.
        if (name.size() > CameraWorkbookImport::kMaxNameBytes || name.contains('\0'))
            return false;
        copyUtf8Field(r->name, name);
        return true;
    }
    default:
        return true;
    }
}

} // namespace

XlsxSheetReader::Limits CameraWorkbookImport::limits()
{
    XlsxSheetReader::Limits l;
    l.keepColumns = kLastColumn;
    // The header and the cameras; further rows are only counted.
    l.keepRowsWithCells = kMaxCameras + 1;
    return l;
}

// The text goes through a double, so "25", "25.0" and "2.5e1" all give 25, while "25.5" and "abc"
// are refused. *value stays as it was on failure.
bool CameraWorkbookImport::cellInteger(const QString &text, int *value)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double d = t.toDouble(&ok);
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined.
    if (!ok || !std::isfinite(d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
        return false;
    *value = int(d);
    return true;
}

CameraWorkbookImport::Result CameraWorkbookImport::importFile(const QString &path)
{
    XlsxSheetReader::Sheet sheet;
    QString error;
    if (!XlsxSheetReader::readFile(path, &sheet, &error, limits())) {
        Result result;
        result.status = Status::BadFormat;
        result.detail = error;
        return result;
    }
    return importSheet(sheet);
}

CameraWorkbookImport::Result CameraWorkbookImport::importSheet(const XlsxSheetReader::Sheet &sheet)
{
    Result result;
    result.firstRow = sheet.firstRow;
    result.firstColumn = sheet.firstColumn;
    result.lastRow = sheet.lastRow;
    result.lastColumn = sheet.lastColumn;
    if (sheet.lastColumn < kMinLastColumn) {
        result.status = Status::BadFormat;
        result.detail = QStringLiteral("the used range ends in column %1").arg(sheet.lastColumn);
        return result;
    }
    // The name column may be missing: with a last column of 9 the loop ends before it and the name
    // stays empty from the memset.
    const int lastColumn = std::min(sheet.lastColumn, kLastColumn);
    for (const int row : sheet.rowsWithCells) {
        if (row <= sheet.firstRow)
            continue; // the header
        // The sheet may come from a caller that read it with other limits, so the cap is applied
        // here as well.
        if (result.records.size() >= kMaxCameras) {
            ++result.leftOut;
            continue;
        }
        DataSSV_Source_DevInfo r;
        std::memset(&r, 0, sizeof r);
        for (int column = 1; column <= lastColumn; ++column) {
            bool rtmp = false;
            const bool text = column == MainUrl || column == SubUrl || column == Name;
            if (!fillCell(column, text ? sheet.shown(row, column) : sheet.cell(row, column), &r, &rtmp)) {
                result.status = Status::BadCell;
                result.row = row;
                result.column = column;
                result.notRtsp = rtmp;
                return result;
            }
        }
        // No column gives these values; they are the same for each camera, whatever its audio cell
        // says.
        r.trans_type = 0;
        r.audio_type = 0;
        r.audio_width = 1;
        r.audio_mode = 0;
        r.audio_frame_cnt = 480;
        r.audio_sample_rate = 48000;
        // Reached only when every cell of the row was accepted, so a half-filled record never gets
        // into the list.
        result.records.append(r);
    }
    result.leftOut += sheet.rowsLeftOut;
    return result;
}
