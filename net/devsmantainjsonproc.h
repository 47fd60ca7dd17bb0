#pragma once

#include "net/allvencattrnode.h"
#include "net/devsmantaintransport.h"

// The JSON polling transport (UDP 6004): asks every listed encoder for its
// stream attributes and reports each usable answer.
class DevsMantainJsonProc : public DevsMantainTransport
{
    Q_OBJECT
public:
    // The process's JSON transport, created on first use and kept for the run.
    static DevsMantainJsonProc *getInstance();

    explicit DevsMantainJsonProc(QObject *parent = nullptr);
    ~DevsMantainJsonProc() override;

    // Sends {"cmd":"getvencattr"} to every listed encoder and starts a cycle.
    void queryEncoderAttr();

signals:
    void signalAllEncAttrReturn(const AllVencAttrNode &node);

private:
    static bool recvHandler(QObject *owner, const QString &ip, const QByteArray &data);
};
