#pragma once

#include <functional>

class TcpClient;

// Waits, sends and exact receives on a connected TcpClient for the upload
// workers. Every wait runs in short slices and asks `stop` between them, so a
// worker told to end does so within a slice even when the peer has stalled.
// prepare() gives the socket send and receive time-outs of one slice, so a
// send or receive blocks at most that long and the common case (the bytes are
// there, or there is room) costs one system call.
namespace TransferIo {

constexpr int kSliceMs = 50;

enum class Wait { Ready, Timeout, Lost, Stopped };

using StopCheck = std::function<bool()>;

// Time-outs of one slice, and no Nagle delay: every message of these
// protocols is answered before the next goes out.
void prepare(TcpClient &client);

// limitMs < 0 waits as long as the connection stays up.
Wait waitReadable(TcpClient &client, int limitMs, const StopCheck &stop);
Wait waitWritable(TcpClient &client, int limitMs, const StopCheck &stop);

// The length when every byte went out; -1 when the connection failed or made
// no room for stallLimitMs, or when stop was asked for.
int sendAll(TcpClient &client, const char *data, int length, int stallLimitMs, const StopCheck &stop);

enum class Recv { Complete, Closed, Failed, Timeout, Stopped };
// Reads exactly `count` bytes within limitMs in all (pieces are joined);
// *got gets the bytes that did arrive.
Recv recvExactly(TcpClient &client, char *buffer, int count, int limitMs, const StopCheck &stop, int *got = nullptr);

} // namespace TransferIo
