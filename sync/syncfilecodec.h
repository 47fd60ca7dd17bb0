#pragma once

#include <cstdint>

#include <QByteArray>

// The messages of a database exchange with a management node on TCP port
// 6100 (little-endian words). The client opens with a 20-byte request
// header (0x68A0: it is about to send its database; 0x68A4: it asks for the
// node's) or with the command-channel frame of the version query; the node
// answers with a 20-byte header whose word at offset 8 is 0 when it accepts.
// A file travels behind an 88-byte header: the message header (type 0x68A0,
// length = file size + 68), a 64-byte zero-padded file name, the size.
namespace SyncFileCodec {

constexpr int kHeaderSize = 20;
constexpr int kAnswerWordOffset = 8;
constexpr int kLengthOffset = 12;
constexpr int kFileHeaderSize = 88;
constexpr int kFileNameOffset = 20;
constexpr int kFileNameSize = 64;
constexpr int kFileSizeOffset = 84;
constexpr uint32_t kSendDatabase = 0x68A0;
constexpr uint32_t kRequestDatabase = 0x68A4;
// The version answer is read into 1024 bytes together with its header.
constexpr uint32_t kMaxVersionPayload = 1004;

enum class Answer { Malformed, Accepted, Refused };
// compareDbVersion's results.
enum VersionComparison { Unusable = 0, Newer = 1, NotNewer = 2 };

QByteArray requestHeader(uint32_t type);
// The name is cut to 64 bytes; one of 64 or more fills the field without a
// terminating zero.
QByteArray fileHeader(const QByteArray &fileName, uint32_t size);
// {"cmd":"getsysconfig","key":"db_version","msgtype":1,"name":"sys_setting"}
// as a command frame.
QByteArray versionQuery();

// Anything but exactly 20 bytes is malformed.
Answer parseAnswer(const QByteArray &header);
// The announced size of an 88-byte file header; false for another length or
// a size of 0.
bool parseFileHeader(const QByteArray &header, uint32_t *size);
// The payload length of a 20-byte version answer header; 0 for another length.
uint32_t versionPayloadLength(const QByteArray &header);
// Whether the node's "db_version" in a version answer (read up to its first
// zero byte) is greater than the local one: Newer, NotNewer, or Unusable for
// anything but a "getsysconfig" answer of "sys_setting"/"db_version" with
// text fields and no nonzero "code". A "value" that is not a decimal number
// counts as 0.
int compareDbVersion(const QByteArray &payload, uint32_t localVersion);

} // namespace SyncFileCodec
