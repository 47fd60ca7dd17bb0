/*
 * Checks the XLSX sheet reader on workbooks made at run time. initTestCase() writes one plain
 * workbook and keeps both its bytes and its unpacked entries; the later tests read that file or
 * work on copies, so they don't affect each other. hostileFiles() damages a copy in one way per
 * row, either in the raw archive bytes or in an entry that is then zipped again, and wants a
 * refusal that leaves the sheet empty. The other tests cover cell values, the used range, the
 * limits on kept cells and the parsing of cell references.
 */
#include <QtTest>

#include <QBuffer>
#include <QTemporaryDir>

#include "sources/xlsxsheetreader.h"
#include "tests/support/workbookfiles.h"

namespace WF = WorkbookFiles;

namespace {
const QString kSheet = QStringLiteral("xl/worksheets/sheet1.xml");
const QString kStrings = QStringLiteral("xl/sharedStrings.xml");

bool readBytes(const QByteArray &bytes, XlsxSheetReader::Sheet *sheet, QString *error,
               const XlsxSheetReader::Limits &limits = XlsxSheetReader::Limits())
{
    // QBuffer takes a pointer to a byte array it may change, so it gets a copy. The copy is
    // declared first and thus outlives the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return XlsxSheetReader::read(&buffer, sheet, error, limits);
}
} // namespace

class TstXlsxSheetReader : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this slot before the others and skips them if it fails, so they can rely on
    // m_plain and m_entries being filled.
    void initTestCase();
    void cellsAndRange();
    void inlineStringsWithoutDimension();
    void keptCellsAreBounded();
    void cellRefs_data();
    void cellRefs();
    void hostileFiles_data();
    void hostileFiles();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QByteArray m_plain; // the written workbook's bytes
    WF::Entries m_entries;
};

void TstXlsxSheetReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A null QVariant leaves a gap. 名称 occurs twice, in A1 and A4, so two cells carry the same
    // string, and D4 stretches the range to four columns.
    QVERIFY(WF::write(path("plain.xlsx"),
                      {{QStringLiteral("名称"), QStringLiteral("数")},
                       {QStringLiteral("a & <b>"), 30},
                       {QVariant(), 2.5},
                       {QStringLiteral("名称"), QVariant(), QVariant(), 7}}));
    QFile file(path("plain.xlsx"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_plain = file.readAll();
    m_entries = WF::entries(path("plain.xlsx"));
    // The hostile cases edit these two entries by name; if the writer named them otherwise, the
    // edits would miss.
    QVERIFY(!WF::entry(m_entries, kSheet).isEmpty());
    QVERIFY(!WF::entry(m_entries, kStrings).isEmpty());
}

void TstXlsxSheetReader::cellsAndRange()
{
    XlsxSheetReader::Sheet sheet;
    QString error;
    QVERIFY2(XlsxSheetReader::readFile(path("plain.xlsx"), &sheet, &error), qPrintable(error));
    QCOMPARE((QList<int>{sheet.firstRow, sheet.firstColumn, sheet.lastRow, sheet.lastColumn}),
             (QList<int>{1, 1, 4, 4}));
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("名称"));
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("a & <b>"));
    QCOMPARE(sheet.cell(2, 2), QStringLiteral("30"));
    QCOMPARE(sheet.cell(3, 2), QStringLiteral("2.5"));
    // A3 was written as a null QVariant: a gap inside the range counts as no cell, not as an empty
    // one.
    QVERIFY(!sheet.hasCell(3, 1));
    QCOMPARE(sheet.cell(4, 1), QStringLiteral("名称"));
    QCOMPARE(sheet.cell(4, 4), QStringLiteral("7"));
}

void TstXlsxSheetReader::inlineStringsWithoutDimension()
{
    QVERIFY(WF::write(path("inline.xlsx"), {{QVariant(), QStringLiteral("x")}, {QVariant(), 1, QStringLiteral("富")}},
                      true));
    WF::Entries entries = WF::entries(path("inline.xlsx"));
    QByteArray xml = WF::entry(entries, kSheet);
    // Makes sure the writer did put the strings into the sheet; with shared strings the test would
    // pass without proving anything.
    QVERIFY(xml.contains("inlineStr"));
    const int at = xml.indexOf("<dimension");
    QVERIFY(at > 0);
    // Cuts the whole dimension element: from its start to the end of the next "/>", the + 2
    // covering those two characters. Without it the reader has to work out the range from the
    // cells.
    xml.remove(at, xml.indexOf("/>", at) + 2 - at);
    WF::setEntry(&entries, kSheet, xml);
    QVERIFY(WF::writeZip(path("inline2.xlsx"), entries));
    XlsxSheetReader::Sheet sheet;
    QString error;
    QVERIFY2(XlsxSheetReader::readFile(path("inline2.xlsx"), &sheet, &error), qPrintable(error));
    // The range of the cells found, not starting at A1.
    QCOMPARE((QList<int>{sheet.firstRow, sheet.firstColumn, sheet.lastRow, sheet.lastColumn}),
             (QList<int>{1, 2, 2, 3}));
    QCOMPARE(sheet.cell(1, 2), QStringLiteral("x"));
    QCOMPARE(sheet.cell(2, 3), QStringLiteral("富"));
}

