#pragma once

#include <cstddef>
#include <cstdint>

// Time stamps.

// Milliseconds since 1970-01-01 UTC.
int64_t getCurrentMSecs();
// Seconds since 1970-01-01 UTC, truncated to 32 bits.
int getCurrentSecs();

// The local time as "YYYY-MM-DD hh:mm:ss " (one blank at the end). The text
// lives in a buffer of the calling thread that the thread's next call
// overwrites.
const char *getCurrentTimeString();

// The same form for a time in seconds since 1970, written into the caller's
// buffer (21 bytes hold every 32-bit time) and cut to fit a smaller one.
void timeToString(char *buffer, std::size_t size, int32_t secs);
