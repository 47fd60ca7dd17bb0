// libFuzzer target: a central-control box's reply (UDP 16500) read into the
// record lists, as the box dialog reads it.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "app/untrustedjson.h"
#include "peripherals/midcontrolcodec.h"

namespace {
const size_t kMaxDatagram = 65507;

// Works for any record type with an id that converts to int. With ids 3, 5, 5 the third record
// finds 5 already in the set and traps.
template <typename T>
void checkUniqueIds(const QVector<T> &list)
{
    QSet<int> ids;
    for (const T &r : list) {
        if (ids.contains(r.id))
            __builtin_trap();
        ids.insert(r.id);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    // Only the text before the first zero byte is parsed: "{}", a zero byte and more bytes are
    // read as "{}".
    const int zero = datagram.indexOf('\0');
    if (zero >= 0)
        datagram.truncate(zero);
    const QJsonDocument doc = parseUntrustedJson(datagram);
    if (!doc.isObject())
        return 0;
    const QJsonObject reply = doc.object();
    QVector<UartInfo> uarts;
    QVector<CtUdpInfo> endpoints;
    QVector<CtIoInfo> ios;
    QVector<CtRelayInfo> relays;
    // Twice: a repeated reply replaces records in place.
    for (int round = 0; round < 2; ++round) {
        // The second round meets lists the first one filled. A reader that appended again would
        // leave each id twice and fail checkUniqueIds.
        MidControlCodec::readUarts(reply, uarts);
        // The three keys fill one endpoint list, so ids must be unique across all of them, not
        // just within one key.
        for (const char *key : {MidControlCodec::kRs232Key, MidControlCodec::kRs485Key, MidControlCodec::kIrKey})
            MidControlCodec::readEndpoints(reply, QString::fromLatin1(key), endpoints);
        MidControlCodec::readIos(reply, ios);
        MidControlCodec::readRelays(reply, relays);
    }
    checkUniqueIds(uarts);
    checkUniqueIds(endpoints);
    checkUniqueIds(ios);
    checkUniqueIds(relays);
    for (const CtUdpInfo &e : endpoints) {
        // A zero in the last byte is enough to bound the text, whatever the bytes before it hold.
        if (e.ip[CtUdpInfo::kIpSize - 1] != '\0')
            __builtin_trap();
    }
    return 0;
}
