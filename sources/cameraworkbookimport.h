#pragma once

#include <QList>
#include <QString>

#include "db/datassvsourcedevinfo.h"
#include "sources/xlsxsheetreader.h"

// A camera list workbook turned into camera records: the first row of the
// used range is a header, each row after it with a value in any of columns
// 1 to 10 gives one camera (main address, sub address, main width and
// height, frame rate, sub width and height, encoding, audio, name), up to
// kMaxCameras of them; rows without a value are skipped wherever they are
// (the formatted blank rows a spreadsheet leaves, a stray far cell). The
// address and name columns take the text the sheet shows (a date or number
// typed there as the sheet shows it); blanks around an address are
// trimmed. The first cell that breaks its rule ends the import; the
// records of the rows before it are kept. No widgets.
class CameraWorkbookImport
{
public:
    enum class Status {
        Ok,
        BadFormat, // not a readable workbook, or the used range ends before column 9
        BadCell,   // row and column say where; notRtsp for an "rtmp://" main address
    };

    struct Result
    {
        Status status = Status::Ok;
        int row = 0;
        int column = 0;
        bool notRtsp = false;
        QString detail; // why the file could not be read, for the log
        QList<DataSSV_Source_DevInfo> records;
        // Camera rows after the first kMaxCameras, not taken.
        int leftOut = 0;
        // The used range as read, for the log.
        int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    };

    static constexpr int kMaxCameras = 5000;
    static constexpr int kMinLastColumn = 9;
    static constexpr int kLastColumn = 10;
    static constexpr int kMaxUrlBytes = 127;
    static constexpr int kMaxNameBytes = 63;

    // The reader's limits for these workbooks: only the cells used are kept.
    static XlsxSheetReader::Limits limits();

    static Result importFile(const QString &path);
    static Result importSheet(const XlsxSheetReader::Sheet &sheet);

    // A cell's integer: a number without fraction, or digits; false else.
    static bool cellInteger(const QString &text, int *value);
};
