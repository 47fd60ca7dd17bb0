/*
 * Packs a PTZ command into the fixed-size OnvifPtzRequest, handed on as raw bytes, and reads the
 * code back out of such bytes to recognise a stop. Press and release share one encoder and differ
 * only in the speed and preset they pass. releaseCode supplies the stop that belongs to a pressed
 * code, and its -1 must not be encoded.
 */
#include "sources/ptzcontrolinfo.h"

#include <algorithm>
#include <cstring>

#include "sources/onvifclient.h"
#include "sources/onvifptzrequest.h"

namespace PtzControlInfo {

namespace {

void copyText(char *field, int fieldSize, const QByteArray &text)
{
    // One byte of the field is always left for the terminator.
    std::memcpy(field, text.constData(), size_t(std::min(text.size(), fieldSize - 1)));
}

QByteArray encode(const QString &sourceId, const QString &url, int code, float speed, int preset)
{
    OnvifPtzRequest record;
    // Zeroing first supplies the terminator behind each copied text and keeps leftover stack bytes
    // out of the unused tails.
    std::memset(&record, 0, sizeof record);
    copyText(record.sourceId, int(sizeof record.sourceId), sourceId.toUtf8());
    copyText(record.url, int(sizeof record.url), url.toUtf8());
    record.code = int32_t(code);
    record.speed = speed;
    record.preset = uint8_t(preset & 0xff);
    // The record is read on this machine, so its own byte order is the one
    // the reader expects.
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}

} // namespace

QByteArray encodePress(const QString &sourceId, const QString &url, int code, int speed, int preset)
{
    // Clamping before the division keeps the speed within 0.0 to 1.0: 7 gives 0.7, 15 gives 1.0
    // and -3 gives 0.0.
    return encode(sourceId, url, code, float(std::clamp(speed, 0, 10)) / 10.0f, preset);
}

QByteArray encodeRelease(const QString &sourceId, const QString &url, int code)
{
    return encode(sourceId, url, code, 0.0f, 0);
}

int releaseCode(int pressCode)
{
    // Two ranges are tested because the codes between PtzRight and PtzUpLeft do not count as moves
    // or imaging changes here.
    if ((pressCode >= OnvifClient::PtzUp && pressCode <= OnvifClient::PtzRight)
        || (pressCode >= OnvifClient::PtzUpLeft && pressCode <= OnvifClient::PtzIrisClose))
        return OnvifClient::PtzStop;
    if (pressCode == OnvifClient::PtzZoomIn || pressCode == OnvifClient::PtzZoomOut)
        return OnvifClient::PtzStopZoom;
    return -1;
}

bool isStopRequest(const QByteArray &record)
{
    if (record.size() < kSize)
        return false;
    int32_t code = 0;
    // Copied out instead of cast, since the bytes at this offset need not be aligned for an
    // int32_t; the size check above keeps the read in bounds.
    std::memcpy(&code, record.constData() + offsetof(OnvifPtzRequest, code), sizeof code);
    return code == OnvifClient::PtzStop || code == OnvifClient::PtzStopZoom;
}

} // namespace PtzControlInfo
