/*
 * Counts the process's open descriptors and can occupy a chosen number of them. The hog is valid
 * only if it got them all; after a failure it keeps what it opened until its destructor closes it.
 */
#include "tests/support/descriptors.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>

int openDescriptorCount()
{
    // The listing itself holds one descriptor while it reads; it is the same
    // one every time, so counts compare.
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

DescriptorHog::DescriptorHog(int count)
{
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0)
        return;
    // Leaves 256 numbers for everything else: a count of 2000 asks for a limit of 2256.
    const rlim_t wanted = rlim_t(count) + 256;
    if (lim.rlim_cur < wanted) {
        if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < wanted)
            return;
        lim.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &lim) != 0)
            return;
    }
    m_fds.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        m_fds.append(fd);
    }
    m_valid = true;
}

DescriptorHog::~DescriptorHog()
{
    for (int fd : qAsConst(m_fds))
        ::close(fd);
}
