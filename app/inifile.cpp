/*
 * Reads or writes a single INI key through a QSettings object that lives for one call. A missing
 * key reads as 0 or as the empty text.
 */
#include "app/inifile.h"

#include <QSettings>

int readIniInt(const QString &filePath, const QString &key)
{
    QSettings settings(filePath, QSettings::IniFormat);
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return 0;
    bool ok = false;
    // Parsed as text, so "12abc" or a number beyond the int range clears ok and gives 0.
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString readIniString(const QString &filePath, const QString &key)
{
    QSettings settings(filePath, QSettings::IniFormat);
    return settings.value(key).toString();
}

void writeIniInt(const QString &filePath, const QString &key, int value)
{
    QSettings settings(filePath, QSettings::IniFormat);
    settings.setValue(key, value);
    // Flush now: start-up reads the defaults back before any event loop runs.
    settings.sync();
}
