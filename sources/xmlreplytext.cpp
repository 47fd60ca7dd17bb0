#include "sources/xmlreplytext.h"

#include <QRegularExpression>
#include <QTextCodec>

namespace XmlReplyText {

namespace {

// The encoding pseudo-attribute of a leading declaration: its value, and
// where the attribute (with its leading blanks) starts and ends.
bool declaredEncoding(const QString &text, QString *name, int *from, int *to)
{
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
    if (declaredEncoding(text, &name, &from, &to))
        text.remove(from, to - from);
    return text;
}

bool validUtf8(const QByteArray &bytes)
{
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
    const auto at = [&bytes](int i) { return i < bytes.size() ? uchar(bytes.at(i)) : 0x100; };
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return withoutDeclaredEncoding(QString::fromUtf8(bytes.mid(3)));
    // 16-bit text, with or without its mark; "<" is the first character of
    // any document worth reading.
    const bool le = (at(0) == 0xFF && at(1) == 0xFE) || (at(0) == '<' && at(1) == 0);
    const bool be = (at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<');
    if (le || be) {
        QTextCodec *codec = QTextCodec::codecForName(le ? "UTF-16LE" : "UTF-16BE");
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
    const QString latin1 = QString::fromLatin1(bytes);
    if (declaredEncoding(latin1, &name, &from, &to) && !multiByteUnicode(name)) {
        if (QTextCodec *codec = QTextCodec::codecForName(name.toLatin1()))
            return withoutDeclaredEncoding(codec->toUnicode(bytes));
    }
    return withoutDeclaredEncoding(latin1);
}

} // namespace XmlReplyText
