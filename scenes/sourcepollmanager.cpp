#include "scenes/sourcepollmanager.h"

#include "app/utf8text.h"

SourcePollManager *SourcePollManager::getInstance()
{
    static SourcePollManager *instance = new SourcePollManager;
    return instance;
}

int SourcePollManager::getCurrentSource(const QString &pollingSourceId, SourceInfo *out) const
{
    const auto it = m_current.constFind(pollingSourceId);
    if (it == m_current.constEnd() || !out)
        return 0;
    *out = it.value();
    return 1;
}

void SourcePollManager::setCurrentSource(const QString &pollingSourceId, const SourceInfo &subSource)
{
    m_current.insert(pollingSourceId, subSource);
    emit signalUpdateState(pollingSourceId, fieldText(subSource.id));
}

void SourcePollManager::clearCurrentSource(const QString &pollingSourceId)
{
    m_current.remove(pollingSourceId);
}
