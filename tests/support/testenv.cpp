/*
 * Judges isolation from the interfaces the process can see plus an environment marker, collecting
 * in one list whatever speaks against it.
 */
#include "tests/support/testenv.h"

#include <QNetworkInterface>
#include <QStringList>

bool inPrivateNetns(QString *why)
{
    // QNetworkInterface asks netlink, which sees the namespace (sysfs would
    // still show the host's interfaces).
    QStringList others;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : all) {
        if (!(i.flags() & QNetworkInterface::IsLoopBack) && !i.name().startsWith(QLatin1String("veth"))
            && !i.name().startsWith(QLatin1String("tv")))
            others << i.name();
    }
    if (qgetenv("TRIVANE_IN_NETNS") != "1")
        others.prepend(QStringLiteral("(not started by scripts/netns-run)"));
    if (why)
        *why = others.join(QLatin1Char(','));
    // An empty interface list is taken as a failed query, not as isolation, since a network
    // namespace has at least its loopback.
    return others.isEmpty() && !all.isEmpty();
}
