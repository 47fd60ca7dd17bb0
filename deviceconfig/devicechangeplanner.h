#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "deviceconfig/devicerequest.h"

// The values the editing panel of the device configuration window proposes
// and applies, and the requests they turn into. Pure functions: nothing here
// sends or shows anything.
namespace DeviceChangePlanner {

// Pauses the devices need: after a key lock or ID change before the network
// parameters, and after the advanced changes before the reset.
constexpr int kNetParamGapMs = 200;
constexpr int kResetGapMs = 500;
constexpr int kMaxDeviceId = 65535;

// What "批量修改" applies.
struct BatchValues
{
    bool keyLock = false;
    int keyLockValue = 0;
    bool devId = false;
    int startId = 0;
    bool macMode = false;
    int macModeValue = 1;
    bool devType = false;
    int devTypeValue = 1;
    bool netParam = false;
    // The four edits of each address, as typed.
    QStringList startIpParts;
    QStringList netmaskParts;
    QStringList gatewayParts;
    QStringList serverIpParts;
};

// What "高级设置" applies.
struct AdvancedValues
{
    bool dhcp = false;
    int dhcpValue = 0;
    bool mac = false;
    uint64_t startMac = 0;
    bool nodeType = false;
    int nodeTypeValue = 2;
};

enum class Refusal {
    None,
    IpRangeLeavesSubnet, // an address would be the subnet's broadcast address or outside it
    StartIpFormat,       // a part empty, no number or above 255, or a first part 0
    NetmaskFormat,       // a part empty, no number or above 255
    NetmaskNotContiguous,
    GatewayFormat,
    ServerIpFormat,
    DeviceIdOutOfRange,  // an ID outside 1..65535
    MacFormat,           // not six two-digit hexadecimal parts
    MacNotUnicast,       // a group MAC (odd first byte), or the range would reach one
};

// The proposal of the panel for n ticked devices whose first has `firstIp`.
struct RangeProposal
{
    int start[4] = {0, 0, 0, 0};
    int server[4] = {0, 0, 0, 0};
    bool hasEnd = false;
    int end[4] = {0, 0, 0, 0};
    int startId = 0;
    int endId = 0;
};
RangeProposal proposeRange(const QString &firstIp, int n);
// A dotted address as four bytes; all 0 when it has fewer than four parts.
void splitAddress(const QString &address, int parts[4]);

// Four address parts (empty or non-numeric parts count as 0), first part in
// the top byte.
uint32_t ipNumber(const QStringList &parts);
// Four address parts that are each a decimal number 0..255 as typed (no
// blank, no sign), the first above 0 when firstNonZero. False for anything
// else: a part is never cut to a byte.
bool parseAddressParts(const QStringList &parts, bool firstNonZero, uint32_t *number);
// A mask whose one bits all come before its zero bits.
bool isContiguousMask(uint32_t mask);
QString ipText(uint32_t number);

// "XX:XX:XX:XX:XX:XX" as a 48-bit number; Refusal::MacFormat when the text
// is not exactly that.
Refusal parseMac(const QString &text, uint64_t *number);
QString macText(uint64_t number);

// Checks before anything is sent to n devices. The addresses count only
// when the network parameters are changed.
Refusal checkBatch(const BatchValues &values, int n);
Refusal checkAdvanced(const AdvancedValues &values, int n);

// The requests for the ticked devices in table order (after checkBatch). The
// batch change logs each device's old and new address; the addresses go out
// in plain decimal, so a part typed "010" is never read as octal.
QList<DeviceRequest> planBatch(const QList<DeviceTarget> &targets, const BatchValues &values);
QList<DeviceRequest> planAdvanced(const QList<DeviceTarget> &targets, const AdvancedValues &values);
QList<DeviceRequest> planCommand(DeviceRequest::Kind kind, const QList<DeviceTarget> &targets);

// The user information record: each text cut to its field (without a
// terminator on the wire when it fills it), never inside a UTF-8 character.
// The window refuses longer texts before; the cut only guards the record.
UserDefInfo makeUserDefInfo(const QString &name, const QString &model);

} // namespace DeviceChangePlanner
