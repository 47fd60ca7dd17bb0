// libFuzzer target: every reply parser of the binary device protocol (search,
// user info, video input and output attributes, encoder stream attributes,
// input state), on one datagram as a socket read gives it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <QByteArray>
#include <QString>

#include "net/devicemessagecodec.h"

namespace {
// The largest payload of one UDP datagram.
const size_t kMaxDatagram = 65507;

// Taking the array by reference lets the compiler deduce N, so the search covers exactly the
// field's declared size. A plain pointer would not compile here.
template <size_t N>
void requireTerminated(const char (&text)[N])
{
    if (!std::memchr(text, 0, N))
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    TMsgHead head;
    // The result is not used, and the parsers below run whether or not a head could be read.
    DeviceMessageCodec::readHead(datagram, &head);

    SearchNode node;
    bool longForm = false;
    if (DeviceMessageCodec::parseSearchReply(datagram, &node, &longForm)) {
        requireTerminated(node.ip);
        requireTerminated(node.mac);
        requireTerminated(node.boardVersion);
        requireTerminated(node.softVersion1);
        requireTerminated(node.netmask);
        requireTerminated(node.extraText);
        // Only a long-form reply may carry a device id. devModel and linkSpeed must fit in one
        // byte, and viaBroadcast must still be 0 after parsing.
        if ((!longForm && node.deviceId != 0) || node.devModel > 255 || node.linkSpeed > 255 || node.viaBroadcast != 0)
            __builtin_trap();
    }
    QString ip;
    QString mac;
    UserDefInfo info;
    if (DeviceMessageCodec::parseUserDefInfoReply(datagram, &ip, &mac, &info)) {
        requireTerminated(info.name);
        requireTerminated(info.model);
        if (ip.size() > 20 || mac.size() > 20)
            __builtin_trap();
    }
    ViAttrNode vi;
    if (DeviceMessageCodec::parseViAttrReply(datagram, &vi)) {
        requireTerminated(vi.ip);
        requireTerminated(vi.mac);
    }
    VoAttrNode vo;
    // vo has meaning only after a successful parse, so && keeps valid from being looked at
    // otherwise.
    if (DeviceMessageCodec::parseVoAttrReply(datagram, &vo) && vo.valid != 1)
        __builtin_trap();
    VencAttrNode venc;
    // After a successful parse the address field must be an empty string; an encoder reply that
    // fills it traps.
    if (DeviceMessageCodec::parseVencAttrReply(datagram, &venc) && venc.ip[0] != '\0')
        __builtin_trap();
    int channel = 0;
    int state = 0;
    // ip and mac may still hold the user info reply's texts, so ip's size is tested only when this
    // parser succeeds. Its bound here is 64, not the 20 used above.
    if (DeviceMessageCodec::parseInputStateReply(datagram, &ip, &mac, &channel, &state)
        && (state < 0 || state > 255 || ip.size() > 64))
        __builtin_trap();
    return 0;
}
