#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Folds a run of identical log lines: the first is written, the ones that
// follow are only counted, and the count is written as one summary line when
// a different line comes or an interval after the run's last written line
// (or summary), so
// a fault that repeats many times a second costs a line a second instead of
// the whole log. Not thread-safe: the log handler calls it under its lock.
class LogRepeatFolder
{
public:
    static constexpr std::int64_t kDefaultIntervalMs = 1000;

    // What a summary line needs of the repeated line: its level and its
    // "file:line, function" part.
    struct Summary
    {
        int type = 0;
        std::string where;
        std::int64_t count = 0;
    };

    explicit LogRepeatFolder(std::int64_t intervalMs = kDefaultIntervalMs);

    // False when the line repeats the previous one: it is counted and not
    // written. When it ends a run that had repeats, *ended receives that run's
    // summary (count 0 otherwise), to be written before the line.
    bool offer(int type, std::string_view where, std::string_view text, std::int64_t nowMs, Summary *ended);
    // The summary of the current run when its interval has passed and it has
    // repeats; the run goes on with its count back at zero.
    bool takeDue(std::int64_t nowMs, Summary *due);
    // The current run's summary whatever the time (before a flush).
    bool takePending(Summary *pending);
    // When takeDue() next has something; -1 when nothing is counted.
    std::int64_t nextDueMs() const;
    // Forgets the run without a summary (a new log folder).
    void reset();

    // The message of a summary line.
    static std::string summaryText(std::int64_t count);

private:
    bool fill(Summary *summary);

    std::int64_t m_intervalMs;
    bool m_hasLast = false;
    int m_type = 0;
    std::string m_where;
    std::string m_text;
    std::int64_t m_count = 0;
    std::int64_t m_sinceMs = 0;
};
