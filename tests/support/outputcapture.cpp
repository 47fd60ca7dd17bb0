/*
 * Points a descriptor at a temporary file and keeps a duplicate of its old target, which stop()
 * puts back before it reads the file.
 */
#include "tests/support/outputcapture.h"

#include <cstdio>

#include <unistd.h>

OutputCapture::OutputCapture(int fd)
    : m_fd(fd)
    , m_file(new QTemporaryFile)
{
    // Text still buffered from before the capture must go to the old target, not into the file.
    std::fflush(stdout);
    std::fflush(stderr);
    if (!m_file->open())
        return;
    m_saved = ::dup(m_fd);
    ::dup2(m_file->handle(), m_fd);
}

OutputCapture::~OutputCapture()
{
    stop();
}

QByteArray OutputCapture::stop()
{
    // -1 means that the file never opened or that an earlier stop() already restored the
    // descriptor.
    if (m_saved < 0)
        return m_text;
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(m_saved, m_fd);
    ::close(m_saved);
    m_saved = -1;
    m_file->seek(0);
    m_text = m_file->readAll();
    // An unnamed temporary file keeps its descriptor until the object goes.
    m_file.reset();
    return m_text;
}
