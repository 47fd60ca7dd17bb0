// libFuzzer target: a device's reply to the peripheral queries (UDP 6004)
// matched to its query and read by every reader, as the model-specific
// peripheral dialogs read it.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "peripherals/peripheralcommandcodec.h"

namespace Pc = PeripheralCommandCodec;

namespace {
// One datagram is first matched as a reply, once from a foreign address and once from the device
// itself, and the object taken from the second match goes to each reader in turn. Where a reader
// reports success, the ids, types or selections it gave are held to their ranges, since they come
// straight from the network. Remote targets also make a round trip into a set command.
const size_t kMaxDatagram = 65507;
const QString kDevice = QStringLiteral("127.0.0.2");

// Traps in every build, where an assert would vanish under NDEBUG.
void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    // Another sender is never read.
    check(Pc::matchReply(QStringLiteral("127.0.0.3"), kDevice, datagram).kind == PeripheralReply::Ignored);
    const PeripheralReply reply = Pc::matchReply(kDevice, kDevice, datagram);
    // The readers below run even after a refused reply, so they must cope with an empty object
    // too.
    if (reply.kind == PeripheralReply::Ignored || reply.kind == PeripheralReply::Malformed)
        check(reply.object.isEmpty());

    // Shared by both forms, so the second read starts with whatever the first left in it.
    QVector<PeripheralIoEntry> io;
    for (Pc::IoForm form : {Pc::IoForm::Pins, Pc::IoForm::IoIr}) {
        if (Pc::readIo(reply.object, form, &io)) {
            for (const PeripheralIoEntry &e : io)
                check(e.id >= 0 && e.id < Pc::kIoPinCount);
        }
    }
    int value = 0;
    // No range is held for the relay value; the call only has to survive.
    Pc::readRelay(reply.object, &value);
    // The upper bound is itself a valid selection, unlike the counts used as limits elsewhere
    // here.
    if (Pc::readUartSel(reply.object, &value))
        check(value >= 0 && value <= Pc::kUartSelRs485);
    if (Pc::readMouseConfig(reply.object, &value))
        check(value == Pc::kMouseHost || value == Pc::kMouseDevice);
    QVector<UartInfo> uarts;
    Pc::readUarts(reply.object, &uarts);
    QVector<PeripheralRemoteTarget> remote;
    if (Pc::readRemote(reply.object, &remote)) {
        for (const PeripheralRemoteTarget &t : remote)
            check(t.type >= 0 && t.type < Pc::kRemoteTypeCount);
    }
    QVector<PeripheralIoRemoteTarget> ioRemote;
    if (Pc::readIoRemote(reply.object, &ioRemote)) {
        for (const PeripheralIoRemoteTarget &t : ioRemote)
            check(t.id >= 0 && t.id < Pc::kIoRemoteCount);
    }
    QVector<PeripheralLocalPort> local;
    if (Pc::readLocal(reply.object, &local)) {
        for (const PeripheralLocalPort &p : local)
            check(p.type >= 0 && p.type < Pc::kLocalTypeCount);
    }
    // What a reader took can be sent back and fits the device's buffer.
    if (!remote.isEmpty() && remote.size() <= Pc::kRemoteTypeCount) {
        bool shortTexts = true;
        for (const PeripheralRemoteTarget &t : remote)
            shortTexts = shortTexts && t.ip.size() <= 15;
        if (shortTexts)
            check(Pc::fitsCommand(Pc::buildSetRemote(remote)));
    }
    return 0;
}
