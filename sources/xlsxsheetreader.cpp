/*
 * Reads the first sheet of an XLSX container into a map of cell texts, with a second map for the
 * shown texts that differ from them. Control runs from readFile through read, which resets the
 * result and the error, opens the ZIP and runs a Reader over it. The Reader follows the workbook
 * to the sheet's relation, the relation to part names, then loads the strings and styles, and only
 * then the sheet, whose cells refer to both by index. Each step returns false on failure, the
 * first message set is the one kept, and read empties the sheet again so that no half-filled
 * result gets out.
 */
#include "sources/xlsxsheetreader.h"

#include <algorithm>

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <unzip.h>

#include "sources/xlsxnumberformat.h"

namespace {

const char kWorkbookPart[] = "xl/workbook.xml";
const char kWorkbookRelsPart[] = "xl/_rels/workbook.xml.rels";
// The two default part names serve when the relations name no string table or styles; an archive
// that lacks these entries too is still accepted.
const char kDefaultSharedStrings[] = "xl/sharedStrings.xml";
const char kDefaultStyles[] = "xl/styles.xml";
// One cap for two lists in readStyles: the declared number formats and the cell styles.
constexpr int kMaxStyles = 65536;
// A format id below this without a declared code is looked up among the built-in codes; an
// undeclared id from here on counts as General.
constexpr int kFirstCustomFormat = 164;
const char kRelationshipsNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr qint64 kChunk = 64 * 1024;

// Holds the state of one pass over one open archive. The string table, style codes and date system
// are filled by the earlier steps and looked up while cells are read, so an instance is meant for
// a single run.
class Reader
{
public:
    Reader(QuaZip *zip, const XlsxSheetReader::Limits &limits, QString *error)
        : m_zip(zip), m_limits(limits), m_error(error)
    {
    }

    bool run(XlsxSheetReader::Sheet *sheet);

private:
    // Missing leaves the error text alone, so the caller decides whether the part was optional;
    // Failed means a message has already been set.
    enum class Entry { Read, Missing, Failed };

    // Keeps the first message: a caller that adds a general one such as "no workbook" after
    // readEntry has failed does not hide the precise cause. This relies on the error being empty
    // at the start, which read sees to. The constant false lets callers write "return fail(...)".
    bool fail(const QString &why)
    {
        if (m_error->isEmpty())
            *m_error = why;
        return false;
    }
    Entry readEntry(const QString &name, QByteArray *out);
    bool checkXml(QXmlStreamReader &xml, const QString &part);
    bool firstSheetRelation(QString *relationId);
    bool relationTargets(const QString &sheetRelation, QString *sheetPart, QString *stringsPart,
                         QString *stylesPart);
    bool readSharedStrings(const QString &part);
    bool readStyles(const QString &part);
    // The shown text of a number cell in style xf.
    QString shownNumber(const QString &value, int xf) const;
    bool readSheet(const QString &part, XlsxSheetReader::Sheet *sheet);
    // The text of <t> elements inside the current element (rich runs joined,
    // phonetic runs left out), the reader left on its end.
    bool collectText(QXmlStreamReader &xml, QString *text);

