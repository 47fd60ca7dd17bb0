/*
 * Reads the clock as epoch counts and formats local times; both text functions share one
 * formatter, which leaves an empty string when the conversion fails.
 */
#include "app/timehelpers.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include <QDateTime>

namespace {
const std::size_t kSharedTimeBufferSize = 256;

void formatLocalTime(char *buffer, std::size_t size, std::time_t t)
{
    if (!buffer || size == 0)
        return;
    std::tm tm{};
    if (!localtime_r(&t, &tm)) {
        buffer[0] = '\0';
        return;
    }
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    std::snprintf(buffer, size, "%d-%02d-%02d %02d:%02d:%02d ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
}
} // namespace

int64_t getCurrentMSecs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

int getCurrentSecs()
{
    // Only the low 32 bits are kept, so a count past 2147483647 comes out negative: 2147483648
    // becomes -2147483648.
    return int(uint32_t(uint64_t(QDateTime::currentSecsSinceEpoch())));
}

const char *getCurrentTimeString()
{
    // One buffer per thread: a single shared one raced between threads.
    thread_local char buffer[kSharedTimeBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    formatLocalTime(buffer, sizeof buffer, std::time(nullptr));
    return buffer;
}

void timeToString(char *buffer, std::size_t size, int32_t secs)
{
    formatLocalTime(buffer, size, std::time_t(secs));
}
