/*
 * Turns a cell's number into the text a spreadsheet number format code asks for. format() splits
 * the code into sections, chooses one by the sign of the value and tokenizes it; a date or time
 * token sends the tokens to formatDate(), otherwise they go to formatNumber(). Empty, "General"
 * and "@" sections go to general() without being tokenized. builtInCode() gives the code text for
 * a numeric format id and is not called by format(). No state is kept between calls, and month and
 * day names come from the C locale, so the result does not depend on the system language.
 */
#include "sources/xlsxnumberformat.h"

#include <algorithm>
#include <cmath>

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>

namespace {

// Sections of a code split at ';' outside quotes, escapes and brackets.
QStringList sections(const QString &code)
{
    // Quotes, backslashes and brackets stay in the pieces because tokenize() interprets them
    // again. The code 0.0;"a;b" gives two sections, the second still in its quotes.
    QStringList out;
    QString current;
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            current += c;
            if (c == QLatin1Char('"'))
                quoted = false;
        } else if (c == QLatin1Char('\\') && i + 1 < code.size()) {
            // The escaped character is taken along with its backslash, so an escaped semicolon
            // does not split and an escaped quote does not open a quoted run.
            current += c;
            current += code.at(++i);
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            current += c;
        } else if (c == QLatin1Char('[')) {
            ++bracket;
            current += c;
        } else if (c == QLatin1Char(']')) {
            // Held at zero so that a stray closing bracket cannot drive the depth negative, which
            // would stop every later semicolon from splitting.
            bracket = std::max(0, bracket - 1);
            current += c;
        } else if (c == QLatin1Char(';') && bracket == 0) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece is added even when empty, so the list has at least one entry and format() can
    // call first() on it.
    out << current;
    return out;
}

// Date covers times, elapsed times and the AM/PM marks too. What a Comma or Point means depends on
// its neighbours and is settled by the formatters.
enum class Kind { Literal, Digit, Point, Comma, Percent, Exponent, Date, Text };

struct Token
{
    Kind kind;
    QString text; // literal text, or the date code ("yyyy", "m", "AM/PM", "[h]")
};

