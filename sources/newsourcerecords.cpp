/*
 * Fills source records by three routes: encoder and wall records are written from zero, while a
 * camera record is checked and completed in place. Each route ends by deriving the id from
 * media_url, so that address must be final by then. The encoder and camera routes also propose
 * multicast settings, which need the record's ip.
 */
#include "sources/newsourcerecords.h"

#include <cstring>
#include <string>

#include <QSet>

#include "app/hexhelpers.h"
#include "app/iphelpers.h"
#include "app/utf8text.h"

namespace NewSourceRecords {

namespace {

const char kNoName[] = "N/A";

void proposeMulticast(DataSSV_Source_DevInfo *r)
{
    const std::string address = makeMulticastIp(238, 250, r->ip);
    copyUtf8Field(r->m_multicast_ip, QByteArray::fromStdString(address));
    copyUtf8Field(r->s_multicast_ip, QByteArray::fromStdString(address));
    r->m_multicast_port = kMainMulticastPort;
    r->s_multicast_port = kSubMulticastPort;
}

void setDigestId(DataSSV_Source_DevInfo *r)
{
    copyUtf8Field(r->id, sourceId(r->media_url));
}

} // namespace

// Depends on the main address alone, so two records with the same media_url get the same id
// whatever their names or sizes.
QByteArray sourceId(const char *mainUrl)
{
    return md5Hex(QString::fromUtf8(mainUrl)).toLatin1();
}

void fillEncoderSource(DataSSV_Source_DevInfo *r, const QByteArray &ip, int deviceId, const QString &name)
{
    std::memset(r, 0, sizeof *r);
    const QByteArray prefix = ip + ':' + QByteArray::number(kEncoderPort) + "/channel=0/stream=";
    copyUtf8Field(r->media_url, prefix + '0');
    copyUtf8Field(r->sub_media_url, prefix + '1');
    // A device without a real name, empty or "N/A", is shown by its ip instead.
    copyUtf8Field(r->name, name.isEmpty() || name == QLatin1String(kNoName) ? QString::fromLatin1(ip) : name);
    copyUtf8Field(r->ip, ip);
    r->dev_id = deviceId;
    r->type = kEncoderType;
    r->trans_type = 7;
    r->port = kEncoderPort;
    r->width = 1920;
    r->height = 1080;
    r->sub_width = 1280;
    r->sub_height = 720;
    r->encode_type = 0;
    r->fps = 60;
    r->b_bframe = 0;
    r->ref_frame = 1;
    r->b_audio = 1;
    r->audio_type = 0;
    r->audio_sample_rate = 48000;
    r->audio_frame_cnt = 480;
    r->audio_width = 1;
    r->audio_mode = 1;
    proposeMulticast(r);
    setDigestId(r);
}

// Stops at the first repeat: 3, 5, 3 gives true at the third entry. An empty list gives false.
bool hasDuplicate(const QList<int> &deviceIds)
{
    QSet<int> seen;
    for (const int id : deviceIds) {
        if (seen.contains(id))
            return true;
        seen.insert(id);
    }
    return false;
}

// Kind "a" with id 4 gives "wall:a_4/stream=0" as main address. The ip and multicast fields stay
// zero from the memset.
void makeWallSourceInfo(DataSSV_Source_DevInfo *r, const QString &kind, int id, const QString &name)
{
    std::memset(r, 0, sizeof *r);
    const QByteArray key = "wall:" + kind.toUtf8() + '_' + QByteArray::number(id) + "/stream=";
    copyUtf8Field(r->media_url, key + '0');
    copyUtf8Field(r->sub_media_url, key + '1');
    copyUtf8Field(r->name, name);
    r->dev_id = 0;
    r->type = kWallType;
    r->port = 0;
    r->width = 3840;
    r->height = 2160;
    r->sub_width = 1280;
    r->sub_height = 720;
    r->encode_type = 0;
    r->fps = 60;
    r->b_bframe = 0;
    r->ref_frame = 1;
    r->b_audio = 1;
    r->audio_type = 0;
    r->audio_sample_rate = 48000;
    r->audio_frame_cnt = 480;
    r->audio_width = 1;
    r->audio_mode = 1;
    setDigestId(r);
}

// An incomplete record is refused before anything is written, so on false the caller's record is
// unchanged.
bool prepareCameraSource(DataSSV_Source_DevInfo *record)
{
    if (!record->media_url[0] || !record->width || !record->height || !record->sub_width || !record->sub_height
        || !record->fps)
        return false;
    DataSSV_Source_DevInfo &r = *record;
    if (!r.name[0]) {
        // Only the first four bytes decide, in either case; any prefix but RTMP is labelled RTSP.
        const bool rtmp = QByteArray(r.media_url, 4).toUpper() == "RTMP";
        copyUtf8Field(r.name, QByteArray(rtmp ? "RTMP:" : "RTSP:") + fieldText(r.ip).toUtf8());
    }
    proposeMulticast(&r);
    setDigestId(&r);
    return true;
}

} // namespace NewSourceRecords
