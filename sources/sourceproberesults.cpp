/*
 * Collects the answers of a probe cycle and turns them into a state and a picture path for each
 * IP.
 */
#include "sources/sourceproberesults.h"

void SourceProbeResults::clear()
{
    m_first.clear();
    m_count = 0;
}

void SourceProbeResults::append(const QString &ip, int inputState)
{
    ++m_count;
    // A later answer still counts but changes nothing: 1 then 0 from the same IP gives a count of
    // 2 and Online.
    if (!m_first.contains(ip))
        m_first.insert(ip, inputState);
}

SourceProbeResults::State SourceProbeResults::stateOf(const QString &ip) const
{
    const auto it = m_first.constFind(ip);
    if (it == m_first.constEnd())
        return State::Offline;
    return it.value() != 0 ? State::Online : State::NoInput;
}

QString SourceProbeResults::iconPath(State state)
{
    switch (state) {
    case State::Online: return QStringLiteral(":/Resources/img/icon/pc.png");
    case State::NoInput: return QStringLiteral(":/Resources/img/icon/pc_disconnect.png");
    case State::Offline: break;
    }
    return QStringLiteral(":/Resources/img/icon/pc_offline.png");
}
