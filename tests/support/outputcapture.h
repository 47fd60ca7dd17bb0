#pragma once

#include <memory>

#include <QByteArray>
#include <QTemporaryFile>

// Captures what the process writes to standard output (fd 1) or standard error
// (fd 2) until stop(). Keep the capture short and check after stop(): Qt Test
// reports on standard output too.
class OutputCapture
{
public:
    explicit OutputCapture(int fd = 1);
    ~OutputCapture();
    OutputCapture(const OutputCapture &) = delete;
    OutputCapture &operator=(const OutputCapture &) = delete;

    // Restores the stream and returns what was written; later calls return the
    // same text. Afterwards the capture holds no descriptor.
    QByteArray stop();

private:
    int m_fd;
    int m_saved = -1;
    std::unique_ptr<QTemporaryFile> m_file;
    QByteArray m_text;
};
