/*
 * Builds camera records from the fixed-size ONVIF structures and from typed addresses, and packs
 * records back into authentication requests. fromDevInfo and fromAuthInfo start from a zeroed
 * record, and the default functions read a zero as "not given", so they run after the fields are
 * filled. Text fields are read through bytes and written through setField, which keeps each
 * written field zero-terminated.
 */
#include "sources/ipccamerarecords.h"

#include <algorithm>
#include <cstring>

#include <QSet>

#include "app/iphelpers.h"
#include "sources/cameraurl.h"
#include "sources/onvifauthrequest.h"

namespace IpcCameraRecords {

namespace {

// 5 has bits 0 and 2 set, the two that takesRow looks for, so records made here get a row.
constexpr uint16_t kCameraType = 5;

// Stops at the end of the array when the field has no terminating zero.
template <std::size_t N> QByteArray bytes(const char (&field)[N])
{
    return QByteArray(field, int(qstrnlen(field, N)));
}

// Whole characters only; the rest of the field stays zero.
template <std::size_t N> void setField(char (&field)[N], QByteArray value)
{
    std::memset(field, 0, N);
    // At most N - 1 bytes are kept, and a cut steps back over UTF-8 continuation bytes. "abé" is
    // four bytes; in a field of 4 the cut starts at 3, on the second byte of é, moves to 2 and
    // leaves "ab".
    if (value.size() > int(N) - 1) {
        int cut = int(N) - 1;
        while (cut > 0 && (uchar(value.at(cut)) & 0xC0) == 0x80)
            --cut;
        value.truncate(cut);
    }
    std::memcpy(field, value.constData(), std::size_t(value.size()));
}

// Clamped because a plain cast would wrap: 65537 would become 1. A negative size becomes 0, which
// the defaults later replace.
uint16_t size16(int32_t v)
{
    return uint16_t(std::clamp<int32_t>(v, 0, 65535));
}

} // namespace

bool takesRow(const DataSSV_Source_DevInfo &record)
{
    return (record.type & 0x1) != 0 || (record.type & 0x4) != 0;
}

// Each value is filled by itself: 1280 x 0 becomes 1280 x 1080. fillManualDefaults instead
// replaces the whole set.
void fillRowDefaults(DataSSV_Source_DevInfo *r)
{
    if (r->media_url[0] != '\0') {
        if (r->width == 0)
            r->width = 1920;
        if (r->height == 0)
            r->height = 1080;
        if (r->fps == 0)
            r->fps = 25;
    }
    if (r->sub_media_url[0] != '\0') {
        if (r->sub_width == 0)
            r->sub_width = 720;
        if (r->sub_height == 0)
            r->sub_height = 576;
    }
}

DataSSV_Source_DevInfo fromDevInfo(const OnvifDevInfo &info)
{
    DataSSV_Source_DevInfo r;
    std::memset(&r, 0, sizeof r);
    setField(r.ip, bytes(info.ip));
    setField(r.id, bytes(info.id));
    setField(r.media_url, bytes(info.serviceAddress));
    setField(r.sub_media_url, bytes(info.serviceAddress));
    r.type = kCameraType;
    r.audio_sample_rate = 48000;
    r.audio_frame_cnt = 480;
    r.audio_width = 1;
    return r;
}

bool fromAuthInfo(const OnvifAuthInfo &info, DataSSV_Source_DevInfo *record)
{
    const QString user = QString::fromUtf8(bytes(info.user));
    const QString password = QString::fromUtf8(bytes(info.password));
    QString main = QString::fromUtf8(bytes(info.mainUri));
    QString sub = QString::fromUtf8(bytes(info.subUri));
    if (!user.isEmpty() && !password.isEmpty()) {
        main = CameraUrl::withCredentials(main, user, password);
        sub = CameraUrl::withCredentials(sub, user, password);
    }
    DataSSV_Source_DevInfo r;
    std::memset(&r, 0, sizeof r);
    const QByteArray mainBytes = main.toUtf8();
    const QByteArray subBytes = sub.toUtf8();
    // Measured after the credentials went in, as percent-encoding makes them longer: '@' alone
    // becomes "%40". The >= keeps one byte for the terminating zero.
    if (mainBytes.size() >= int(sizeof r.media_url) || subBytes.size() >= int(sizeof r.sub_media_url))
        return false;
    setField(r.ip, bytes(info.ip));
    setField(r.id, bytes(info.id));
    setField(r.media_url, mainBytes);
    setField(r.sub_media_url, subBytes);
    r.type = kCameraType;
    r.width = size16(info.video.width);
    r.height = size16(info.video.height);
    r.sub_width = size16(info.video.subWidth);
    r.sub_height = size16(info.video.subHeight);
    r.encode_type = 0;
    const float fps = info.video.fps;
    // The fraction is dropped, so 29.97 gives 29. A NaN fails both comparisons and gives 0, as do
    // negative rates and those of 256 or more.
    r.fps = uint8_t(fps >= 0 && fps < 256 ? int(fps) : 0);
    r.audio_type = uint8_t(std::clamp<int32_t>(info.video.audioType, 0, 255));
    // The reported rate is in kHz: 48 gives 48000 and a frame count of 4800, while 0 or less gives
    // 8000 and 800.
    const int32_t khz = std::clamp<int32_t>(info.video.audioSampleRateKhz, 0, 1000);
    r.audio_sample_rate = khz == 0 ? 8000 : uint32_t(khz) * 1000;
    r.audio_frame_cnt = r.audio_sample_rate / 10;
    r.audio_width = 1;
    *record = r;
    return true;
}

// Meant to run after fromAuthInfo, whose audio frame count it overwrites. The frame rate is left
// as reported.
void completeBlockRecord(DataSSV_Source_DevInfo *r)
{
    if (r->media_url[0] != '\0') {
        if (r->width == 0)
            r->width = 1920;
        if (r->height == 0)
            r->height = 1080;
    }
    if (r->sub_media_url[0] != '\0') {
        if (r->sub_width == 0)
            r->sub_width = 720;
        if (r->sub_height == 0)
            r->sub_height = 576;
    }
    r->audio_frame_cnt = 320;
    setField(r->name, "RTSP:" + bytes(r->ip));
    const std::string multicast = makeMulticastIp(238, 250, bytes(r->ip).constData());
    // Both streams get the same multicast address; only the ports tell them apart.
    setField(r->m_multicast_ip, QByteArray::fromStdString(multicast));
    setField(r->s_multicast_ip, QByteArray::fromStdString(multicast));
    r->m_multicast_port = 1000;
    r->s_multicast_port = 2000;
}

void fillManualDefaults(DataSSV_Source_DevInfo *r)
{
    // One zero resets all three: 1280 x 0 at 25 becomes 1920 x 1080 at 30.
    if (r->width == 0 || r->height == 0 || r->fps == 0) {
        r->width = 1920;
        r->height = 1080;
        r->fps = 30;
    }
    if (r->sub_width == 0 || r->sub_height == 0) {
        r->sub_width = 1280;
        r->sub_height = 720;
    }
    // Changes the rate but not the size: 1280 x 720 at 25 stays that size and gets 30, while 1280
    // x 1080 at 25 is left alone.
    if (r->width > 1920 || r->height != 1080)
        r->fps = 30;
}

QByteArray authBatch(const QList<Camera> &cameras)
{
    QByteArray out;
    QSet<QByteArray> ids;
    for (const Camera &c : cameras) {
        OnvifAuthRequest request;
        // The struct goes out as raw bytes, so unset fields and padding have to be zero.
        std::memset(&request, 0, sizeof request);
        setField(request.id, bytes(c.record.id));
        // Read back from the request, so ids are compared as they will be sent: two that differ
        // only beyond the cut count as one. The first camera's user and password are then the ones
        // used.
        const QByteArray id = bytes(request.id);
        if (ids.contains(id))
            continue;
        ids.insert(id);
        setField(request.ip, bytes(c.record.ip));
        // A camera not yet authenticated holds the service address it was
        // found at, which may be on any port.
        const QByteArray found = bytes(c.record.media_url);
        // An address too long for the field is left out, not cut, since a cut one would name
        // another place.
        if ((found.startsWith("http://") || found.startsWith("https://"))
            && found.size() < int(sizeof request.serviceAddress))
            setField(request.serviceAddress, found);
        setField(request.user, c.user.toUtf8());
        setField(request.password, c.password.toUtf8());
        out.append(reinterpret_cast<const char *>(&request), int(sizeof request));
    }
    return out;
}

} // namespace IpcCameraRecords
