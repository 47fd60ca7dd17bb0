#pragma once

#include <QByteArray>
#include <QString>

#include "sync/packfileentry.h"
#include "sync/packprojectname.h"

// The layout of a project package (TCP port 8861): a 76-byte header, then
// the entries back to back, each a 72-byte head and the file's bytes. All
// integers are little-endian i32.
namespace ProjectPackageCodec {

constexpr int kHeaderSize = 76;
constexpr int kNameFieldSize = 64;
constexpr int kTypeOffset = 64;
constexpr int kCountOffset = 68;
constexpr int kPacketSizeOffset = 72;

constexpr int kEntryHeadSize = 72;
constexpr int kMagicSize = 4;
constexpr int kEntryNameOffset = 4;
constexpr int kEntryLengthOffset = 68;
// A zero must remain inside the name field.
constexpr int kMaxNameBytes = kNameFieldSize - 1;

// Package types.
constexpr int kTypeDatabase = 0;
constexpr int kTypeConfig = 2;
constexpr int kTypePictures = 3;
constexpr int kTypeData = 4;

const QByteArray &magic();
bool isKnownType(int type);

// Empty when the name does not fit its field.
QByteArray encodeHeader(const PackProjectName &header);
QByteArray encodeEntryHead(const QByteArray &name, qint32 length);

// Reads kHeaderSize bytes. The header's name is informational: it is read up
// to its first zero, a full field included. False with the reason when the
// count or the size cannot describe a package.
bool decodeHeader(const char *data, PackProjectName *header, QString *error);
// Reads kEntryHeadSize bytes; the magic is not checked (senders differ).
// False with the reason when the name has no terminating zero or the length
// is negative.
bool decodeEntryHead(const char *data, PackFileEntry *entry, QString *error);

} // namespace ProjectPackageCodec
