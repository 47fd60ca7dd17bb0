/*
 * Builds and reads the byte reports that a monitor hands to its handler, and keeps the process's
 * single monitor. The make functions and parse share the same offsets and little-endian order, so
 * a change to one side needs the other. The instance and the factory are guarded by one mutex.
 */
#include "net/connmoudle.h"

#include <cstring>

#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

#include "net/connmonitor.h"

namespace ConnMsg {

namespace {
QByteArray makeReport(uint32_t type, int size)
{
    // The zero fill also covers the reserved words, which are not written afterwards.
    QByteArray d(size, '\0');
    qToLittleEndian<uint32_t>(uint32_t(size), d.data() + kLengthOffset);
    qToLittleEndian<uint32_t>(type, d.data() + kTypeOffset);
    return d;
}
} // namespace

QByteArray makeOnline(bool online)
{
    QByteArray d = makeReport(kOnline, kOnlineSize);
    // An online report is 24 bytes long: 24 at byte 0, type 1 at byte 4 and the flag at byte 20.
    qToLittleEndian<int32_t>(online ? 1 : 0, d.data() + kPayloadOffset);
    return d;
}

QByteArray makeSysInfo(const DEV_SysInfo &info)
{
    QByteArray d = makeReport(kSysInfo, kSysInfoSize);
    for (int i = 0; i < 10; ++i)
        qToLittleEndian<int32_t>(info.values[i], d.data() + kPayloadOffset + 4 * i);
    return d;
}

bool parse(const char *msg, int length, Report *out)
{
    *out = Report();
    // The length argument decides; the length word stored in the report is not consulted.
    if (!msg || length < kPayloadOffset)
        return false;
    out->type = qFromLittleEndian<uint32_t>(msg + kTypeOffset);
    if (out->type == kOnline) {
        if (length < kOnlineSize)
            return false;
        out->online = qFromLittleEndian<int32_t>(msg + kPayloadOffset);
    } else if (out->type == kSysInfo) {
        if (length < kSysInfoSize)
            return false;
        for (int i = 0; i < 10; ++i)
            out->sysInfo.values[i] = qFromLittleEndian<int32_t>(msg + kPayloadOffset + 4 * i);
    }
    return true;
}

} // namespace ConnMsg

namespace {
QMutex g_instanceMutex;
ConnMoudle *g_instance = nullptr;
ConnMoudle::Factory g_factory;
} // namespace

ConnMoudle::~ConnMoudle() = default;

ConnMoudle *ConnMoudle::Instance()
{
    QMutexLocker lock(&g_instanceMutex);
    if (!g_instance)
        g_instance = g_factory ? g_factory() : new ConnMonitor;
    return g_instance;
}

void ConnMoudle::Destroy()
{
    // Detached under the lock but deleted outside it, because ConnMonitor's destructor waits for
    // its thread, and a handler running there could be waiting for this mutex in Instance().
    ConnMoudle *instance = nullptr;
    {
        QMutexLocker lock(&g_instanceMutex);
        instance = g_instance;
        g_instance = nullptr;
    }
    delete instance;
}

void ConnMoudle::setFactory(Factory factory)
{
    QMutexLocker lock(&g_instanceMutex);
    // Takes effect at the next creation; an existing monitor stays until Destroy().
    g_factory = std::move(factory);
}
