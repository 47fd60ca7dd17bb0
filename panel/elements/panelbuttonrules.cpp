/*
 * Stateless checks and conversions for values that come from page files.
 */
#include "panel/elements/panelbuttonrules.h"

#include <QProcess>
#include <QUrl>

// Types 0 and 1 turn "main" into "main.json"; the ending is matched case-sensitively, and an empty
// target stays empty.
QString PanelButtonRules::pageTarget(int funcType, const QString &target)
{
    if ((funcType == 0 || funcType == 1) && !target.isEmpty() && !target.endsWith(QLatin1String(".json")))
        return target + QLatin1String(".json");
    return target;
}

// Accepts only http and https with a host, so "example" without a scheme is refused.
bool PanelButtonRules::isWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool PanelButtonRules::splitCommand(const QString &command, QString *program, QStringList *arguments)
{
    QStringList parts = QProcess::splitCommand(command);
    // Both outputs are emptied first, so a refused command leaves no old values.
    program->clear();
    arguments->clear();
    if (parts.isEmpty() || parts.first().isEmpty())
        return false;
    *program = parts.takeFirst();
    *arguments = parts;
    return true;
}

int PanelButtonRules::audioMode(int value)
{
    // Values outside 0 to 2 become 0.
    return value >= 0 && value <= 2 ? value : 0;
}

int PanelButtonRules::scaleToPage(int value, int pageSize, int reference)
{
    if (reference <= 0)
        return 0;
    // Multiplies in 64 bits before dividing: 960 at page size 1280 and reference 1920 gives 640;
    // fractions are cut off.
    return int(qint64(value) * pageSize / reference);
}
