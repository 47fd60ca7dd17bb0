/*
 * Flattens a definition and one of its commands into a plain value with fixed buffers of its own,
 * so a query holds no pointer into the definition list and can be copied between threads.
 * payload() later forms the bytes to send from the data text and data_type.
 */
#include "panel/feedback/feedbackrequest.h"

#include <cstring>

#include "app/hexhelpers.h"
#include "app/feedbacktext.h"
#include "panel/feedback/midctrlinfo.h"

// The copies below take their length from the destination, so a smaller source field would be read
// past its end and a larger one cut; unequal sizes stop the build instead.
static_assert(sizeof(FeedBackRequest::name) == MidCtrlInfo::kNameSize, "definition name copied whole");
static_assert(sizeof(FeedBackRequest::ip) == MidCtrlInfo::kIpSize, "address copied whole");
static_assert(sizeof(FeedBackRequest::cmd_name) == MidCtrlCmd::kNameSize, "command name copied whole");
static_assert(sizeof(FeedBackRequest::data) == MidCtrlCmd::kDataSize, "query copied whole");

FeedBackRequest FeedBackRequest::fromDefinition(const MidCtrlInfo &info, const MidCtrlCmd &cmd)
{
    FeedBackRequest r;
    r.uuid = info.uuid;
    std::memcpy(r.name, info.name, sizeof r.name);
    r.protocol = info.protocol;
    std::memcpy(r.ip, info.ip, sizeof r.ip);
    r.port = info.port;
    r.cmd_uuid = cmd.uuid;
    std::memcpy(r.cmd_name, cmd.name, sizeof r.cmd_name);
    r.send_type = cmd.send_type;
    r.ms = cmd.ms;
    r.data_type = cmd.data_type;
    std::memcpy(r.data, cmd.data, sizeof r.data);
    // The sources are terminated; the copies stay so whatever they held.
    r.name[sizeof r.name - 1] = r.ip[sizeof r.ip - 1] = r.cmd_name[sizeof r.cmd_name - 1] = 0;
    r.data[sizeof r.data - 1] = 0;
    return r;
}

QString FeedBackRequest::ipText() const
{
    return feedBackText(ip, sizeof ip);
}

QString FeedBackRequest::dataText() const
{
    return feedBackText(data, sizeof data);
}

bool FeedBackRequest::isUdp() const
{
    return protocol == MidCtrlInfo::kUdp;
}

bool FeedBackRequest::isPeriodic() const
{
    return send_type == MidCtrlCmd::kPeriodic;
}

QByteArray FeedBackRequest::payload() const
{
    // The data "31" goes out as the single byte 0x31 when it is hexadecimal, and as the two bytes
    // 0x33 0x31 otherwise.
    if (data_type == MidCtrlCmd::kHexData)
        return hexStringToByteArray(dataText());
    return dataText().toUtf8();
}