void TstXlsxSheetReader::keptCellsAreBounded()
{
    XlsxSheetReader::Limits limits;
    limits.keepRows = 2;
    limits.keepColumns = 1;
    XlsxSheetReader::Sheet sheet;
    QString error;
    QVERIFY(XlsxSheetReader::readFile(path("plain.xlsx"), &sheet, &error, limits));
    // Two rows of one column keep A1 and A2 only, out of the cells in a 4 by 4 range.
    QCOMPARE(sheet.cells.size(), 2);
    QCOMPARE(sheet.lastRow, 4); // the range is still the sheet's
}

void TstXlsxSheetReader::cellRefs_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<int>("row"); // 0: refused
    QTest::addColumn<int>("column");
    QTest::newRow("A1") << "A1" << 1 << 1;
    QTest::newRow("J5000") << "J5000" << 5000 << 10;
    // The last cell a sheet can have: X, F, D are 24, 6, 4, so 24 * 676 + 6 * 26 + 4 = 16384. The
    // next two rows go one column and one row beyond it.
    QTest::newRow("XFD1048576") << "XFD1048576" << 1048576 << 16384;
    QTest::newRow("XFE1") << "XFE1" << 0 << 0;
    QTest::newRow("A1048577") << "A1048577" << 0 << 0;
    // Far out of range in both parts, so the limits must hold before the numbers grow too large
    // for an int.
    QTest::newRow("ZZZZ99999999") << "ZZZZ99999999" << 0 << 0;
    QTest::newRow("A0") << "A0" << 0 << 0;
    QTest::newRow("lower") << "a1" << 0 << 0;
    QTest::newRow("no row") << "AB" << 0 << 0;
    QTest::newRow("no column") << "12" << 0 << 0;
    QTest::newRow("sign") << "A-1" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TstXlsxSheetReader::cellRefs()
{
    QFETCH(QString, ref);
    QFETCH(int, row);
    QFETCH(int, column);
    int r = -1;
    int c = -1;
    // Row 0 in the table marks a refusal, since real rows count from 1. For a refused reference r
    // and c are not looked at.
    QCOMPARE(XlsxSheetReader::parseCellRef(QStringRef(&ref), &r, &c), row != 0);
    if (row) {
        QCOMPARE(r, row);
        QCOMPARE(c, column);
    }
}

void TstXlsxSheetReader::hostileFiles_data()
{
    // The numbers select the cases of the switch in hostileFiles(). A row without a case there
    // would read the undamaged workbook and fail the test, as a refusal is expected.
    QTest::addColumn<int>("kind");
    QTest::newRow("not a zip") << 0;
    QTest::newRow("cut in half") << 1;
    QTest::newRow("truncated directory") << 2;
    QTest::newRow("crc mismatch") << 3;
    QTest::newRow("entry claiming 4 GB") << 4;
    QTest::newRow("100 MB string table") << 5;
    QTest::newRow("doctype") << 6;
    QTest::newRow("string index out of range") << 7;
    QTest::newRow("cell ZZZZ99999999") << 8;
    QTest::newRow("sheet and strings swapped") << 9;
    QTest::newRow("too many entries") << 10;
    QTest::newRow("no workbook") << 11;
    QTest::newRow("sheet target outside") << 12;
    QTest::newRow("entity expansion") << 13;
    QTest::newRow("bytes flipped in the sheet") << 14;
    QTest::newRow("too many shared strings") << 15;
}

