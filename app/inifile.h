#pragma once

#include <QString>

// One-key access to INI settings files. Each call opens the file for that key
// only; a written value is on disk when writeIniInt returns.

int readIniInt(const QString &filePath, const QString &key);
QString readIniString(const QString &filePath, const QString &key);
void writeIniInt(const QString &filePath, const QString &key, int value);
