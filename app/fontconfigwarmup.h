#pragma once

// Fontconfig reads its configuration files and font caches the first time the
// font database is needed, a few milliseconds on the GUI thread just before
// the first window can be built. start() has that done on a thread of its own
// while the program's other start-up steps run; wait() returns once it is
// done (at once when it was never started), before the font database is
// first used. What fontconfig reads, and so every font found, is the same.
class FontconfigWarmup
{
public:
    static void start();
    static void wait();
};
