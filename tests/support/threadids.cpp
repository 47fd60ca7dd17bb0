/*
 * Collects this process's thread ids from the folder names in procfs.
 */
#include "tests/support/threadids.h"

#include <QDir>

QSet<int> threadIds()
{
    QSet<int> ids;
    for (const QString &entry : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids.insert(entry.toInt());
    return ids;
}
