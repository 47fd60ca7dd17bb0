#pragma once

#include <QByteArray>
#include <QString>

// Builds the data of a PTZ request (OnvifClient::Ptz): the 329-byte record
// the client thread reads, and the stop a release of a PTZ button sends.
namespace PtzControlInfo {

constexpr int kSize = 329;

// The record for a press: speed clamped to 0..10 and sent as tenths, the low
// byte of the preset. The id keeps at most 63 bytes and the URL at most 255,
// so that each field stays zero-terminated for the reader.
QByteArray encodePress(const QString &sourceId, const QString &url, int code, int speed, int preset);
// The same record with the given code, speed 0.0 and preset 0.
QByteArray encodeRelease(const QString &sourceId, const QString &url, int code);

// The code a release sends for a pressed code (5 stop a move or an imaging
// change, 18 stop a zoom), or -1 when a release sends nothing.
int releaseCode(int pressCode);

// True for the stop codes, which must reach the camera even when the
// client's queue is full: a lost stop leaves the camera moving.
bool isStopRequest(const QByteArray &record);

} // namespace PtzControlInfo
