/*
 * Keeps one program-wide pointer to a factory it does not own, null until one is set.
 */
#include "client/configpagefactory.h"

namespace {
ConfigPageFactory *g_factory = nullptr;
} // namespace

ConfigPageFactory::~ConfigPageFactory() = default;

void ConfigPageFactory::setInstance(ConfigPageFactory *factory)
{
    g_factory = factory;
}

ConfigPageFactory *ConfigPageFactory::instance()
{
    return g_factory;
}