// The tokens of one section; *date is set when it shows a date or time.
QList<Token> tokenize(const QString &s, bool *date)
{
    QList<Token> out;
    *date = false;
    // Neighbouring literal characters are merged into one token.
    auto literal = [&out](const QString &t) {
        if (!out.isEmpty() && out.last().kind == Kind::Literal)
            out.last().text += t;
        else
            out.append({Kind::Literal, t});
    };
    // Each branch leaves i on the last character it used up, since the loop adds one more.
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"')) {
            const int end = s.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the literal runs to the end of the section.
            literal(s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1));
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                literal(s.at(++i));
        } else if (c == QLatin1Char('_')) {
            // A space stands in for that width, and the character itself is not shown: 0_) turns 5
            // into "5 ".
            ++i; // the width of the next character
            literal(QStringLiteral(" "));
        } else if (c == QLatin1Char('*')) {
            ++i; // fill: nothing to fill here
        } else if (c == QLatin1Char('[')) {
            const int end = s.indexOf(QLatin1Char(']'), i + 1);
            // Only elapsed times and currency symbols yield a token. Other brackets, such as the
            // colour [Red], are left out of the result. For [$€-407] the part between the dollar
            // sign and the first hyphen remains, which is €.
            const QString inner = s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
            const QString l = inner.toLower();
            if (l == QLatin1String("h") || l == QLatin1String("hh") || l == QLatin1String("m")
                || l == QLatin1String("mm") || l == QLatin1String("s") || l == QLatin1String("ss")) {
                out.append({Kind::Date, QLatin1Char('[') + l + QLatin1Char(']')});
                *date = true;
            } else if (inner.startsWith(QLatin1Char('$'))) {
                // [$sym-locale]: the symbol is shown.
                literal(inner.mid(1).section(QLatin1Char('-'), 0, 0));
            }
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            out.append({Kind::Digit, QString(c)});
        } else if (c == QLatin1Char('.')) {
            out.append({Kind::Point, QString(c)});
        } else if (c == QLatin1Char(',')) {
            out.append({Kind::Comma, QString(c)});
        } else if (c == QLatin1Char('%')) {
            out.append({Kind::Percent, QString(c)});
        } else if (c == QLatin1Char('@')) {
            out.append({Kind::Text, QString(c)});
        } else if (lower == QLatin1Char('e') && i + 1 < s.size()
                   && (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-'))) {
            // E counts as an exponent only with a sign after it; a lone E ends up as a literal.
            // The sign stays in the token because formatNumber() looks for the plus.
            out.append({Kind::Exponent, s.mid(i, 2)});
            ++i;
        } else if (s.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            // Taken as a whole, since otherwise each M in it would be read as a month or minute
            // code.
            out.append({Kind::Date, QStringLiteral("AM/PM")});
            *date = true;
            i += 4;
        } else if (s.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out.append({Kind::Date, QStringLiteral("A/P")});
            *date = true;
            i += 2;
        } else if (lower == QLatin1Char('y') || lower == QLatin1Char('m') || lower == QLatin1Char('d')
                   || lower == QLatin1Char('h') || lower == QLatin1Char('s')) {
            // A run of one letter makes one token, and its length later selects the form. Lower
            // case here lets formatDate() compare without regard to case.
            int j = i;
            while (j < s.size() && s.at(j).toLower() == lower)
                ++j;
            out.append({Kind::Date, s.mid(i, j - i).toLower()});
            *date = true;
            i = j - 1;
        } else {
            literal(QString(c));
        }
    }
    return out;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString formatDate(double value, const QList<Token> &tokens, bool date1904)
{
    // Decimals of the seconds, from a point and zeros right after "s".
    int secondDecimals = 0;
    // Only a point directly after the seconds counts: ss.00 gives 2, while the point in d.m.yyyy
    // gives nothing.
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).kind == Kind::Date && tokens.at(i).text.startsWith(QLatin1Char('s'))) {
            int j = i + 1;
            if (j < tokens.size() && tokens.at(j).kind == Kind::Point) {
                while (++j < tokens.size() && tokens.at(j).kind == Kind::Digit)
                    ++secondDecimals;
            }
        }
    }
    // Three decimals are the most shown. Further placeholders are still used up below, so ss.0000
    // prints three digits.
    secondDecimals = std::min(secondDecimals, 3);
    const double scale = std::pow(10.0, secondDecimals);
    // The time in units of the shown second fraction, rounded once.
    double days = std::floor(value);
    // Rounding once in the smallest shown unit keeps hours, minutes and seconds consistent. For
    // 1.999999 without decimals this gives 86399.9136, rounded to 86400, which the next step
    // carries over to day 2 at 00:00:00 instead of showing hour 24.
    qint64 units = qint64(std::llround((value - days) * 86400.0 * scale));
    if (units >= qint64(86400.0 * scale)) {
        days += 1;
        units -= qint64(86400.0 * scale);
    }
    // With one decimal the scale is 10, so 125 units are 12 whole seconds and a fraction of 5.
    const qint64 wholeSeconds = units / qint64(scale);
    const int fraction = int(units % qint64(scale));
    // The 1900 day count includes a 29 February 1900 that the calendar lacks, so the base date
    // moves by one day around it: 59 is 28 February 1900 and 61 is 1 March 1900. In the 1904
    // system day 0 is 1 January 1904 and no such shift is needed. The carry above must come first,
    // as it can change the day.
    QDate date;
    if (date1904)
        date = QDate(1904, 1, 1).addDays(qint64(days));
    else if (days >= 61)
        date = QDate(1899, 12, 30).addDays(qint64(days));
    else if (days == 60)
        date = QDate(1900, 2, 28); // the day that never was: shown as 29 February
    else
        date = QDate(1899, 12, 31).addDays(qint64(days));
    const bool fakeLeapDay = !date1904 && days == 60;
    const int hour = int(wholeSeconds / 3600);
    const int minute = int(wholeSeconds / 60 % 60);
    const int second = int(wholeSeconds % 60);
    // Among Date tokens only AM/PM and A/P contain a slash; the slashes of yyyy/m/d are literals.
    // This is found out beforehand because the hour usually stands before the mark.
    bool twelveHour = false;
    for (const Token &t : tokens)
        twelveHour = twelveHour || (t.kind == Kind::Date && t.text.contains(QLatin1Char('/')));
    const QLocale c = QLocale::c();

    // "m" is minutes right after an hour or right before seconds.
    auto isMinute = [&tokens](int i) {
        // Just the nearest date token on each side matters, with literals such as the colon
        // skipped. In yyyy/m/d h:mm the first m lies between yyyy and d and is the month, while mm
        // follows h and is the minute.
        for (int j = i - 1; j >= 0; --j) {
            if (tokens.at(j).kind != Kind::Date)
                continue;
            if (tokens.at(j).text.startsWith(QLatin1Char('h')) || tokens.at(j).text.startsWith(QLatin1String("[h")))
                return true;
            break;
        }
        for (int j = i + 1; j < tokens.size(); ++j) {
            if (tokens.at(j).kind != Kind::Date)
                continue;
            return tokens.at(j).text.startsWith(QLatin1Char('s'));
        }
        return false;
    };

    QString out;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens.at(i);
        if (t.kind == Kind::Point && i > 0 && tokens.at(i - 1).kind == Kind::Date
            && tokens.at(i - 1).text.startsWith(QLatin1Char('s')) && secondDecimals > 0) {
            // The fraction is padded to its full width, so 5 hundredths appear as .05 and not as
            // .5.
            out += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, secondDecimals, 10, QLatin1Char('0'));
            while (i + 1 < tokens.size() && tokens.at(i + 1).kind == Kind::Digit)
                ++i;
            continue;
        }
        // Outside the seconds fraction other tokens are copied as written, which keeps the points
        // of d.m.yyyy.
        if (t.kind != Kind::Date) {
            out += t.text;
            continue;
        }
        const QString &d = t.text;
        if (d.startsWith(QLatin1Char('y'))) {
            // One or two letters give a two-digit year, so 2005 becomes 05; three or more give the
            // full year.
            out += d.size() <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
        } else if (d.startsWith(QLatin1Char('m')) && d.size() <= 2 && isMinute(i)) {
            out += d.size() == 2 ? twoDigits(minute) : QString::number(minute);
        } else if (d.startsWith(QLatin1Char('m'))) {
            const int month = date.month();
            // The length picks the form. For March: m gives 3, mm gives 03, mmm gives Mar, mmmm
            // gives March, and five or more give the initial M.
            if (d.size() == 1)
                out += QString::number(month);
            else if (d.size() == 2)
                out += twoDigits(month);
            else if (d.size() == 3)
                out += c.monthName(month, QLocale::ShortFormat);
            else if (d.size() == 4)
                out += c.monthName(month, QLocale::LongFormat);
            else
                out += c.monthName(month, QLocale::LongFormat).left(1);
        } else if (d.startsWith(QLatin1Char('d'))) {
            // QDate cannot hold that 29 February, so the day number is replaced here.
            const int day = fakeLeapDay ? 29 : date.day();
            if (d.size() == 1)
                out += QString::number(day);
            else if (d.size() == 2)
                out += twoDigits(day);
            else if (d.size() == 3)
                out += c.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += c.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else if (d.startsWith(QLatin1Char('h'))) {
            // On the twelve-hour clock both 0 and 12 show as 12, and 13 shows as 1.
            int h = hour;
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            out += d.size() >= 2 ? twoDigits(h) : QString::number(h);
        } else if (d.startsWith(QLatin1Char('s'))) {
            out += d.size() >= 2 ? twoDigits(second) : QString::number(second);
        } else if (d == QLatin1String("AM/PM")) {
            out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        } else if (d == QLatin1String("A/P")) {
            out += hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
        } else if (d.startsWith(QLatin1String("[h"))) {
            // Elapsed units include the whole days: 1.5 under [h]:mm is 1 * 24 + 12, so it shows
            // 36:00. The minute and second forms below work the same way.
            out += QString::number(qint64(days) * 24 + hour);
        } else if (d.startsWith(QLatin1String("[m"))) {
            out += QString::number((qint64(days) * 24 + hour) * 60 + minute);
        } else if (d.startsWith(QLatin1String("[s"))) {
            out += QString::number(qint64(days) * 86400 + wholeSeconds);
        }
    }
    return out;
}

