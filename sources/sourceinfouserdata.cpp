/*
 * Streams a source record as one raw block of its bytes, so reading it back needs a program with
 * the same SourceInfo layout.
 */
#include "sources/sourceinfouserdata.h"

#include <cstring>

#include <QByteArray>
#include <QDataStream>

namespace {

template <std::size_t N>
void terminate(char (&field)[N])
{
    field[N - 1] = '\0';
}

} // namespace

void SourceInfoUserData::registerType()
{
    // A function-local static is initialised once, so later calls skip both registrations.
    static const bool done = [] {
        qRegisterMetaType<SourceInfoUserData>();
        qRegisterMetaTypeStreamOperators<SourceInfoUserData>("SourceInfoUserData");
        return true;
    }();
    Q_UNUSED(done)
}

QDataStream &operator<<(QDataStream &out, const SourceInfoUserData &data)
{
    out << QByteArray(reinterpret_cast<const char *>(&data.info), sizeof data.info);
    return out;
}

QDataStream &operator>>(QDataStream &in, SourceInfoUserData &data)
{
    QByteArray bytes;
    in >> bytes;
    // Cleared before the size check, so the failing path leaves no old record behind.
    data.info = SourceInfo{};
    if (bytes.size() != static_cast<int>(sizeof data.info)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    std::memcpy(&data.info, bytes.constData(), sizeof data.info);
    SourceInfo &s = data.info;
    // The bytes come from outside, and a text without its final zero would be read past its array.
    terminate(s.ip);
    terminate(s.name);
    terminate(s.id);
    terminate(s.media_url);
    terminate(s.sub_media_url);
    terminate(s.server_ip);
    terminate(s.m_multicast_ip);
    return in;
}