void TstXlsxSheetReader::hostileFiles()
{
    QFETCH(int, kind);
    QByteArray bytes = m_plain;
    WF::Entries entries = m_entries;
    bool rezip = false;
    const QByteArray sheetXml = WF::entry(entries, kSheet);
    XlsxSheetReader::Limits limits;
    switch (kind) {
    // Starts with the signature of a ZIP end record, so a search for that signature succeeds but
    // no valid record follows.
    case 0: bytes = "PK\x05\x06 this is not a workbook"; break;
    // A ZIP keeps its directory at the end, so half a file has lost it.
    case 1: bytes.truncate(bytes.size() / 2); break;
    // The end record takes 22 bytes when it has no comment, so 30 bytes also reach into the
    // directory before it.
    case 2: bytes.chop(30); break;
    case 3: QVERIFY(WF::patchCrc(&bytes, kSheet, 0x12345678)); break;
    // Just under 4 GB, and below 0xFFFFFFFF, which in a ZIP refers to a separate 64-bit size. The
    // data itself stays small: the claim must not be believed.
    case 4: QVERIFY(WF::patchUncompressedSize(&bytes, kSheet, 0xFFFFFFF0u)); break;
    case 5: {
        QByteArray big = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        // Each string takes 1016 bytes with its tags, so the loop adds about 103,000 of them.
        const QByteArray one = "<si><t>" + QByteArray(1000, 'x') + "</t></si>";
        while (big.size() < 100 * 1024 * 1024)
            big += one;
        big += "</sst>";
        WF::setEntry(&entries, kStrings, big);
        rezip = true;
        break;
    }
    case 6: {
        QByteArray xml = WF::entry(entries, kStrings);
        xml.insert(xml.indexOf("?>") + 2, "<!DOCTYPE sst [<!ENTITY x \"y\">]>");
        WF::setEntry(&entries, kStrings, xml);
        rezip = true;
        break;
    }
    case 7: {
        QByteArray xml = sheetXml;
        const int at = xml.indexOf("t=\"s\"><v>");
        QVERIFY(at > 0);
        // Puts a 9 before the index of the first string cell: 0 becomes 90, far past the few
        // strings of this workbook.
        xml.replace(at, 9, "t=\"s\"><v>9");
        WF::setEntry(&entries, kSheet, xml);
        rezip = true;
        break;
    }
    case 8: {
        QByteArray xml = sheetXml;
        xml.replace("r=\"B2\"", "r=\"ZZZZ99999999\"");
        WF::setEntry(&entries, kSheet, xml);
        rezip = true;
        break;
    }
    case 9: {
        // The file still reads, but holds no cell: nothing to import.
        const QByteArray strings = WF::entry(entries, kStrings);
        WF::setEntry(&entries, kStrings, sheetXml);
        WF::setEntry(&entries, kSheet, strings);
        rezip = true;
        break;
    }
    case 10:
        // These come on top of the workbook's own entries and nothing refers to them; their number
        // alone must be refused.
        for (int i = 0; i < 260; ++i)
            entries.append({QStringLiteral("pad/%1").arg(i), QByteArray("x")});
        rezip = true;
        break;
    case 11:
        for (auto &e : entries) {
            if (e.first == QLatin1String("xl/workbook.xml"))
                e.first = QStringLiteral("xl/other.xml");
        }
        rezip = true;
        break;
    case 12: {
        QByteArray rels = WF::entry(entries, QStringLiteral("xl/_rels/workbook.xml.rels"));
        // The target is relative to xl/, so two steps up lead out of the archive.
        rels.replace("worksheets/sheet1.xml", "../../etc/passwd");
        WF::setEntry(&entries, QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
        rezip = true;
        break;
    }
    case 13: {
        QByteArray xml = sheetXml;
        // Entity b would expand to 8 * 10 = 80 characters, but no reference to it is added: the
        // declaration by itself must be enough for a refusal.
        xml.insert(xml.indexOf("?>") + 2,
                   "<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>");
        WF::setEntry(&entries, kSheet, xml);
        rezip = true;
        break;
    }
    case 14: {
        QByteArray xml = sheetXml;
        // Closes sheetData early, so the sheet's own end tag has no partner. The error comes after
        // cell A2 was read.
        xml.replace("<sheetData>", "<sheetData><row r=\"2\"><c r=\"A2\"><v>1</v></c></sheetData>");
        WF::setEntry(&entries, kSheet, xml);
        rezip = true;
        break;
    }
    case 15:
        // The workbook stays intact; its three different strings exceed the lowered limit.
        limits.maxSharedStrings = 2;
        break;
    }
    // Only for cases that edited entries: this replaces bytes, so damage done to the raw archive
    // would be lost.
    if (rezip) {
        QVERIFY(WF::writeZip(path("hostile.xlsx"), entries));
        QFile file(path("hostile.xlsx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    XlsxSheetReader::Sheet sheet;
    QString error;
    const bool ok = readBytes(bytes, &sheet, &error, limits);
    if (kind == 9) {
        QVERIFY2(ok, qPrintable(error));
        // Columns count from 1, so 0 means that there is no range.
        QCOMPARE(sheet.lastColumn, 0);
        return;
    }
    QVERIFY(!ok);
    qInfo().noquote() << "refused:" << error;
    QVERIFY(!error.isEmpty());
    // Cells read before the error must not remain, as in case 14, where one precedes it.
    QVERIFY(sheet.cells.isEmpty());
    QCOMPARE(sheet.lastColumn, 0);
}

QTEST_GUILESS_MAIN(TstXlsxSheetReader)
#include "tst_xlsxsheetreader.moc"