    QuaZip *m_zip;
    // Held by reference, like the archive and the error by pointer: all three must outlive the
    // Reader, which read ensures by keeping it local.
    const XlsxSheetReader::Limits &m_limits;
    QString *m_error;
    // Position is meaning here: a cell of type "s" stores only an index into this list.
    QVector<QString> m_strings;
    // Format code by cell style index; empty: General.
    QVector<QString> m_styleCodes;
    // Set from workbook.xml before any cell is formatted; the same day count gives a different
    // date in each system.
    bool m_date1904 = false;
};

// Unpacks a whole entry into memory, with the size checked twice: first as the archive states it,
// which refuses an oversized part before unpacking, then against the bytes that really come out.
// On Failed, out may hold a partial part and must not be used.
Reader::Entry Reader::readEntry(const QString &name, QByteArray *out)
{
    out->clear();
    if (!m_zip->setCurrentFile(name, QuaZip::csSensitive))
        return Entry::Missing;
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info)) {
        fail(name + QStringLiteral(": unreadable entry"));
        return Entry::Failed;
    }
    if (info.uncompressedSize > quint64(m_limits.maxPartBytes)) {
        fail(name + QStringLiteral(": too large"));
        return Entry::Failed;
    }
    QuaZipFile file(m_zip);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(name + QStringLiteral(": cannot be opened"));
        return Entry::Failed;
    }
    QByteArray chunk;
    for (;;) {
        chunk.resize(int(kChunk));
        const qint64 got = file.read(chunk.data(), kChunk);
        if (got < 0) {
            fail(name + QStringLiteral(": damaged"));
            return Entry::Failed;
        }
        if (got == 0)
            break;
        // The stated size may lie: the cap holds on what comes out.
        if (out->size() + got > m_limits.maxPartBytes) {
            fail(name + QStringLiteral(": too large"));
            return Entry::Failed;
        }
        out->append(chunk.constData(), int(got));
    }
    // The ZIP library compares the checksum when the entry is closed after being read to its end,
    // so the error has to be asked for after close; asked before, a mismatch would go unseen.
    file.close();
    if (file.getZipError() != UNZ_OK) {
        fail(name + QStringLiteral(": checksum mismatch"));
        return Entry::Failed;
    }
    return Entry::Read;
}

// Called after each readNext, so a document type declaration is refused as soon as its token
// appears, before any element that could use entities declared in it. It is called again after
// loops, because atEnd() is also true once the parser has stopped on an error.
bool Reader::checkXml(QXmlStreamReader &xml, const QString &part)
{
    if (xml.tokenType() == QXmlStreamReader::DTD)
        return fail(part + QStringLiteral(": document type declarations are not accepted"));
    if (xml.hasError())
        return fail(part + QStringLiteral(": ") + xml.errorString());
    return true;
}

// Stops at the first sheet element in document order, so the remainder of the workbook part is not
// parsed. The date system is picked up on the way, which works because workbookPr stands before
// the sheets in the format.
bool Reader::firstSheetRelation(QString *relationId)
{
    QByteArray data;
    if (readEntry(QString::fromLatin1(kWorkbookPart), &data) != Entry::Read)
        return fail(QStringLiteral("no workbook"));
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!checkXml(xml, QString::fromLatin1(kWorkbookPart)))
            return false;
        if (xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
            const QStringRef v = xml.attributes().value(QLatin1String("date1904"));
            m_date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        }
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            *relationId = xml.attributes().value(QLatin1String(kRelationshipsNs), QLatin1String("id")).toString();
            // The id attribute is looked up by namespace and not by prefix, so a writer may bind
            // any prefix; an id without the namespace is not found and ends here.
            if (relationId->isEmpty())
                return fail(QStringLiteral("the first sheet has no relation"));
            return true;
        }
    }
    if (!checkXml(xml, QString::fromLatin1(kWorkbookPart)))
        return false;
    return fail(QStringLiteral("the workbook has no sheet"));
}

// A relation's target as an entry name: relative to "xl/", or absolute.
bool partName(const QString &target, QString *name)
{
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml"
    // gives the same name, since entry names in the archive have no leading slash.
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    const QStringList parts = path.split(QLatin1Char('/'));
    // An empty piece comes from a doubled or trailing slash, or from an empty target, which leaves
    // just "xl/". Paths that step upwards are refused and not resolved.
    if (parts.contains(QStringLiteral("..")) || parts.contains(QString()))
        return false;
    *name = path;
    return true;
}

