/*
 * Sends one attribute query to the listed encoders per cycle and turns each reply, in the receive
 * thread, into a signal carrying either the parsed attributes or just the address.
 */
#include "net/devsmantainjsonproc.h"

#include <cstring>

#include "net/devstatuscodec.h"

DevsMantainJsonProc *DevsMantainJsonProc::getInstance()
{
    static DevsMantainJsonProc *instance = new DevsMantainJsonProc;
    return instance;
}

DevsMantainJsonProc::DevsMantainJsonProc(QObject *parent) : DevsMantainTransport(&DevsMantainJsonProc::recvHandler, parent)
{
    qRegisterMetaType<AllVencAttrNode>();
}

DevsMantainJsonProc::~DevsMantainJsonProc()
{
    stopWorkers();
}

void DevsMantainJsonProc::queryEncoderAttr()
{
    startCycle(makeMsg(DevStatusCodec::buildEncoderAttrQuery(), true));
}

// False tells that the sender is not listed; a listed sender counts as an answer even when its
// reply does not parse.
bool DevsMantainJsonProc::recvHandler(QObject *owner, const QString &ip, const QByteArray &data)
{
    auto *self = static_cast<DevsMantainJsonProc *>(owner);
    if (!self->isPolled(ip))
        return false;
    AllVencAttrNode node;
    const QByteArray ipText = ip.toLatin1();
    if (DevStatusCodec::parseEncoderAttrReply(data, &node) && ipText.size() < int(sizeof node.ip)) {
        std::memcpy(node.ip, ipText.constData(), size_t(ipText.size()));
        emit self->signalAllEncAttrReturn(node);
    } else {
        emit self->signalOnlineReturn(ip);
    }
    return true;
}
