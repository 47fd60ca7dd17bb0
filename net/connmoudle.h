#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>

#include "net/devsysinfo.h"

// The reports of the connection monitor: two 32-bit words (length of the
// report, type), three reserved words, then the type's payload at byte 20.
namespace ConnMsg {

constexpr int kLengthOffset = 0;
constexpr int kTypeOffset = 4;
constexpr int kPayloadOffset = 20;
constexpr uint32_t kOnline = 1;     // payload: 32-bit online flag, 0 offline
constexpr uint32_t kSysInfo = 4097; // payload: the ten DEV_SysInfo values
constexpr int kOnlineSize = kPayloadOffset + 4;
constexpr int kSysInfoSize = kPayloadOffset + int(sizeof(DEV_SysInfo));

QByteArray makeOnline(bool online);
QByteArray makeSysInfo(const DEV_SysInfo &info);

struct Report
{
    uint32_t type = 0;
    int32_t online = 0;  // type kOnline
    DEV_SysInfo sysInfo; // type kSysInfo
};
// False for a report too short for its header or for its type's payload;
// other types parse with only `type` set.
bool parse(const char *msg, int length, Report *out);

} // namespace ConnMsg

// The connection monitor the device status page watches its devices with:
// nodes are registered by address and the monitor reports their state to one
// handler, from a thread of its own.
//
// Instance() gives the process's monitor (the built-in TCP monitor unless a
// factory was installed, as tests do), creating it on first use; Destroy()
// releases it, and the next Instance() makes a new one. Both run on the GUI
// thread.
class ConnMoudle
{
public:
    // ip: the node's IPv4 text; msg/length: one report; user: the pointer
    // given at registration. The return value is ignored.
    using MsgProc = int (*)(const char *ip, const char *msg, int length, void *user, void *reserved);
    using Factory = std::function<ConnMoudle *()>;

    static constexpr int kNodePort = 9722;

    static ConnMoudle *Instance();
    static void Destroy();
    // Tests install a scripted monitor; an empty factory restores the built-in one.
    static void setFactory(Factory factory);

    virtual ~ConnMoudle();

    // Replaces the handler (null: none). When the call returns, the previous
    // handler is not running and will not be called again, so its user
    // pointer may be released.
    virtual void registerMsgProcCB(MsgProc proc, void *user, void *reserved) = 0;
    // Starts watching the node; 0, or -1 for an address that is not IPv4.
    virtual int insertNode(const char *ip, int port, int mode) = 0;
    virtual int removeNode(const char *ip) = 0;
    // Whether reports of type kSysInfo ever come. A monitor that cannot
    // observe a node's figures says so here, and the page shows them as
    // unavailable instead of as numbers.
    virtual bool reportsSysInfo() const = 0;

protected:
    ConnMoudle() = default;
    ConnMoudle(const ConnMoudle &) = delete;
    ConnMoudle &operator=(const ConnMoudle &) = delete;
};
