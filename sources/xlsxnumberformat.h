#pragma once

#include <QString>

// The text a spreadsheet program shows for a number cell, from the cell's
// number format: "General" (at most 11 characters, as the programs show
// it), fixed decimals, thousands separators, percent, scientific, and dates
// and times from the day count (the 1900 system with its leap-year quirk,
// or the 1904 one). Literal text, quoted or escaped, is kept; colours,
// conditions and locale tags are left out. A workbook stores a typed date
// or a number as a number; a column meant for text needs what was shown.
class XlsxNumberFormat
{
public:
    // The format code of a built-in format id; empty for General and ids
    // without a fixed code. Dates use the order the Chinese editions show
    // (14: "yyyy/m/d").
    static QString builtInCode(int id);

    static QString format(double value, const QString &code, bool date1904 = false);
    static QString general(double value);
};
