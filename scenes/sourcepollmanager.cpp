#include "scenes/sourcepollmanager.h"

SourcePollManager *SourcePollManager::getInstance()
{
    static SourcePollManager *instance = new SourcePollManager;
    return instance;
}

int SourcePollManager::getCurrentSource(const QString &pollingSourceId, SourceInfo *out) const
{
    Q_UNUSED(pollingSourceId)
    Q_UNUSED(out)
    return 0;
}