// Goes through the relations once and sorts them out: the sheet is matched by its id, strings and
// styles by the end of their type, as the part of the type before it can differ between writers.
// For these two the first match wins, and either may stay empty; only the sheet is required.
bool Reader::relationTargets(const QString &sheetRelation, QString *sheetPart, QString *stringsPart,
                             QString *stylesPart)
{
    QByteArray data;
    if (readEntry(QString::fromLatin1(kWorkbookRelsPart), &data) != Entry::Read)
        return fail(QStringLiteral("no workbook relations"));
    QXmlStreamReader xml(data);
    sheetPart->clear();
    stringsPart->clear();
    stylesPart->clear();
    while (!xml.atEnd()) {
        xml.readNext();
        if (!checkXml(xml, QString::fromLatin1(kWorkbookRelsPart)))
            return false;
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString target = a.value(QLatin1String("Target")).toString();
        if (a.value(QLatin1String("Id")) == sheetRelation) {
            if (!partName(target, sheetPart))
                return fail(QStringLiteral("the sheet's target is not in the workbook"));
        } else if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")) && stringsPart->isEmpty()) {
            if (!partName(target, stringsPart))
                return fail(QStringLiteral("the string table's target is not in the workbook"));
        } else if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/styles")) && stylesPart->isEmpty()) {
            if (!partName(target, stylesPart))
                return fail(QStringLiteral("the styles' target is not in the workbook"));
        }
    }
    if (!checkXml(xml, QString::fromLatin1(kWorkbookRelsPart)))
        return false;
    if (sheetPart->isEmpty())
        return fail(QStringLiteral("the first sheet's relation is missing"));
    return true;
}

bool Reader::collectText(QXmlStreamReader &xml, QString *text)
{
    int phonetic = 0;
    // Counts the open elements, starting with the one the reader already stands on; reaching 0
    // means its end tag was just read. For <si><r><t>Ab</t></r><r><t>c</t></r></si> the text is
    // "Abc" and the reader rests on </si>.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (!checkXml(xml, QStringLiteral("text")))
            return false;
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                // readElementText consumes the end tag of <t> as well, so the loop never sees it;
                // the depth is lowered by hand below to make up for that.
                const QString part = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (!checkXml(xml, QStringLiteral("text")))
                    return false;
                text->append(part);
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
        }
    }
    return checkXml(xml, QStringLiteral("text"));
}

bool Reader::readSharedStrings(const QString &part)
{
    QByteArray data;
    const Entry entry = readEntry(part, &data);
    if (entry == Entry::Missing)
        return true; // a workbook of numbers and inline strings has none
    if (entry == Entry::Failed)
        return false;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!checkXml(xml, part))
            return false;
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            if (m_strings.size() >= m_limits.maxSharedStrings)
                return fail(QStringLiteral("too many shared strings"));
            QString text;
            if (!collectText(xml, &text))
                return false;
            // An entry without text is appended too, otherwise every later index would point one
            // string too far.
            m_strings.append(text);
        }
    }
    return checkXml(xml, part);
}

// Resolves each cell style straight to its format code, so that a cell needs one lookup by index.
// This depends on numFmt elements coming before cellXfs, as the format orders them.
bool Reader::readStyles(const QString &part)
{
    QByteArray data;
    const Entry entry = readEntry(part, &data);
    if (entry == Entry::Missing)
        return true; // every cell in General
    if (entry == Entry::Failed)
        return false;
    QHash<int, QString> custom;
    QXmlStreamReader xml(data);
    // The styles part has xf elements in other lists too, such as cellStyleXfs. Cells index only
    // those in cellXfs, so counting the others would shift every style.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!checkXml(xml, part))
            return false;
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            if (custom.size() >= kMaxStyles)
                return fail(QStringLiteral("too many number formats"));
            // Codes are cut to 256 characters, which together with the cap on their number bounds
            // the memory they take.
            custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                          a.value(QLatin1String("formatCode")).toString().left(256));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (xml.name() == QLatin1String("xf") && inCellXfs) {
            if (m_styleCodes.size() >= kMaxStyles)
                return fail(QStringLiteral("too many cell styles"));
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            // A declared code wins even for an id below 164. Without one, id 14 gives the built-in
            // "yyyy/m/d", while an undeclared 170 gives an empty code, General.
            m_styleCodes.append(custom.contains(id) ? custom.value(id)
                                : id < kFirstCustomFormat ? XlsxNumberFormat::builtInCode(id)
                                                          : QString());
            xml.skipCurrentElement();
            if (!checkXml(xml, part))
                return false;
        }
    }
    return checkXml(xml, part);
}