QString withThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    // A comma goes where the count of digits still to come is a multiple of three: 1234567 has
    // seven digits, so before the second and the fifth, giving 1,234,567.
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

QString formatNumber(double value, const QList<Token> &tokens, bool negativeSign)
{
    // Works in three passes: the tokens are read for the layout, the number is built as one
    // string, and that string is put among the literals.
    int integerZeros = 0;
    int decimalZeros = 0;
    int decimalPlaces = 0;
    int exponentDigits = 0;
    bool afterPoint = false;
    bool afterExponent = false;
    bool thousands = false;
    bool percent = false;
    bool sawDigit = false;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens.at(i);
        if (t.kind == Kind::Digit) {
            sawDigit = true;
            if (afterExponent)
                ++exponentDigits;
            else if (afterPoint) {
                // Any placeholder after the point adds a place, but only up to the last 0 are
                // places kept when they are zero. For 0.0## that is three places with one kept:
                // 1.5 is printed as 1.500 and trimmed to 1.5, and 2 becomes 2.0.
                ++decimalPlaces;
                if (t.text == QLatin1String("0"))
                    decimalZeros = decimalPlaces;
            } else if (t.text == QLatin1String("0")) {
                ++integerZeros;
            }
        } else if (t.kind == Kind::Point && !afterExponent) {
            afterPoint = true;
        } else if (t.kind == Kind::Comma && sawDigit && !afterPoint && i + 1 < tokens.size()
                   && tokens.at(i + 1).kind == Kind::Digit) {
            // A comma asks for grouping when a digit placeholder came earlier and another follows
            // directly, as in #,##0.
            thousands = true;
        } else if (t.kind == Kind::Percent) {
            percent = true;
        } else if (t.kind == Kind::Exponent) {
            afterExponent = true;
        }
    }
    // The sign is left aside and put back at the very end, so padding and grouping see digits
    // only.
    double v = std::fabs(value) * (percent ? 100.0 : 1.0);
    QString number;
    if (afterExponent) {
        // Zero is set apart because its logarithm is not finite. For 12345 under 0.00E+00 the
        // exponent is 4 and the mantissa 1.2345, which gives 1.23E+04.
        int exponent = v == 0 ? 0 : int(std::floor(std::log10(v)));
        double mantissa = v == 0 ? 0 : v / std::pow(10.0, exponent);
        QString m = QString::number(mantissa, 'f', decimalPlaces);
        // Rounding can lift the mantissa to ten: 9.999 with two places prints as 10.00, so the
        // exponent goes up by one and the text becomes 1.00.
        if (m.startsWith(QLatin1String("10"))) {
            ++exponent;
            m = QString::number(mantissa / 10, 'f', decimalPlaces);
        }
        // A plus is shown only if the code says E+, whereas a negative exponent gets its minus
        // under E- too.
        const bool plus = std::any_of(tokens.begin(), tokens.end(), [](const Token &t) {
            return t.kind == Kind::Exponent && t.text.endsWith(QLatin1Char('+'));
        });
        number = m + QLatin1Char('E') + (exponent < 0 ? QStringLiteral("-") : plus ? QStringLiteral("+") : QString())
                 + QStringLiteral("%1").arg(std::abs(exponent), std::max(1, exponentDigits), 10, QLatin1Char('0'));
    } else {
        number = QString::number(v, 'f', decimalPlaces);
        QString integer = number.section(QLatin1Char('.'), 0, 0);
        QString decimals = number.section(QLatin1Char('.'), 1, 1);
        while (decimals.size() > decimalZeros && decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        // Without a 0 before the point the lone zero is dropped, so 0.5 under #.## shows as .5.
        if (integer == QLatin1String("0") && integerZeros == 0)
            integer.clear();
        while (integer.size() < integerZeros)
            integer.prepend(QLatin1Char('0'));
        // Grouping comes after the padding so that added zeros are grouped too: 7 under 0,000 is
        // padded to 0007 and becomes 0,007.
        if (thousands)
            integer = withThousands(integer);
        number = decimals.isEmpty() && decimalZeros == 0 ? integer : integer + QLatin1Char('.') + decimals;
        if (number.isEmpty())
            number = QStringLiteral("0");
    }
    // The number goes where its first placeholder was; literals stay
    // around it.
    QString out;
    bool placed = false;
    for (const Token &t : tokens) {
        const bool numeric = t.kind == Kind::Digit || t.kind == Kind::Point || t.kind == Kind::Exponent
                             || (t.kind == Kind::Comma && placed);
        if (numeric || t.kind == Kind::Comma) {
            // The first placeholder brings out the whole number and later ones add nothing:
            // (#,##0) with 1234 gives the bracket, 1,234 and the closing bracket.
            if (!placed) {
                out += number;
                placed = true;
            }
        } else if (t.kind == Kind::Percent) {
            out += QLatin1Char('%');
        } else if (t.kind == Kind::Literal) {
            out += t.text;
        }
    }
    // A section of text only shows its text.
    const bool nonZero = std::any_of(number.begin(), number.end(),
                                     [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); });
    // The minus goes before any literals, so -5 under "$"0 becomes -$5. A value that rounds to
    // zero gets none: -0.001 under 0.00 shows 0.00.
    if (placed && negativeSign && value < 0 && nonZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

QString XlsxNumberFormat::builtInCode(int id)
{
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 14: return QStringLiteral("yyyy/m/d");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("yyyy/m/d h:mm");
    case 27: case 28: case 29: case 30: case 36: case 50: case 51: case 52: case 53: case 54: case 57:
        return QStringLiteral("yyyy\"年\"m\"月\"");
    case 31: return QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
    case 32: return QStringLiteral("h\"时\"mm\"分\"");
    case 33: return QStringLiteral("h\"时\"mm\"分\"ss\"秒\"");
    case 34: return QStringLiteral("上午/下午h\"时\"mm\"分\"");
    case 35: return QStringLiteral("上午/下午h\"时\"mm\"分\"ss\"秒\"");
    case 58: return QStringLiteral("m\"月\"d\"日\"");
    // The second section shows negatives in brackets, and format() adds no minus to it: -1234
    // under this code becomes (1,234).
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    // An unlisted id gives an empty code, which format() shows in the general form.
    default: return QString();
    }
}

