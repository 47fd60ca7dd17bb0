/*
 * Keeps the allowed texts as a string list under one settings key; each call opens the settings
 * anew, so the object itself caches nothing.
 */
#include "panel/elements/commandapprovals.h"

#include <QSettings>
#include <QStringList>

namespace {
const char kKey[] = "/panel/allowed_commands";
}

CommandApprovals::CommandApprovals(const QString &iniPath) : m_iniPath(iniPath) {}

bool CommandApprovals::isAllowed(const QString &command) const
{
    if (command.isEmpty())
        return false;
    const QSettings settings(m_iniPath, QSettings::IniFormat);
    return settings.value(QLatin1String(kKey)).toStringList().contains(command);
}

void CommandApprovals::allow(const QString &command)
{
    // The second test keeps a text from being listed twice.
    if (command.isEmpty() || isAllowed(command))
        return;
    QSettings settings(m_iniPath, QSettings::IniFormat);
    QStringList list = settings.value(QLatin1String(kKey)).toStringList();
    list << command;
    settings.setValue(QLatin1String(kKey), list);
    // Writes the change out before the call returns.
    settings.sync();
}
