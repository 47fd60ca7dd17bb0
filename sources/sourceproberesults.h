#pragma once

#include <QHash>
#include <QString>

// The answers of one input-state probe cycle, by the IP that answered. The
// first answer of an IP decides its state; an IP that did not answer (also
// when nothing answered) is offline.
class SourceProbeResults
{
public:
    enum class State { Online, NoInput, Offline };

    void clear();
    void append(const QString &ip, int inputState);
    bool isEmpty() const { return m_count == 0; }
    // Answers received in the cycle, repeated ones included.
    int count() const { return m_count; }
    State stateOf(const QString &ip) const;

    // The picture of a source item in that state.
    static QString iconPath(State state);

private:
    QHash<QString, int> m_first;
    int m_count = 0;
};
