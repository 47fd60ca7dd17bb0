/*
 * Produces spreadsheets for tests in two ways. Rows are turned into JSON and piped to an external
 * writer process, which is given the path to write. An existing package can also be read into a
 * list of named byte arrays, altered and zipped again. The two patch functions work on raw ZIP
 * bytes, so they belong after writeZip, which computes sizes and CRCs anew.
 */
#include "tests/support/workbookfiles.h"

#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace WorkbookFiles {

namespace {

QJsonValue jsonCell(const QVariant &v)
{
    if (!v.isValid())
        return QJsonValue();
    if (v.type() == QVariant::String)
        return v.toString();
    if (v.type() == QVariant::Map)
        return QJsonObject::fromVariantMap(v.toMap());
    return v.toDouble();
}

bool run(const QString &path, const QJsonDocument &doc, bool inlineStrings)
{
    QProcess writer;
    QStringList args;
    if (inlineStrings)
        args << QStringLiteral("--inline");
    args << path;
    writer.start(QStringLiteral(TRIVANE_XLSXWRITE), args);
    if (!writer.waitForStarted())
        return false;
    writer.write(doc.toJson(QJsonDocument::Compact));
    // Gives the tool its end of input; a reader waiting for that would otherwise sit until the 120
    // s run out.
    writer.closeWriteChannel();
    return writer.waitForFinished(120000) && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0;
}

QJsonArray jsonRows(const QList<QVariantList> &rows)
{
    QJsonArray json;
    for (const QVariantList &row : rows) {
        QJsonArray cells;
        for (const QVariant &v : row)
            cells.append(jsonCell(v));
        json.append(cells);
    }
    return json;
}

} // namespace

bool write(const QString &path, const QList<QVariantList> &rows, bool inlineStrings)
{
    return run(path, QJsonDocument(jsonRows(rows)), inlineStrings);
}

bool write(const QString &path, const QList<QVariantList> &rows, const QList<FarCell> &farCells, bool inlineStrings)
{
    QJsonArray far;
    // FarCell counts from 1 and the JSON from 0: row 5, column 3 is sent as 4, 2.
    for (const FarCell &c : farCells)
        far.append(QJsonArray{c.row - 1, c.column - 1, jsonCell(c.value)});
    // The root is an object here, while the other overload sends a bare array of rows.
    QJsonObject doc;
    doc.insert(QStringLiteral("rows"), jsonRows(rows));
    doc.insert(QStringLiteral("cells"), far);
    return run(path, QJsonDocument(doc), inlineStrings);
}

QVariant blank()
{
    return QVariantMap{{QStringLiteral("blank"), true}};
}

QVariant formatted(double number, const QString &format)
{
    return QVariantMap{{QStringLiteral("number"), number}, {QStringLiteral("format"), format}};
}

QVariant date(const QDate &date, const QString &format)
{
    return QVariantMap{{QStringLiteral("date"), date.toString(Qt::ISODate)}, {QStringLiteral("format"), format}};
}

Entries entries(const QString &path)
{
    Entries result;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return result;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile file(&zip);
        // An entry that cannot be opened discards those already read, so the caller does not
        // mistake a part for the archive.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        result.append({zip.getCurrentFileName(), file.readAll()});
    }
    return result;
}

bool writeZip(const QString &path, const Entries &entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto &e : entries) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first)))
            return false;
        if (file.write(e.second) != e.second.size())
            return false;
        file.close();
        // Asked after close, because closing is what completes the entry.
        if (file.getZipError() != 0)
            return false;
    }
    // Closing writes the central directory, so the archive's error counts only after it.
    zip.close();
    return zip.getZipError() == 0;
}

// A missing entry and an empty one both give an empty array.
QByteArray entry(const Entries &entries, const QString &name)
{
    for (const auto &e : entries) {
        if (e.first == name)
            return e.second;
    }
    return QByteArray();
}

// Replacing keeps the entry's position; a new name goes to the end. Of several entries with the
// same name only the first changes.
void setEntry(Entries *entries, const QString &name, const QByteArray &content)
{
    for (auto &e : *entries) {
        if (e.first == name) {
            e.second = content;
            return;
        }
    }
    entries->append({name, content});
}

namespace {

// Writes the 32-bit value at the offsets from each header of the entry.
bool patchHeaders(QByteArray *zip, const QString &name, int localOffset, int centralOffset, quint32 value)
{
    const QByteArray wanted = name.toUtf8();
    bool found = false;
    // Offsets count from the signature. The name follows 30 fixed bytes in a local header and 46
    // in a central one.
    const struct
    {
        const char *signature;
        int nameLengthAt;
        int nameAt;
        int valueAt;
    } kinds[] = {{"PK\x03\x04", 26, 30, localOffset}, {"PK\x01\x02", 28, 46, centralOffset}};
    for (const auto &k : kinds) {
        for (int at = zip->indexOf(k.signature); at >= 0; at = zip->indexOf(k.signature, at + 4)) {
            // Stops at a header cut off by the end of the bytes, before its length or value is
            // touched.
            if (at + k.nameAt > zip->size())
                break;
            const int length = qFromLittleEndian<quint16>(zip->constData() + at + k.nameLengthAt);
            // Also drops signature bytes that turn up by chance inside file data.
            if (zip->mid(at + k.nameAt, length) != wanted)
                continue;
            qToLittleEndian<quint32>(value, zip->data() + at + k.valueAt);
            found = true;
        }
    }
    return found;
}

} // namespace

// The central header has one more 2-byte version field in front, so its offsets are 2 larger than
// the local ones, here and in patchCrc.
bool patchUncompressedSize(QByteArray *zip, const QString &name, quint32 size)
{
    return patchHeaders(zip, name, 22, 24, size);
}

bool patchCrc(QByteArray *zip, const QString &name, quint32 crc)
{
    return patchHeaders(zip, name, 14, 16, crc);
}

QVariantList cameraHeader()
{
    return {QStringLiteral("主码流地址"), QStringLiteral("子码流地址"), QStringLiteral("宽"), QStringLiteral("高"),
            QStringLiteral("帧率"), QStringLiteral("子码流宽"), QStringLiteral("子码流高"), QStringLiteral("编码"),
            QStringLiteral("音频"), QStringLiteral("名称")};
}

QVariantList cameraRow(int n)
{
    const QString host = QStringLiteral("10.0.%1.%2").arg(n / 250).arg(n % 250 + 1);
    return {QStringLiteral("rtsp://%1/live%2").arg(host).arg(n), QStringLiteral("rtsp://%1/sub%2").arg(host).arg(n),
            1920, 1080, 30, 640, 360, 0, 1, QStringLiteral("cam%1").arg(n)};
}

} // namespace WorkbookFiles
