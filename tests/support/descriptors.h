#pragma once

#include <QVector>

// Open descriptors of this process (the entries of /proc/self/fd).
int openDescriptorCount();

// Holds count extra descriptors open (on /dev/null) for its lifetime, raising
// the process's limit first when needed, so that sockets made meanwhile get
// numbers above them (above FD_SETSIZE for count 2000).
class DescriptorHog
{
public:
    explicit DescriptorHog(int count);
    ~DescriptorHog();
    DescriptorHog(const DescriptorHog &) = delete;
    DescriptorHog &operator=(const DescriptorHog &) = delete;

    bool isValid() const { return m_valid; }
    int highest() const { return m_fds.isEmpty() ? -1 : m_fds.last(); }

private:
    QVector<int> m_fds;
    bool m_valid = false;
};