QString XlsxNumberFormat::general(double value)
{
    // Infinity and NaN are handled first, since the digit counts below are taken from a logarithm
    // and need a finite value.
    if (!std::isfinite(value))
        return QString::number(value);
    const double a = std::fabs(value);
    if (a == 0)
        return QStringLiteral("0");
    // Eleven characters at most, the sign left aside.
    if (a < 1e11 && a >= 1e-9) {
        // Digits before the point take room from the decimals. 1234.5678912 has four, which leaves
        // six decimals: 1234.567891, eleven characters with the point. Below 1 the leading zero
        // counts as one digit.
        const int integerDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
        const int decimals = std::max(0, 10 - integerDigits);
        QString t = QString::number(a, 'f', decimals);
        // Only text with a point is trimmed. 10000000000 is printed without decimals, and its
        // zeros belong to the value.
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        if (t != QLatin1String("0"))
            return value < 0 ? QLatin1Char('-') + t : t;
    }
    // Very large and very small values are shown with an exponent and up to five decimals:
    // 123456789012 becomes 1.23457E+11.
    int exponent = int(std::floor(std::log10(a)));
    double mantissa = a / std::pow(10.0, exponent);
    QString m = QString::number(mantissa, 'f', 5);
    // The same carry as in formatNumber(): 999999999999 rounds to 10.00000 with exponent 11 and is
    // shown as 1E+12.
    if (m.startsWith(QLatin1String("10"))) {
        ++exponent;
        m = QString::number(mantissa / 10, 'f', 5);
    }
    while (m.endsWith(QLatin1Char('0')))
        m.chop(1);
    if (m.endsWith(QLatin1Char('.')))
        m.chop(1);
    const QString e = QStringLiteral("E%1%2").arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                          .arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    return (value < 0 ? QStringLiteral("-") : QString()) + m + e;
}

