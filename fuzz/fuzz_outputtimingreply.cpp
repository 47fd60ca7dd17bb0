// libFuzzer target: a datagram on an output timing dialog's socket, read as
// the node's timing report, and the clock the dialog shows for it.
#include <cstddef>
#include <cstdint>
#include <limits>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "wallnodes/outputtimingcodec.h"

namespace {
const size_t kMaxDatagram = 65507;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxDatagram)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    const OutputTimingReply reply = OutputTimingCodec::decodeReply(datagram);
    if (reply.kind == OutputTimingReply::Kind::Dropped) {
        if (!reply.text.isEmpty())
            __builtin_trap();
        return 0;
    }
    // What is logged is the datagram's own text, up to a zero byte.
    if (reply.text.isEmpty() || reply.text.at(0) != '{' || reply.text.contains('\0')
        || !datagram.startsWith(reply.text))
        __builtin_trap();
    if (reply.kind != OutputTimingReply::Kind::Timing)
        return 0;
    const OutputTiming &t = reply.timing;
    for (int frameRate : {0, 60, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        OutputTimingCodec::pixelClock(frameRate, t);
    // What "设置" would send reads back as the same timing.
    QJsonObject written = QJsonDocument::fromJson(OutputTimingCodec::writeRequest(t)).object();
    written.remove(QStringLiteral("cmd"));
    const QByteArray again = R"({"cmd":"getvouersync","code":0,"data":{"vo_user_sync":)"
        + QJsonDocument(written).toJson(QJsonDocument::Compact) + "}}";
    const OutputTimingReply back = OutputTimingCodec::decodeReply(again);
    if (back.kind != OutputTimingReply::Kind::Timing || back.timing.hact != t.hact || back.timing.vact != t.vact
        || back.timing.hfb != t.hfb || back.timing.hbb != t.hbb || back.timing.vfb != t.vfb
        || back.timing.vbb != t.vbb || back.timing.hpw != t.hpw || back.timing.vpw != t.vpw)
        __builtin_trap();
    return 0;
}
