#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The service access codes of the authorisation dialog and the levels they
// grant (two codes for each of the levels 1, 2, 3 and 5). Only salted
// SHA-256 digests are held, never a code as text: an entry matches a code
// when SHA-256(salt text followed by the code's UTF-8 bytes) equals its
// digest. Every entry is compared, in constant time, whatever matches.
//
// The table is the setting "/security/access_codes" of "config.ini" in the
// working folder: entries "level:salt:digest" (digest in 64 hexadecimal
// digits) separated by commas. Without it, or when it is malformed (logged,
// never its value), the program's own table.
class AccessCodeTable
{
public:
    struct Entry
    {
        int level = 0;
        QByteArray salt;
        QByteArray digest; // 32 bytes
    };

    static const char kSetting[];

    AccessCodeTable() = default;
    explicit AccessCodeTable(const QList<Entry> &entries) : m_entries(entries) {}

    static AccessCodeTable defaults();
    static AccessCodeTable fromSettings();
    // False for a text that is not a list of entries (an empty one included).
    static bool parse(const QString &text, QList<Entry> *entries);
    static Entry makeEntry(int level, const QByteArray &salt, const QString &code);

    // The level a code grants, 0 when none matches. Levels are tried in the
    // order 1, 2, 3, 5 (any other level after them, in table order).
    int levelOf(const QString &code) const;
    const QList<Entry> &entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};
