#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Folds a run of repeated log lines: the first is written, the ones that
// follow are only counted, and the count is written as one summary line when
// a different line comes or an interval after the run's last written line
// (or summary), so a fault that repeats many times a second costs a line a
// second instead of the whole log. A run is one line repeated, or two lines
// in turn once they have alternated (A B A, then B A B ... are counted), as
// a stream's join logs its pair of messages. Not thread-safe: the log
// handler calls it under its lock.
class LogRepeatFolder
{
public:
    static constexpr std::int64_t kDefaultIntervalMs = 1000;

    // What a summary line needs of the run: the level and the "file:line,
    // function" part of its first counted line, the count, and whether one
    // line (period 1) or two in turn (period 2) repeated.
    struct Summary
    {
        int type = 0;
        std::string where;
        std::int64_t count = 0;
        int period = 1;
    };

    explicit LogRepeatFolder(std::int64_t intervalMs = kDefaultIntervalMs);

    // False when the line continues a run: it is counted and not written.
    // When it ends a run that had repeats, *ended receives that run's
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
    static std::string summaryText(std::int64_t count, int period = 1);

private:
    struct Line
    {
        bool set = false;
        int type = 0;
        std::string where;
        std::string text;
        bool is(int t, std::string_view w, std::string_view x) const
        {
            return set && t == type && x == std::string_view(text) && w == std::string_view(where);
        }
        void assign(int t, std::string_view w, std::string_view x)
        {
            set = true;
            type = t;
            // Into the kept buffers: a line costs no allocation here.
            where.assign(w.data(), w.size());
            text.assign(x.data(), x.size());
        }
    };

    bool fill(Summary *summary);
    // The line becomes the last one offered.
    void push(int type, std::string_view where, std::string_view text);

    std::int64_t m_intervalMs;
    // The last three lines offered, newest first.
    Line m_last;
    Line m_prev;
    Line m_prevPrev;
    // The run being counted: 0 none, 1 one line, 2 two in turn.
    int m_period = 0;
    int m_runType = 0;
    std::string m_runWhere;
    std::int64_t m_count = 0;
    std::int64_t m_sinceMs = 0;
};
