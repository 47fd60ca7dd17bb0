#include "app/fontconfigwarmup.h"

#include <dlfcn.h>

#include <thread>

namespace {
// Joined at the latest when the program ends, also when it ends before the
// font database was first needed.
struct Warmup
{
    std::thread thread;
    ~Warmup()
    {
        if (thread.joinable())
            thread.join();
    }
};
Warmup g_warmup;
} // namespace

void FontconfigWarmup::start()
{
    if (g_warmup.thread.joinable())
        return;
    g_warmup.thread = std::thread([]() {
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
    if (g_warmup.thread.joinable())
        g_warmup.thread.join();
}
