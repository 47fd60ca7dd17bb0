#include "app/untrustedjson.h"

#include <utility>
#include <vector>

#include <QJsonParseError>
#include <QHash>

namespace {
// The keys seen in one object: a short list is searched in turn (most
// objects have a few dozen keys), a long one goes into a set.
struct Frame
{
    bool object = false;
    bool expectKey = false;
    // The key whose value comes next, and whether it was seen before.
    QString currentKey;
    bool currentRepeated = false;
    // Each key seen with whether one of its values was an object or array.
    std::vector<std::pair<QString, bool>> few;
    QHash<QString, bool> many;

    // Records the key as the current one; false when it was seen before.
    bool add(QString key)
    {
        constexpr std::size_t kFew = 32;
        currentKey = key;
        currentRepeated = false;
        if (many.isEmpty()) {
            for (const auto &seen : few)
                if (seen.first == key) {
                    currentRepeated = true;
                    return false;
                }
            if (few.size() < kFew) {
                few.emplace_back(std::move(key), false);
                return true;
            }
            for (auto &seen : few)
                many.insert(std::move(seen.first), seen.second);
            few.clear();
        }
        if (many.contains(key)) {
            currentRepeated = true;
            return false;
        }
        many.insert(std::move(key), false);
        return true;
    }
    // Whether the key had an object or array value before.
    bool hadContainer(const QString &key) const
    {
        if (many.isEmpty()) {
            for (const auto &seen : few)
                if (seen.first == key)
                    return seen.second;
            return false;
        }
        return many.value(key, false);
    }
    // The current key's value is an object or an array.
    void markContainer()
    {
        if (many.isEmpty()) {
            for (auto &seen : few)
                if (seen.first == currentKey)
                    seen.second = true;
            return;
        }
        many[currentKey] = true;
    }
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the string starting at json[i] == '"' into `out` (decoded as the
// parser decodes it); returns the index after the closing quote, or -1 when
// the string does not end properly.
int readString(const QByteArray &json, int i, QString *out)
{
    const int n = json.size();
    const char *p = json.constData();
    ++i;
    int runStart = i;
    while (i < n) {
        const char c = p[i];
        if (c == '"') {
            out->append(QString::fromUtf8(p + runStart, i - runStart));
            return i + 1;
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        out->append(QString::fromUtf8(p + runStart, i - runStart));
        if (i + 1 >= n)
            return -1;
        const char e = p[i + 1];
        switch (e) {
        case '"': out->append(QLatin1Char('"')); break;
        case '\\': out->append(QLatin1Char('\\')); break;
        case '/': out->append(QLatin1Char('/')); break;
        case 'b': out->append(QLatin1Char('\b')); break;
        case 'f': out->append(QLatin1Char('\f')); break;
        case 'n': out->append(QLatin1Char('\n')); break;
        case 'r': out->append(QLatin1Char('\r')); break;
        case 't': out->append(QLatin1Char('\t')); break;
        case 'u': {
            if (i + 5 >= n)
                return -1;
            int code = 0;
            for (int k = 2; k < 6; ++k) {
                const int h = hexValue(p[i + k]);
                if (h < 0)
                    return -1;
                code = code * 16 + h;
            }
            out->append(QChar(ushort(code)));
            i += 4;
            break;
        }
        default:
            return -1;
        }
        i += 2;
        runStart = i;
    }
    return -1;
}
// The index after the string starting at json[i] == '"', or -1 when it does
// not end.
int skipString(const QByteArray &json, int i)
{
    const int n = json.size();
    const char *p = json.constData();
    for (++i; i < n; ++i) {
        if (p[i] == '"')
            return i + 1;
        if (p[i] == '\\')
            ++i;
    }
    return -1;
}
} // namespace

bool isSafeUntrustedJson(const QByteArray &json, RepeatedJsonKeys keys)
{
    const bool plainRepeats = keys == RepeatedJsonKeys::LastPlainValue;
    std::vector<Frame> stack;
    const int n = json.size();
    for (int i = 0; i < n;) {
        const char c = json.constData()[i];
        switch (c) {
        case '{':
        case '[':
            if (int(stack.size()) >= kUntrustedJsonMaxDepth)
                return false;
            if (!stack.empty() && stack.back().object && !stack.back().expectKey) {
                // A container as the value of a key.
                if (stack.back().currentRepeated)
                    return false;
                stack.back().markContainer();
            }
            stack.emplace_back();
            stack.back().object = c == '{';
            stack.back().expectKey = c == '{';
            ++i;
            break;
        case '}':
        case ']':
            if (!stack.empty())
                stack.pop_back();
            ++i;
            break;
        case ',':
            if (!stack.empty() && stack.back().object)
                stack.back().expectKey = true;
            ++i;
            break;
        case ':':
            if (!stack.empty() && stack.back().object)
                stack.back().expectKey = false;
            ++i;
            break;
        case '"': {
            const bool key = !stack.empty() && stack.back().object && stack.back().expectKey;
            if (!key) {
                // A value: only where it ends matters.
                const int next = skipString(json, i);
                if (next < 0)
                    return true; // unterminated: the parser refuses it, nothing was built
                i = next;
                break;
            }
            QString text;
            const int next = readString(json, i, &text);
            if (next < 0)
                return true;
            Frame &f = stack.back();
            if (!f.add(text) && (!plainRepeats || f.hadContainer(text)))
                return false;
            f.expectKey = false;
            i = next;
            break;
        }
        default:
            ++i;
            break;
        }
    }
    return true;
}

QJsonDocument parseUntrustedJson(const QByteArray &json, QString *error, RepeatedJsonKeys keys)
{
    if (!isSafeUntrustedJson(json, keys)) {
        if (error)
            *error = QStringLiteral("repeated key or nesting too deep");
        return QJsonDocument();
    }
    QJsonParseError parseError;
    QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return QJsonDocument();
    }
    if (error)
        error->clear();
    return doc;
}
