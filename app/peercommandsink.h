#pragma once

#include <QJsonObject>

// Where the shared objects of this layer (UIData's settings) hand the changes
// that the management nodes must mirror. The peer synchronisation, which sits
// above this layer, registers its manager here when it is created; until then
// there is no peer to mirror to and nothing is sent.
class PeerCommandSink
{
public:
    virtual ~PeerCommandSink();

    // Queues the command unchanged for every peer; true in every case.
    virtual bool sendCmdToAll(const QJsonObject &cmd) = 0;

    // The sink in use, or null. Any thread.
    static PeerCommandSink *current();
    // Not owned; null removes it.
    static void setCurrent(PeerCommandSink *sink);
};
