#include "sync/sourcepollservice.h"

#include <QDebug>

namespace {

SourcePollService::Provider g_provider = nullptr;

// Stands in while no source polling is linked in.
class NoSourcePollService : public SourcePollService
{
public:
    int getCurrentSource(const QString &pollingSourceId, SourceInfo *) const override
    {
        qInfo().noquote() << "source polling: no source polling in this program; no sub source for" << pollingSourceId;
        return 0;
    }
};

} // namespace

SourcePollService::SourcePollService(QObject *parent) : QObject(parent) {}

SourcePollService *SourcePollService::instance()
{
    // Looked up on each call, so a pointer kept from before setProvider() still leads to the
    // earlier service.
    if (g_provider)
        return g_provider();
    static NoSourcePollService none;
    return &none;
}

void SourcePollService::setProvider(Provider provider)
{
    g_provider = provider;
}
