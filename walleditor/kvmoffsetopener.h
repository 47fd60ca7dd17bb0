#pragma once

#include <functional>

#include <QString>

// Opens the editor of a KVM source's offset on its extended screen. The
// editor lives with the sources, above the wall editor; the program sets it
// at start-up.
class KvmOffsetOpener
{
public:
    // Shows the editor with *x and *y as the present offset; true, with the
    // new offset stored and in *x and *y, when it was accepted.
    using Opener = std::function<bool(const QString &sourceId, int *x, int *y)>;

    // An empty opener unsets it.
    static void setOpener(Opener opener);
    // The set opener's answer; false, with a log line, while none is set.
    static bool open(const QString &sourceId, int *x, int *y);
};
