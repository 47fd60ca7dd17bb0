/*
 * Checks an access code against a table of levels, each stored with a salt and a SHA-256 digest
 * instead of the code itself. The table comes from the INI setting when that parses, otherwise
 * from the built-in entries. Both sources yield entries whose digest is raw bytes, which levelOf
 * compares with a fresh digest of the salt and the entered code. A level of 0 means that nothing
 * matched.
 */
#include "client/accesscodetable.h"

#include <cctype>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QtGlobal>

// The value is a list of level:salt:digest items, the digest as 64 hex digits.
const char AccessCodeTable::kSetting[] = "/security/access_codes";

namespace {

const char kConfigIni[] = "config.ini";
constexpr int kDigestBytes = 32;

struct DefaultEntry
{
    int level;
    const char *salt;
    const char *digest;
};

// The installers' codes are listed in the README, not here.
const DefaultEntry kDefaults[] = {
    {1, "31e7dc7c2b7d7b7d", "29dbbc82420737fd424dfadbe4b4cfb87dee6b5ff664b772949615f302eb2384"},
    {1, "f66a029f612918af", "30034faae3abc4e0c02bad35a74a220814460511a9b255951a37a90a14bf29db"},
    {2, "438785a76e0300cf", "2dfd01c469e42aafa1426e58e91b7fb8f242397751038a3ce5f0d88b420caaf2"},
    {2, "eb5b9e4380560e9b", "1547f70ab1d3303b10f6b754693743e8bcbdd9168dd9392e0e544d37fdc94a1b"},
    {3, "ea1e682a6ac89542", "c0fc49b293166c70d2bf2ac9e8435c1080407ed30fd3b8b991a1478da4cbbcf8"},
    {3, "a8f4fe96ce921151", "906b50e330f7eb72619b8e228b70bab191013e2e97c6a941e05625808a67b769"},
    {5, "de69dbd2b0bdadc1", "4e0e08198d46c4c015f424f856aa3a03f82af599f323299d1e039ea34ef83c87"},
    {5, "1c3de706dfa99834", "d69a490a9b8873a299950134393415540ceb7616602e018d0a9a606aabbb3527"},
};

// The salt's bytes go in front of the code's UTF-8 bytes; changing this order or encoding would
// invalidate every stored digest.
QByteArray digestOf(const QByteArray &salt, const QString &code)
{
    return QCryptographicHash::hash(salt + code.toUtf8(), QCryptographicHash::Sha256);
}

bool sameDigest(const QByteArray &a, const QByteArray &b)
{
    // Keeps the indexes below in range, as makeEntry and parse are not the only conceivable source
    // of an entry's digest.
    if (a.size() != kDigestBytes || b.size() != kDigestBytes)
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < kDigestBytes; ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// Orders levels for levelOf, lowest rank first; levels not listed share rank 4 and so lose to any
// listed one.
int rank(int level)
{
    switch (level) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 5: return 3;
    default: return 4;
    }
}

} // namespace

AccessCodeTable AccessCodeTable::defaults()
{
    QList<Entry> entries;
    // The salt stays as the text's characters, while the digest is turned from hex into bytes;
    // parse does the same.
    for (const DefaultEntry &d : kDefaults)
        entries.append({d.level, QByteArray(d.salt), QByteArray::fromHex(QByteArray(d.digest))});
    return AccessCodeTable(entries);
}

AccessCodeTable AccessCodeTable::fromSettings()
{
    const QSettings settings(QString::fromLatin1(kConfigIni), QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromLatin1(kSetting));
    if (!value.isValid())
        return defaults();
    // QSettings reads an unquoted list with commas as a string list.
    const QString text = value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(','))
                                                              : value.toString();
    QList<Entry> entries;
    // A setting that is present but empty also ends here, since parse refuses a list without
    // entries.
    if (!parse(text, &entries)) {
        qWarning("access codes: the setting %s is malformed, the program's own table is used", kSetting);
        return defaults();
    }
    return AccessCodeTable(entries);
}

// All or nothing: one bad item rejects the whole text, and *entries is written only on success. A
// null entries just checks the text.
bool AccessCodeTable::parse(const QString &text, QList<Entry> *entries)
{
    QList<Entry> parsed;
    // Commas, as written by hand (an unquoted ";" starts a comment in an INI
    // file); ";" also separates within a quoted value.
    const QStringList items = text.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QStringList parts = item.trimmed().split(QLatin1Char(':'));
        if (parts.size() != 3)
            return false;
        bool ok = false;
        const int level = parts.at(0).toInt(&ok);
        const QByteArray hex = parts.at(2).toLatin1();
        if (!ok || level <= 0 || parts.at(1).isEmpty() || hex.size() != 2 * kDigestBytes)
            return false;
        // fromHex skips invalid characters, which would leave a digest shorter than 32 bytes that
        // could never match.
        for (char c : hex) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
        }
        parsed.append({level, parts.at(1).toUtf8(), QByteArray::fromHex(hex)});
    }
    if (parsed.isEmpty())
        return false;
    if (entries)
        *entries = parsed;
    return true;
}

AccessCodeTable::Entry AccessCodeTable::makeEntry(int level, const QByteArray &salt, const QString &code)
{
    return {level, salt, digestOf(salt, code)};
}

int AccessCodeTable::levelOf(const QString &code) const
{
    int best = 0;
    // One above the worst rank, so even an unlisted level can win. A code matching levels 3 and 1
    // gives ranks 2 and 0, hence 1; on equal ranks the earlier entry stays.
    int bestRank = 5;
    // No early exit: how long the check takes says nothing about which
    // entry, or how much of a digest, matched.
    for (const Entry &entry : m_entries) {
        const bool match = sameDigest(digestOf(entry.salt, code), entry.digest);
        const int r = rank(entry.level);
        const bool better = match && (r < bestRank);
        best = better ? entry.level : best;
        bestRank = better ? r : bestRank;
    }
    // An empty code gets 0 even if an entry's digest was made from its salt alone.
    return code.isEmpty() ? 0 : best;
}