QString XlsxNumberFormat::format(double value, const QString &code, bool date1904)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const QStringList parts = sections(code);
    // The first section serves whatever no later one claims. With 0;(0);"-" the value 5 uses the
    // first, -5 the second and 0 the third. With a single section negatives use it as well and get
    // a minus sign.
    QString section = parts.first();
    bool negativeSign = true;
    if (value < 0 && parts.size() > 1) {
        section = parts.at(1);
        negativeSign = false; // the section says how a negative looks
    } else if (value == 0 && parts.size() > 2) {
        section = parts.at(2);
    }
    // Trimmed for this test only. The section itself is tokenized with its spaces, because the one
    // at the end of "#,##0 " is part of the shown text.
    const QString trimmed = section.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
        || trimmed == QLatin1String("@"))
        return general(value);
    bool date = false;
    const QList<Token> tokens = tokenize(section, &date);
    // Before the first day or after 31 December 9999 no date is shown; the
    // number is.
    constexpr double kLastDay = 2958465;
    // The limit lies one past the last day so that its times still count: 2958465.75 is shown as a
    // date, 2958466 as a number.
    if (date)
        return value < 0 || value >= kLastDay + 1 ? general(value) : formatDate(value, tokens, date1904);
    return formatNumber(value, tokens, negativeSign);
}
