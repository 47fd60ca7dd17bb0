#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "db/datassvsourcedevinfo.h"

// The sources the input and camera pages and the wall-source dialog create:
// how a found encoder, a camera row or a wall becomes a source record, and
// the checks made on the list before anything is stored. No widgets.
namespace NewSourceRecords {

constexpr int kEncoderType = 1;
constexpr int kCameraType = 5;
constexpr int kWallType = 91;
constexpr int kEncoderPort = 9705;
constexpr int kMainMulticastPort = 1000;
constexpr int kSubMulticastPort = 2000;

// The id every created source gets: the MD5 digest of its main address.
QByteArray sourceId(const char *mainUrl);

// Channel 0 of the encoder at `ip` with its main and sub stream, named
// `name` unless that is empty or "N/A" (then the IP), proposing 238.250 and
// the IP's last two numbers as multicast address. Group and sort are left 0.
void fillEncoderSource(DataSSV_Source_DevInfo *record, const QByteArray &ip, int deviceId, const QString &name);

// True when two of the device IDs are equal.
bool hasDuplicate(const QList<int> &deviceIds);

// A wall ("wall") or matrix ("matrix") offered as a source: its addresses
// name kind and id, its name is the wall's (cut to its field).
void makeWallSourceInfo(DataSSV_Source_DevInfo *record, const QString &kind, int id, const QString &name);

// A camera row made ready to be stored: false, and the record untouched,
// when its main address is empty or a size or the frame rate is 0. The id
// becomes the digest of the main address (a camera's own identifier may not
// fit the stored id); an empty name becomes "RTMP:" or "RTSP:" and the IP;
// both streams propose 238.250 and the IP's last two numbers.
bool prepareCameraSource(DataSSV_Source_DevInfo *record);

} // namespace NewSourceRecords
