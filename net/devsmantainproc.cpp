/*
 * Starts binary query cycles for the online state and the input state, and sorts the replies by
 * message code into two signals, in the receive thread.
 */
#include "net/devsmantainproc.h"

#include "net/devicemessagecodec.h"

DevsMantainProc *DevsMantainProc::getInstance()
{
    static DevsMantainProc *instance = new DevsMantainProc;
    return instance;
}

DevsMantainProc::DevsMantainProc(QObject *parent) : DevsMantainTransport(&DevsMantainProc::recvHandler, parent)
{
}

DevsMantainProc::~DevsMantainProc()
{
    stopWorkers();
}

void DevsMantainProc::queryOnline()
{
    startCycle(makeMsg(DeviceMessageCodec::buildOnlineQuery(), false));
}

void DevsMantainProc::queryInputState()
{
    startCycle(makeMsg(DeviceMessageCodec::buildInputStateQuery(), false));
}

// Returns true for any datagram from a listed address, even one with a code or content it cannot
// use, and false for other senders.
bool DevsMantainProc::recvHandler(QObject *owner, const QString &ip, const QByteArray &data)
{
    auto *self = static_cast<DevsMantainProc *>(owner);
    if (!self->isPolled(ip))
        return false;
    switch (DeviceMessageCodec::messageCode(data)) {
    case DeviceMsg::kInputStateReply: {
        QString replyIp, mac;
        int channel = 0, state = 0;
        // Too short for its fields: dropped, as every malformed reply.
        if (DeviceMessageCodec::parseInputStateReply(data, &replyIp, &mac, &channel, &state))
            emit self->signalReturn(replyIp, state);
        break;
    }
    case DeviceMsg::kOnlineReply:
        // Here the sender's address is reported, whereas an input-state reply is reported under
        // the address written in its body.
        emit self->signalOnlineReturn(ip);
        break;
    default:
        break;
    }
    return true;
}
