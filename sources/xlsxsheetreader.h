#pragma once

#include <QHash>
#include <QString>
#include <QVector>

class QIODevice;

// What XlsxSheetReader accepts and keeps.
struct XlsxReadLimits
{
    int maxEntries = 256;
    qint64 maxPartBytes = 32 * 1024 * 1024;
    int maxSharedStrings = 200000;
    int keepRows = 1048576;
    int keepColumns = 16384;
    // Rows with a kept cell, at most: cells of further rows are only counted.
    int keepRowsWithCells = 1048576;
};

// The cells of a workbook's first sheet, read from the ZIP container and its
// XML parts without trusting either: entry counts and part sizes are capped
// before and while reading, checksums must match, document type
// declarations are refused, and a cell outside the sheet's bounds or a
// string index outside the string table makes the whole file unreadable.
// Only the cells up to keepRows and keepColumns, of the first
// keepRowsWithCells rows that have any, are kept, so a large sheet costs no
// more memory than the rows a caller uses. A cell whose text is blank is no
// cell. Number cells also keep the text their number format shows
// (xl/styles.xml), for columns meant for text.
class XlsxSheetReader
{
public:
    using Limits = XlsxReadLimits;

    // The used range (numbers from 1, 0 when the sheet is empty): the
    // sheet's own dimension when it gives one, otherwise the cells found.
    struct Sheet
    {
        int firstRow = 0;
        int firstColumn = 0;
        int lastRow = 0;
        int lastColumn = 0;
        QHash<quint64, QString> cells;
        // Of number and truth cells: the text shown for them, where it is
        // not the stored text.
        QHash<quint64, QString> shownText;
        // The rows with kept cells, ascending.
        QVector<int> rowsWithCells;
        // Rows with cells in the kept columns beyond keepRowsWithCells.
        int rowsLeftOut = 0;

        // A number's text as stored ("30", "2.5E+3"); empty for no cell.
        QString cell(int row, int column) const { return cells.value(key(row, column)); }
        // The text the cell shows: "2024-03-05" for a date, "1,234.50"
        // for a formatted number; a text cell's own text.
        QString shown(int row, int column) const
        {
            const quint64 k = key(row, column);
            const auto it = shownText.constFind(k);
            return it != shownText.constEnd() ? *it : cells.value(k);
        }
        bool hasCell(int row, int column) const { return cells.contains(key(row, column)); }
        static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    };

    static constexpr int kMaxRow = 1048576;
    static constexpr int kMaxColumn = 16384;

    // False with *error set (for the log) when the file cannot be read.
    static bool read(QIODevice *device, Sheet *sheet, QString *error, const Limits &limits = Limits());
    static bool readFile(const QString &path, Sheet *sheet, QString *error, const Limits &limits = Limits());

    // "B7" as row 7, column 2; false when malformed or outside the sheet.
    static bool parseCellRef(const QStringRef &ref, int *row, int *column);
};
