/*
 * Checks how a cell's number is turned into the text a spreadsheet shows for it. Each row of
 * shownText_data() gives a value, a format code, the date system and the expected text, and
 * shownText() compares them exactly. Dates are day counts with the time of day as the fraction, so
 * one double serves numbers, dates and durations alike.
 */
#include <QtTest>

#include "sources/xlsxnumberformat.h"

class TstXlsxNumberFormat : public QObject
{
    Q_OBJECT
private slots:
    void shownText_data();
    void shownText();
};

void TstXlsxNumberFormat::shownText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("shown");
    // 5 March 2024 is day 45356 of the 1900 system.
    const double march5 = 45356;
    // QtTest checks each value against its column's type, so whole numbers are written as 12345.0;
    // an int would not fit the double column.
    QTest::newRow("general integer") << 12345.0 << "" << false << "12345";
    QTest::newRow("general named") << 12345.0 << "General" << false << "12345";
    QTest::newRow("general fraction") << 0.1 << "" << false << "0.1";
    // The width counts the leading zero and the point: 2 characters and 9 digits make 11.
    QTest::newRow("general third: 11 characters") << 1.0 / 3 << "" << false << "0.333333333";
    QTest::newRow("general negative") << -2.5 << "" << false << "-2.5";
    QTest::newRow("general large") << 123456789012.0 << "" << false << "1.23457E+11";
    QTest::newRow("general tiny") << 1e-12 << "" << false << "1E-12";
    QTest::newRow("general 0.1 + 0.2") << 0.1 + 0.2 << "" << false << "0.3";
    QTest::newRow("text format on a number") << 42.0 << "@" << false << "42";
    QTest::newRow("fixed decimals") << 0.5 << "0.00" << false << "0.50";
    QTest::newRow("leading zeros") << 7.0 << "000" << false << "007";
    QTest::newRow("thousands") << 1234.5 << "#,##0.00" << false << "1,234.50";
    QTest::newRow("optional decimals") << 2.5 << "0.##" << false << "2.5";
    QTest::newRow("percent") << 0.25 << "0%" << false << "25%";
    QTest::newRow("scientific") << 12345.0 << "0.00E+00" << false << "1.23E+04";
    // The second section shows the number without its sign, as the brackets stand for it. With a
    // single section, as in the [Red] row below, the minus is kept.
    QTest::newRow("negative section") << -1234.0 << "#,##0;(#,##0)" << false << "(1,234)";
    QTest::newRow("zero section") << 0.0 << "0;-0;\"none\"" << false << "none";
    QTest::newRow("quoted literal") << 5.0 << "0\" 台\"" << false << "5 台";
    QTest::newRow("colour left out") << -3.0 << "[Red]0" << false << "-3";
    QTest::newRow("currency tag") << 3.0 << "[$¥-804]0.00" << false << "¥3.00";
    QTest::newRow("iso date") << march5 << "yyyy-mm-dd" << false << "2024-03-05";
    QTest::newRow("built-in 14") << march5 << XlsxNumberFormat::builtInCode(14) << false << "2024/3/5";
    QTest::newRow("chinese date") << march5 << "yyyy\"年\"m\"月\"d\"日\"" << false << "2024年3月5日";
    QTest::newRow("month name") << march5 << "d-mmm-yy" << false << "5-Mar-24";
    QTest::newRow("weekday") << march5 << "dddd" << false << "Tuesday";
    QTest::newRow("date and time") << march5 + 0.5 << "yyyy-mm-dd hh:mm" << false << "2024-03-05 12:00";
    // An m next to hours or seconds means minutes. 7.0 / 1440 is seven minutes, a day having 1440,
    // and 0.5 is noon.
    QTest::newRow("minutes, not months") << 0.5 + 7.0 / 1440 << "h:mm:ss" << false << "12:07:00";
    QTest::newRow("twelve hours") << 0.75 << "h:mm AM/PM" << false << "6:00 PM";
    QTest::newRow("seconds with a tenth") << 61.5 / 86400 << "mm:ss.0" << false << "01:01.5";
    // The brackets stop the hours from wrapping at 24: 1.25 days are 30 hours.
    QTest::newRow("elapsed hours") << 1.25 << "[h]:mm" << false << "30:00";
    QTest::newRow("day 1") << 1.0 << "yyyy-mm-dd" << false << "1900-01-01";
    // The 1900 system counts a 29 February 1900 that the calendar lacks, so day 60 needs a case of
    // its own and later days are shifted by one.
    QTest::newRow("the leap day that never was") << 60.0 << "yyyy-mm-dd" << false << "1900-02-29";
    QTest::newRow("day 61") << 61.0 << "yyyy-mm-dd" << false << "1900-03-01";
    QTest::newRow("1904 system") << 0.0 << "yyyy-mm-dd" << true << "1904-01-01";
    // A value outside the date range falls back to the general form instead of a wrong date.
    QTest::newRow("no date past the year 9999") << 1e300 << "yyyy-mm-dd" << false << "1E+300";
    QTest::newRow("no date before the first day") << -1.0 << "yyyy-mm-dd" << false << "-1";
    // 1e20 is beyond a 64-bit integer, so the digits can't be had by way of one.
    QTest::newRow("huge number, fixed decimals") << 1e20 << "0.00" << false << "100000000000000000000.00";
}

void TstXlsxNumberFormat::shownText()
{
    QFETCH(double, value);
    QFETCH(QString, code);
    QFETCH(bool, date1904);
    QFETCH(QString, shown);
    QCOMPARE(XlsxNumberFormat::format(value, code, date1904), shown);
}

QTEST_GUILESS_MAIN(TstXlsxNumberFormat)
#include "tst_xlsxnumberformat.moc"