// Text that does not parse as a number is returned unchanged, and a style index outside the table
// falls back to General, so formatting never makes the file fail.
QString Reader::shownNumber(const QString &value, int xf) const
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok)
        return value;
    const QString code = xf >= 0 && xf < m_styleCodes.size() ? m_styleCodes.at(xf) : QString();
    return XlsxNumberFormat::format(v, code, m_date1904);
}

// Streams through the sheet once. Every cell is parsed and checked, even one beyond the keep
// limits, so a bad reference or string index in a dropped cell still fails the whole read.
// References may be left out in the format; the current row and column supply them.
bool Reader::readSheet(const QString &part, XlsxSheetReader::Sheet *sheet)
{
    QByteArray data;
    if (readEntry(part, &data) != Entry::Read)
        return fail(QStringLiteral("no sheet"));
    QXmlStreamReader xml(data);
    bool haveDimension = false;
    int minRow = 0, minColumn = 0, maxRow = 0, maxColumn = 0;
    int currentRow = 0;
    int currentColumn = 0;
    QSet<int> keptRows;
    int lastLeftOut = 0;
    int lastKeptRow = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!checkXml(xml, part))
            return false;
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("dimension")) {
            const QStringRef ref = xml.attributes().value(QLatin1String("ref"));
            const QVector<QStringRef> ends = ref.split(QLatin1Char(':'));
            int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
            // A single reference such as "B2" splits into one piece, so first and last are the
            // same and the range is one cell. A missing or empty ref gives one empty piece, which
            // does not parse.
            if (ends.size() > 2 || !XlsxSheetReader::parseCellRef(ends.first(), &r1, &c1)
                || !XlsxSheetReader::parseCellRef(ends.last(), &r2, &c2) || r2 < r1 || c2 < c1)
                return fail(QStringLiteral("bad dimension"));
            sheet->firstRow = r1;
            sheet->firstColumn = c1;
            sheet->lastRow = r2;
            sheet->lastColumn = c2;
            haveDimension = true;
        } else if (name == QLatin1String("row")) {
            const QStringRef r = xml.attributes().value(QLatin1String("r"));
            bool ok = true;
            // A row without a number follows the previous one: after row 7 it is row 8. The range
            // check also catches a count that runs past the last row.
            const int row = r.isEmpty() ? currentRow + 1 : r.toInt(&ok);
            if (!ok || row < 1 || row > XlsxSheetReader::kMaxRow)
                return fail(QStringLiteral("bad row number"));
            currentRow = row;
            // Restarted so that the first cell without a reference lands in column 1.
            currentColumn = 0;
        } else if (name == QLatin1String("c")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringRef ref = a.value(QLatin1String("r"));
            const QString type = a.value(QLatin1String("t")).toString();
            const QStringRef styleText = a.value(QLatin1String("s"));
            const int style = styleText.isEmpty() ? 0 : styleText.toInt();
            int row = currentRow;
            int column = currentColumn + 1;
            if (!ref.isEmpty() && !XlsxSheetReader::parseCellRef(ref, &row, &column))
                return fail(QStringLiteral("bad cell reference"));
            // parseCellRef has its own bounds, so this is for positions that were counted: a cell
            // before any row has row 0, and one after the last column would be 16385.
            if (row < 1 || column > XlsxSheetReader::kMaxColumn)
                return fail(QStringLiteral("bad cell reference"));
            // The cell's own reference takes over the position: after "D7", a cell without one is
            // E7.
            currentRow = row;
            currentColumn = column;
            QString value;
            bool haveValue = false;
            // The cell's children: <v> (value), <is> (inline string), <f>.
            while (!xml.atEnd()) {
                xml.readNext();
                if (!checkXml(xml, part))
                    return false;
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    if (!checkXml(xml, part))
                        return false;
                    haveValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    value.clear();
                    if (!collectText(xml, &value))
                        return false;
                    haveValue = true;
                } else {
                    // Skips the whole subtree, so that a formula's text or nested elements are not
                    // taken for the cell's value.
                    xml.skipCurrentElement();
                    if (!checkXml(xml, part))
                        return false;
                }
            }
            if (!checkXml(xml, part))
                return false;
            // For this type the stored value is an index: "3" stands for the fourth shared string.
            // It is swapped for the text before the blank test, so a reference to a blank string
            // also counts as no cell.
            if (type == QLatin1String("s") && haveValue) {
                bool ok = false;
                const int index = value.trimmed().toInt(&ok);
                if (!ok || index < 0 || index >= m_strings.size())
                    return fail(QStringLiteral("string index out of range"));
                value = m_strings.at(index);
            }
            // A styled empty cell, or one of only blanks: no value.
            if (!haveValue || value.trimmed().isEmpty())
                continue;
            // 0 means nothing found yet, which is unambiguous as rows and columns start at 1. The
            // range is widened before the keep limits apply, so it covers cells that are then
            // dropped.
            if (minRow == 0 || row < minRow)
                minRow = row;
            if (minColumn == 0 || column < minColumn)
                minColumn = column;
            maxRow = std::max(maxRow, row);
            maxColumn = std::max(maxColumn, column);
            if (row > m_limits.keepRows || column > m_limits.keepColumns)
                continue;
            // Cells of a row normally come together, so comparing with the last kept row spares a
            // set lookup for all but the first of them.
            if (row != lastKeptRow && !keptRows.contains(row)) {
                // With room for 2 rows and cells in rows 1, 2, 5, 5 and 7, rows 1 and 2 are kept;
                // row 5 is counted once, its second cell matching lastLeftOut, and row 7 makes
                // rowsLeftOut 2. Rows already kept go on taking cells after the limit is reached.
                if (keptRows.size() >= m_limits.keepRowsWithCells) {
                    // Rows come in order; a row number seen again later
                    // counts again, which only a hand-made file does.
                    if (row != lastLeftOut)
                        ++sheet->rowsLeftOut;
                    lastLeftOut = row;
                    continue;
                }
                keptRows.insert(row);
            }
            lastKeptRow = row;
            const quint64 key = XlsxSheetReader::Sheet::key(row, column);
            sheet->cells.insert(key, value);
            if (type.isEmpty() || type == QLatin1String("n")) {
                // Most numbers show as stored: those are not kept twice, and
                // a short one in General (as writers store numbers: the
                // shortest text that reads back) is not even formatted.
                const bool general = style < 0 || style >= m_styleCodes.size() || m_styleCodes.at(style).isEmpty();
                // The 11 characters match the width General shows at most, and an exponent is
                // excluded because General may write such a number differently. "1234.5" is plain,
                // "2.5E+3" goes through the formatter.
                const bool plain = general && value.size() <= 11 && !value.contains(QLatin1Char('E'))
                                   && !value.contains(QLatin1Char('e'));
                if (!plain) {
                    QString shown = shownNumber(value, style);
                    if (shown != value)
                        sheet->shownText.insert(key, std::move(shown));
                }
            }
            else if (type == QLatin1String("b"))
                sheet->shownText.insert(key, value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE")
                                                                                    : QStringLiteral("FALSE"));
        }
    }
    if (!checkXml(xml, part))
        return false;
    // The set has no useful order, so the rows are sorted to give the ascending list that Sheet
    // promises.
    sheet->rowsWithCells = QVector<int>(keptRows.begin(), keptRows.end());
    std::sort(sheet->rowsWithCells.begin(), sheet->rowsWithCells.end());
    // Without a stated dimension the range is that of the cells found; if there were none, all
    // four numbers are still 0, the mark of an empty sheet.
    if (!haveDimension) {
        sheet->firstRow = minRow;
        sheet->firstColumn = minColumn;
        sheet->lastRow = maxRow;
        sheet->lastColumn = maxColumn;
    }
    return true;
}

