#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "db/datassvsourcedevinfo.h"
#include "sources/onvifauthinfo.h"
#include "sources/onvifdevinfo.h"

// The camera page's records: what a found camera, an authenticated one and
// a typed stream address become, the defaults each gets, and the batch of
// requests that authenticates ticked rows. No widgets.
namespace IpcCameraRecords {

// Cameras are type 5; records whose type has bit 0 or bit 2 set get a row.
bool takesRow(const DataSSV_Source_DevInfo &record);

// Sizes and frame rate of a row: 1920 x 1080 at 25 where the main address
// is given and they are 0, 720 x 576 for the sub stream where its address
// is given.
void fillRowDefaults(DataSSV_Source_DevInfo *record);

// A found camera: its IP and identifier, its service address as both
// stream addresses until authentication replaces them, type 5, audio at
// 48 kHz.
DataSSV_Source_DevInfo fromDevInfo(const OnvifDevInfo &info);

// An authenticated camera: its stream addresses with the user and password
// in them (when both are given), sizes, frame rate and audio from what it
// reported. False, and *record untouched, when an address with its
// credentials would not fit the record's 127 bytes: it is never cut.
bool fromAuthInfo(const OnvifAuthInfo &info, DataSSV_Source_DevInfo *record);

// The further defaults of a result that came in a block of results: sizes
// where 0, 320 audio frames, "RTSP:" + IP as name, 238.250 multicast
// addresses on ports 1000 and 2000.
void completeBlockRecord(DataSSV_Source_DevInfo *record);

// A typed stream address: 1920 x 1080 at 30 when a size or the frame rate
// is 0, a 1280 x 720 sub stream when a sub size is 0, and 30 frames when the
// picture is wider than 1920 or not 1080 high.
void fillManualDefaults(DataSSV_Source_DevInfo *record);

struct Camera
{
    DataSSV_Source_DevInfo record;
    QString user;
    QString password;
};
// One 340-byte request per camera, in order, the second of one id left out;
// the service address is the one the camera was found at while the row
// still holds it (an http address), else empty. Ids are cut at 127 bytes,
// user and password at 31 (the password dialog refuses longer ones).
QByteArray authBatch(const QList<Camera> &cameras);

} // namespace IpcCameraRecords
