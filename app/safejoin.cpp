/*
 * Checks the relative path as text first, then walks its existing levels on disk looking for
 * links, and returns an empty string at the first failed check.
 */
#include "app/safejoin.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString safeJoin(const QString &base, const QString &rel)
{
    if (base.isEmpty() || rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || rel.contains(QLatin1Char('\\'))
        || rel.contains(QChar(0)))
        return QString();
    const QStringList levels = rel.split(QLatin1Char('/'));
    for (const QString &level : levels) {
        // Splitting "a//b" or "a/" yields an empty level, so both are refused.
        if (level.isEmpty() || level == QLatin1String(".") || level == QLatin1String(".."))
            return QString();
    }
    QString root = QDir::cleanPath(base);
    // The closing slash keeps a sibling such as "/base2" from matching the prefix "/base/" below.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QString joined = root;
    for (const QString &level : levels) {
        if (joined != root)
            joined += QLatin1Char('/');
        joined += level;
        const QFileInfo info(joined);
        // Tested before exists(), which follows links and is false for a dangling one.
        if (info.isSymLink())
            return QString();
        // Below a level that does not exist yet nothing can be a link.
        if (!info.exists())
            break;
    }
    joined = root + rel;
    if (!QDir::cleanPath(joined).startsWith(root))
        return QString();
    return joined;
}
