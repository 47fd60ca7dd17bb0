#include "app/fontconfigwarmup.h"

#include <dlfcn.h>

#include <thread>

namespace {
std::thread g_warmup;
} // namespace

void FontconfigWarmup::start()
{
    if (g_warmup.joinable())
        return;
    g_warmup = std::thread([]() {
        // The library Qt's platform plugins load for their font database:
        // loaded by name here, so that the program is not linked to it.
        void *library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_GLOBAL);
        using Init = int (*)();
        if (const auto init = library ? reinterpret_cast<Init>(dlsym(library, "FcInit")) : nullptr)
            init();
    });
}

void FontconfigWarmup::wait()
{
    if (g_warmup.joinable())
        g_warmup.join();
}
