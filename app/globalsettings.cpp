#include "app/globalsettings.h"

#include <atomic>

namespace {
// Constant-initialised, so a provider registered during static
// initialisation is never overwritten.
std::atomic<GlobalSettings::Provider> g_provider{nullptr};
} // namespace

GlobalSettings::~GlobalSettings() = default;

void GlobalSettings::setProvider(Provider provider)
{
    g_provider.store(provider);
}

GlobalSettings *GlobalSettings::current()
{
    const Provider provider = g_provider.load();
    return provider ? provider() : nullptr;
}
