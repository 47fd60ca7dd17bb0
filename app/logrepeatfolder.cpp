#include "app/logrepeatfolder.h"

#include <utility>

LogRepeatFolder::LogRepeatFolder(std::int64_t intervalMs) : m_intervalMs(intervalMs)
{
}

void LogRepeatFolder::push(int type, std::string_view where, std::string_view text)
{
    // Rotated, then overwritten: the buffers are reused.
    std::swap(m_prevPrev, m_prev);
    std::swap(m_prev, m_last);
    m_last.assign(type, where, text);
}

bool LogRepeatFolder::offer(int type, std::string_view where, std::string_view text, std::int64_t nowMs,
                            Summary *ended)
{
    if (ended)
        ended->count = 0;
    int period = 0;
    if (m_last.is(type, where, text)) {
        period = 1;
    } else if (m_prev.is(type, where, text)) {
        // Two lines in turn: a run once they have alternated, or one going on.
        if (m_period == 2 || m_prevPrev.is(m_last.type, m_last.where, m_last.text))
            period = 2;
    }
    if (period != 0 && (m_period == 0 || m_period == period || m_count == 0)) {
        // A repeat long after the line was written, with nothing counted, is
        // news again: it is written rather than held for a summary.
        if (m_count == 0 && nowMs - m_sinceMs >= m_intervalMs) {
            m_sinceMs = nowMs;
            if (period == 2)
                push(type, where, text);
            return true;
        }
        if (m_count == 0 && m_period != period) {
            m_period = period;
            m_runType = type;
            m_runWhere.assign(where.data(), where.size());
        }
        ++m_count;
        if (period == 2)
            push(type, where, text);
        return false;
    }
    // Filled only when there is a count to write: copying the place for
    // every line would cost an allocation each.
    if (ended && m_count > 0)
        fill(ended);
    m_period = 0;
    m_count = 0;
    m_sinceMs = nowMs;
    push(type, where, text);
    return true;
}

bool LogRepeatFolder::takeDue(std::int64_t nowMs, Summary *due)
{
    if (m_count == 0 || nowMs - m_sinceMs < m_intervalMs)
        return false;
    fill(due);
    m_count = 0;
    m_sinceMs = nowMs;
    return true;
}

bool LogRepeatFolder::takePending(Summary *pending)
{
    if (m_count == 0)
        return false;
    fill(pending);
    m_count = 0;
    return true;
}

std::int64_t LogRepeatFolder::nextDueMs() const
{
    return m_count == 0 ? -1 : m_sinceMs + m_intervalMs;
}

void LogRepeatFolder::reset()
{
    m_last = Line();
    m_prev = Line();
    m_prevPrev = Line();
    m_period = 0;
    m_count = 0;
}

std::string LogRepeatFolder::summaryText(std::int64_t count, int period)
{
    if (period == 2)
        return "\xE2\x80\xA6 the last 2 lines repeated in turn, " + std::to_string(count) + " more lines";
    return "\xE2\x80\xA6 repeated " + std::to_string(count) + " times";
}

bool LogRepeatFolder::fill(Summary *summary)
{
    if (!summary)
        return false;
    summary->type = m_runType;
    summary->where = m_runWhere;
    summary->count = m_count;
    summary->period = m_period;
    return m_count > 0;
}
