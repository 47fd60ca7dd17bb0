#pragma once

#include "net/devsmantaintransport.h"

// The binary polling transport (UDP 7000): the online query of the output
// devices and the input-state query of the encoders. Every list of devices
// that polls on its own timer makes one of these.
class DevsMantainProc : public DevsMantainTransport
{
    Q_OBJECT
public:
    // The process's binary transport, created on first use and kept for the run.
    static DevsMantainProc *getInstance();

    explicit DevsMantainProc(QObject *parent = nullptr);
    ~DevsMantainProc() override;

    // 0x7700 to every listed device; each online one answers 0x7701.
    void queryOnline();
    // 0x7646 to every listed device; answered by one 0x7647 per input.
    void queryInputState();

signals:
    // From a 0x7647: the IP text the device reports and its input state byte.
    void signalReturn(const QString &ip, int inputstate);

private:
    static bool recvHandler(QObject *owner, const QString &ip, const QByteArray &data);
};
