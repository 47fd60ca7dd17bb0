/*
 * Decodes the raw bytes of an XML document by trying the surest evidence first: a UTF-8 mark, then
 * 16-bit marks or zero bytes, then valid UTF-8, and only then the declared name. The order
 * matters, because each test relies on the earlier ones having failed. The declared name is cut
 * down to a plain key and looked up in a fixed table before a codec is asked for. Latin-1 ends the
 * chain, so some text comes back for any input.
 */
#include "sources/xmlreplytext.h"

#include <QRegularExpression>
#include <QTextCodec>

namespace XmlReplyText {

namespace {

// The encoding pseudo-attribute of a leading declaration: its value, and
// where the attribute (with its leading blanks) starts and ends.
bool declaredEncoding(const QString &text, QString *name, int *from, int *to)
{
    // Group 1 is the attribute with its blanks, group 2 the opening quote that \2 demands again at
    // the end, group 3 the value. [^?>] keeps the search inside the declaration, so an encoding
    // attribute on a later element is not taken.
    static const QRegularExpression kDeclaration(
        QStringLiteral("^\\s*<\\?xml\\b[^?>]*?(\\s+encoding\\s*=\\s*(['\"])([^'\"]*)\\2)"));
    const QRegularExpressionMatch m = kDeclaration.match(text);
    if (!m.hasMatch())
        return false;
    *name = m.captured(3);
    *from = m.capturedStart(1);
    *to = m.capturedEnd(1);
    return true;
}

QString withoutDeclaredEncoding(QString text)
{
    QString name;
    int from = 0;
    int to = 0;
    // Only the attribute goes: <?xml version="1.0" encoding="gbk"?> becomes <?xml version="1.0"?>.
    if (declaredEncoding(text, &name, &from, &to))
        text.remove(from, to - from);
    return text;
}

// Declared names by their letters and digits alone, lower case.
const struct
{
    // Compared as it stands with the key from knownEncoding, so an entry with a capital or a
    // separator would never match.
    const char *name;
    const char *encoding;
} kEncodings[] = {
    {"utf8", "UTF-8"},
    {"iso88591", "ISO-8859-1"},    {"latin1", "ISO-8859-1"},    {"l1", "ISO-8859-1"},
    {"cp819", "ISO-8859-1"},       {"ibm819", "ISO-8859-1"},    {"usascii", "ISO-8859-1"},
    {"ascii", "ISO-8859-1"},       {"iso88592", "ISO-8859-2"},  {"latin2", "ISO-8859-2"},
    {"iso88593", "ISO-8859-3"},    {"iso88594", "ISO-8859-4"},  {"iso88595", "ISO-8859-5"},
    {"iso88596", "ISO-8859-6"},    {"iso88597", "ISO-8859-7"},  {"iso88598", "ISO-8859-8"},
    {"iso88599", "ISO-8859-9"},    {"latin5", "ISO-8859-9"},    {"iso885910", "ISO-8859-10"},
    {"iso885913", "ISO-8859-13"},  {"iso885914", "ISO-8859-14"}, {"iso885915", "ISO-8859-15"},
    {"latin9", "ISO-8859-15"},     {"iso885916", "ISO-8859-16"}, {"windows1250", "windows-1250"},
    {"cp1250", "windows-1250"},    {"windows1251", "windows-1251"}, {"cp1251", "windows-1251"},
    {"windows1252", "windows-1252"}, {"cp1252", "windows-1252"}, {"windows1253", "windows-1253"},
    {"cp1253", "windows-1253"},    {"windows1254", "windows-1254"}, {"cp1254", "windows-1254"},
    {"windows1255", "windows-1255"}, {"cp1255", "windows-1255"}, {"windows1256", "windows-1256"},
    {"cp1256", "windows-1256"},    {"windows1257", "windows-1257"}, {"cp1257", "windows-1257"},
    {"windows1258", "windows-1258"}, {"cp1258", "windows-1258"}, {"koi8r", "KOI8-R"},
    {"koi8u", "KOI8-U"},           {"gb2312", "GB18030"},       {"gbk", "GB18030"},
    {"cp936", "GB18030"},          {"gb18030", "GB18030"},      {"big5", "Big5"},
    {"big5hkscs", "Big5-HKSCS"},   {"shiftjis", "Shift_JIS"},   {"sjis", "Shift_JIS"},
    {"eucjp", "EUC-JP"},           {"euckr", "EUC-KR"},
};

bool validUtf8(const QByteArray &bytes)
{
    // 106 is the registered MIB number of UTF-8. remainingChars counts the bytes of a character
    // cut off at the end, so a truncated sequence fails as well as a wrong one.
    QTextCodec *utf8 = QTextCodec::codecForMib(106);
    QTextCodec::ConverterState state;
    utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

bool multiByteUnicode(const QString &name)
{
    const QString n = name.toLower();
    return n.startsWith(QLatin1String("utf-16")) || n.startsWith(QLatin1String("utf16"))
           || n.startsWith(QLatin1String("utf-32")) || n.startsWith(QLatin1String("utf32"))
           || n.startsWith(QLatin1String("ucs-")) || n.startsWith(QLatin1String("ucs2"))
           || n.startsWith(QLatin1String("ucs4")) || n == QLatin1String("unicode");
}

} // namespace

QString decode(const QByteArray &bytes)
{
    // Past the end this yields 0x100, which no byte can equal, so empty or one-byte input fails
    // the comparisons without length checks.
    const auto at = [&bytes](int i) { return i < bytes.size() ? uchar(bytes.at(i)) : 0x100; };
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return withoutDeclaredEncoding(QString::fromUtf8(bytes.mid(3)));
    // 16-bit text, with or without its mark; "<" is the first character of
    // any document worth reading.
    const bool le = (at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0);
    const bool be = (at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<');
    if (le || be) {
        QTextCodec *codec = QTextCodec::codecForName(le ? "UTF-16LE" : "UTF-16BE");
        // A mark takes two bytes and must not reach the text. Without one, "<" is among the first
        // two bytes and nothing is skipped.
        const int skip = at(0) == '<' || at(1) == '<' ? 0 : 2;
        return withoutDeclaredEncoding(codec->toUnicode(bytes.constData() + skip, bytes.size() - skip));
    }
    if (validUtf8(bytes))
        return withoutDeclaredEncoding(QString::fromUtf8(bytes));
    // 8-bit text in some other encoding: the declaration is all there is to
    // go by, as long as it names an 8-bit one.
    QString name;
    int from = 0;
    int to = 0;
    // Latin-1 gives each byte one character, so an ASCII declaration can be read before the
    // encoding of the rest is known.
    const QString latin1 = QString::fromLatin1(bytes);
    if (declaredEncoding(latin1, &name, &from, &to) && !multiByteUnicode(name)) {
        const QByteArray known = knownEncoding(name);
        if (QTextCodec *codec = known.isEmpty() ? nullptr : QTextCodec::codecForName(known))
            return withoutDeclaredEncoding(codec->toUnicode(bytes));
    }
    return withoutDeclaredEncoding(latin1);
}

QByteArray knownEncoding(const QString &declared)
{
    constexpr int kLongestName = 16;
    QByteArray key;
    for (const QChar c : declared) {
        // The longest key in the table has 11 characters, so the cap refuses no listed name and
        // keeps the key short however long the declared name is. "ISO_8859-1" gives "iso88591".
        if (key.size() > kLongestName)
            return QByteArray();
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            key += char(c.toLower().unicode());
    }
    for (const auto &e : kEncodings) {
        if (key == e.name)
            return QByteArray(e.encoding);
    }
    return QByteArray();
}

} // namespace XmlReplyText
