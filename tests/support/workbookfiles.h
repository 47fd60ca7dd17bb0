#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Workbooks for the tests: written by libxlsxwriter (a real writer, run as
// the tool trivane_xlsxwrite), and
// taken apart and put together again entry by entry to derive damaged or
// hostile files from them.
namespace WorkbookFiles {

// One row per list; a QString cell is a string, a number a number, an
// invalid QVariant no cell. inlineStrings writes strings in the cells (the
// writer's constant-memory mode) instead of a shared string table.
bool write(const QString &path, const QList<QVariantList> &rows, bool inlineStrings = false);
// A cell far from the rows (numbers from 1, as the sheet counts).
struct FarCell
{
    int row;
    int column;
    QVariant value;
};
bool write(const QString &path, const QList<QVariantList> &rows, const QList<FarCell> &farCells,
           bool inlineStrings = false);
// Cells beside strings and numbers: a formatted cell without value, a
// number in a number format, a date in a date format.
QVariant blank();
QVariant formatted(double number, const QString &format);
QVariant date(const QDate &date, const QString &format);

using Entries = QList<QPair<QString, QByteArray>>;
// Every entry of a ZIP file, in order; empty when unreadable.
Entries entries(const QString &path);
bool writeZip(const QString &path, const Entries &entries);
QByteArray entry(const Entries &entries, const QString &name);
void setEntry(Entries *entries, const QString &name, const QByteArray &content);

// Changes the stated uncompressed size or CRC of an entry, in both its local
// and central headers of the ZIP bytes; false when the entry is not found.
bool patchUncompressedSize(QByteArray *zip, const QString &name, quint32 size);
bool patchCrc(QByteArray *zip, const QString &name, quint32 crc);

// The camera list's header row and a valid row n (address
// rtsp://10.0.<n/250>.<n%250+1>/live<n>, 1920x1080 at 30, 640x360, H.264,
// audio, named "cam<n>").
QVariantList cameraHeader();
QVariantList cameraRow(int n);

} // namespace WorkbookFiles
