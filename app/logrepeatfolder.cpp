#include "app/logrepeatfolder.h"

LogRepeatFolder::LogRepeatFolder(std::int64_t intervalMs) : m_intervalMs(intervalMs)
{
}

bool LogRepeatFolder::offer(int type, std::string_view where, std::string_view text, std::int64_t nowMs,
                            Summary *ended)
{
    if (ended)
        ended->count = 0;
    if (m_hasLast && type == m_type && text == std::string_view(m_text) && where == std::string_view(m_where)) {
        // A repeat long after the line was written, with nothing counted, is
        // news again: it is written rather than held for a summary.
        if (m_count == 0 && nowMs - m_sinceMs >= m_intervalMs) {
            m_sinceMs = nowMs;
            return true;
        }
        ++m_count;
        return false;
    }
    // Filled only when there is a count to write: copying the place for
    // every line would cost an allocation each.
    if (ended && m_count > 0)
        fill(ended);
    m_hasLast = true;
    m_type = type;
    // Assigned into the kept buffers: a line costs no allocation here.
    m_where.assign(where.data(), where.size());
    m_text.assign(text.data(), text.size());
    m_count = 0;
    m_sinceMs = nowMs;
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
    m_hasLast = false;
    m_count = 0;
    m_text.clear();
    m_where.clear();
}

std::string LogRepeatFolder::summaryText(std::int64_t count)
{
    return "\xE2\x80\xA6 repeated " + std::to_string(count) + " times";
}

bool LogRepeatFolder::fill(Summary *summary)
{
    if (!summary)
        return false;
    summary->type = m_type;
    summary->where = m_where;
    summary->count = m_count;
    return m_count > 0;
}