// The order is fixed: the relation id leads to the part names, and strings, styles and date system
// must be loaded before readSheet resolves cells against them.
bool Reader::run(XlsxSheetReader::Sheet *sheet)
{
    if (m_zip->getEntriesCount() > m_limits.maxEntries)
        return fail(QStringLiteral("too many entries"));
    QString relation;
    QString sheetPart;
    QString stringsPart;
    QString stylesPart;
    if (!firstSheetRelation(&relation) || !relationTargets(relation, &sheetPart, &stringsPart, &stylesPart))
        return false;
    if (!readSharedStrings(stringsPart.isEmpty() ? QString::fromLatin1(kDefaultSharedStrings) : stringsPart))
        return false;
    if (!readStyles(stylesPart.isEmpty() ? QString::fromLatin1(kDefaultStyles) : stylesPart))
        return false;
    return readSheet(sheetPart, sheet);
}

} // namespace

// Letters are read as a base-26 number with digits 1 to 26, so "AA10" gives 1, then 1 * 26 + 1 =
// 27, and row 10. Only plain capitals followed by digits pass: "b7", "$B$7", "B" and "7" are
// refused. On failure row and column are left untouched.
bool XlsxSheetReader::parseCellRef(const QStringRef &ref, int *row, int *column)
{
    int i = 0;
    const int n = ref.size();
    qint64 col = 0;
    while (i < n && ref.at(i).isUpper() && ref.at(i).unicode() < 128) {
        col = col * 26 + (ref.at(i).unicode() - 'A' + 1);
        // Tested after each letter, so a long run of letters stops early and cannot overflow.
        // "XFD" is exactly 16384 and passes; "XFE" does not. The row below is bounded in the same
        // way.
        if (col > kMaxColumn)
            return false;
        ++i;
    }
    if (i == 0 || i == n)
        return false;
    qint64 r = 0;
    for (; i < n; ++i) {
        const ushort c = ref.at(i).unicode();
        if (c < '0' || c > '9')
            return false;
        r = r * 10 + (c - '0');
        if (r > kMaxRow)
            return false;
    }
    // Catches "A0", whose digits are valid but which names no row.
    if (r < 1)
        return false;
    *row = int(r);
    *column = int(col);
    return true;
}

bool XlsxSheetReader::read(QIODevice *device, Sheet *sheet, QString *error, const Limits &limits)
{
    *sheet = Sheet();
    error->clear();
    QuaZip zip(device);
    if (!zip.open(QuaZip::mdUnzip)) {
        *error = QStringLiteral("not a readable ZIP file");
        return false;
    }
    Reader reader(&zip, limits, error);
    const bool ok = reader.run(sheet);
    zip.close();
    // A failure can come after many cells were stored, so the result is emptied: callers get a
    // full sheet or an empty one.
    if (!ok)
        *sheet = Sheet();
    return ok;
}

bool XlsxSheetReader::readFile(const QString &path, Sheet *sheet, QString *error, const Limits &limits)
{
    // The file lives on this stack frame, which is long enough because read finishes with it
    // before returning. If opening fails, read is not reached, so the sheet is reset here.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *sheet = Sheet();
        *error = file.errorString();
        return false;
    }
    return read(&file, sheet, error, limits);
}
