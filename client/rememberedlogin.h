#pragma once

#include <QByteArray>
#include <QString>

// "记住密码": the account name and a random token in the local settings
// file "config.ini" beside the program (section "remember_account"), never
// the password and never in the database, which travels to peers and
// survives a factory reset. The token is a random number with a MAC, under
// a random secret kept beside it, of the name and the account's stored
// password record: it stops working when the password changes, and neither
// the name nor the database (which travels) makes it. The file is readable
// by its owner only once it holds a token.
class RememberedLogin
{
public:
    static const char kSection[];

    // Remembers `name` with a new token bound to its stored record; false
    // when the file cannot be written (nothing is remembered then).
    static bool save(const QString &name, const QByteArray &storedRecord);
    static void forget();
    // The remembered name, false when none (or no token) is kept.
    static bool name(QString *name);
    // Whether the kept token was made for `name` and this stored record.
    static bool matches(const QString &name, const QByteArray &storedRecord);

    // Where the settings are (the working folder's "config.ini").
    static QString filePath();
};
