/*
 * Keeps a login across starts without keeping the password: save writes the name, a fresh secret
 * and a token of the form nonce.mac to the settings file, and matches recomputes the MAC from the
 * file's secret and the record passed in. The name method only reports what is kept and proves
 * nothing; matches decides. No state is held in memory, so each call goes to the settings again.
 */
#include "client/rememberedlogin.h"

#include <QFile>
#include <QSettings>

#include "app/passwordhash.h"

const char RememberedLogin::kSection[] = "remember_account";

namespace {

const char kConfigIni[] = "config.ini";
const int kNonceBytes = 32;
const char kTokenContext[] = "trivane remembered login";

QString key(const char *name)
{
    return QLatin1String(RememberedLogin::kSection) + QLatin1Char('/') + QLatin1String(name);
}

// Under this installation's own secret, of the name, the nonce and the
// account's stored record: nothing that travels with the database makes it,
// and a changed password ends it.
QByteArray macOf(const QByteArray &secret, const QString &name, const QByteArray &nonce,
                 const QByteArray &storedRecord)
{
    // The context and the lengths keep one token from passing for another name.
    const QByteArray user = name.toUtf8();
    // The length prefix fixes where the name ends: a name of 5 UTF-8 bytes is written as 5, a
    // colon and those bytes, so no byte can pass from the name into the nonce.
    const QByteArray message = QByteArray(kTokenContext) + '\0' + QByteArray::number(user.size()) + ':' + user
                               + '\0' + nonce + '\0' + storedRecord;
    // The secret is used as hex text, 64 characters for 32 random bytes. Any other length, such as
    // a missing value in the file, gives an empty MAC, which save and matches both treat as
    // failure.
    return secret.size() == 2 * kNonceBytes ? PasswordHash::hmacHex(secret, message) : QByteArray();
}

} // namespace

QString RememberedLogin::filePath()
{
    return QString::fromLatin1(kConfigIni);
}

bool RememberedLogin::save(const QString &name, const QByteArray &storedRecord)
{
    // A new secret with every token: a token made before is void.
    const QByteArray secret = PasswordHash::randomHex(kNonceBytes);
    const QByteArray nonce = PasswordHash::randomHex(kNonceBytes);
    const QByteArray mac = macOf(secret, name, nonce, storedRecord);
    if (nonce.isEmpty() || mac.isEmpty())
        return false;
    {
        // The inner block destroys the settings object before the permissions are set, so its
        // closing sync cannot write after them.
        QSettings settings(filePath(), QSettings::IniFormat);
        settings.setValue(key("account"), name);
        settings.setValue(key("secret"), QString::fromLatin1(secret));
        settings.setValue(key("token"), QString::fromLatin1(nonce + '.' + mac));
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            qWarning("the remembered login could not be written to %s", kConfigIni);
            return false;
        }
    }
    if (!QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner)) {
        qWarning("%s could not be made readable by its owner only; the login is not remembered", kConfigIni);
        // Takes back the secret and token just written, which would otherwise stay in a file that
        // others may be able to read.
        forget();
        return false;
    }
    return true;
}

void RememberedLogin::forget()
{
    QSettings settings(filePath(), QSettings::IniFormat);
    if (!settings.childGroups().contains(QLatin1String(kSection)))
        return;
    settings.remove(QLatin1String(kSection));
    settings.sync();
}

bool RememberedLogin::name(QString *name)
{
    const QSettings settings(filePath(), QSettings::IniFormat);
    const QString account = settings.value(key("account")).toString();
    if (account.isEmpty() || settings.value(key("token")).toString().isEmpty())
        return false;
    if (name)
        *name = account;
    return true;
}

bool RememberedLogin::matches(const QString &name, const QByteArray &storedRecord)
{
    if (storedRecord.isEmpty())
        return false;
    const QSettings settings(filePath(), QSettings::IniFormat);
    if (settings.value(key("account")).toString() != name)
        return false;
    const QByteArray token = settings.value(key("token")).toString().toLatin1();
    const int dot = token.indexOf('.');
    // The dot must follow exactly 64 nonce characters; a token without a dot gives -1 and fails
    // here as well.
    if (dot != 2 * kNonceBytes)
        return false;
    const QByteArray secret = settings.value(key("secret")).toString().toLatin1();
    const QByteArray mac = macOf(secret, name, token.left(dot), storedRecord);
    return !mac.isEmpty() && PasswordHash::equalTexts(token.mid(dot + 1), mac);
}
