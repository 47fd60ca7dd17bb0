/*
 * Keeps one process-wide atomic pointer to the sink in use; a destroyed sink clears it only while
 * still registered.
 */
#include "app/peercommandsink.h"

#include <atomic>

namespace {
std::atomic<PeerCommandSink *> g_sink{nullptr};
}

PeerCommandSink::~PeerCommandSink()
{
    PeerCommandSink *self = this;
    g_sink.compare_exchange_strong(self, nullptr);
}

PeerCommandSink *PeerCommandSink::current()
{
    return g_sink.load();
}

void PeerCommandSink::setCurrent(PeerCommandSink *sink)
{
    g_sink.store(sink);
}
