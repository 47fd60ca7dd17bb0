/*
 * Runs the helper as a child process whose standard input and output are one end of a socket pair,
 * and exchanges frames with it over the other end. A request first makes sure a helper is up:
 * launch() spawns it and sends a greeting, ready() collects the answer. Then the request is sent
 * and its reply received under one time limit. Process id, socket, ready flag and receive buffer
 * describe the same helper and are reset together in stop(), which failed sends and receives go
 * through, so the next request begins with a fresh process.
 */
#include "panel/scripthostclient.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>

#include "panel/scripthostframe.h"

extern char **environ;

namespace {
const int kReadChunk = 64 * 1024;
} // namespace

ScriptHostClient::ScriptHostClient(const QString &program, int memoryLimitMiB)
    : m_program(program), m_memoryLimitMiB(memoryLimitMiB)
{
}

ScriptHostClient::~ScriptHostClient()
{
    stop();
}

void ScriptHostClient::setProgram(const QString &program)
{
    if (program == m_program)
        return;
    stop();
    m_program = program;
}

// Can be called in any state. The pid check matters because kill() with -1 would signal every
// process it may reach, and the buffer is emptied so that half a frame from this helper is not
// read as the start of the next one's answer.
void ScriptHostClient::stop()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    m_ready = false;
    m_buffer.clear();
}

bool ScriptHostClient::launch()
{
    // A running helper has already been sent its greeting, so a second one is not queued.
    if (isRunning())
        return true;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        qWarning("script helper: no socket pair: %s", std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies: the helper's standard input
    // and output are its end of the pair, nothing else of ours stays open.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const QByteArray program = QFile::encodeName(m_program);
    const QByteArray limit = QByteArray::number(m_memoryLimitMiB);
    // The helper ends when this process does, even in the middle of a script.
    const QByteArray parent = QByteArray::number(qint64(::getpid()));
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("--memory-mib"),
                    const_cast<char *>(limit.constData()), const_cast<char *>("--parent"),
                    const_cast<char *>(parent.constData()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    // Our copy of the helper's end is closed whether or not the spawn worked. While it stayed
    // open, receive() would not see end of stream when the helper dies.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        qWarning("script helper %s cannot be started: %s", program.constData(), std::strerror(rc));
        return false;
    }
    m_pid = pid;
    m_fd = fds[0];
    m_buffer.clear();
    m_ready = false;
    ++m_starts;
    // The greeting: the helper answers once it is up and its engine library loaded.
    return send(QJsonObject{{QStringLiteral("op"), QStringLiteral("hello")}}, kStartAllowanceMs) == Status::Answered;
}

ScriptHostClient::Status ScriptHostClient::ready(int waitMs)
{
    if (!isRunning() && !launch())
        return Status::NotStarted;
    if (m_ready)
        return Status::Answered;
    // The content is not looked at: the greeting is the first message sent, so the first whole
    // frame back is its answer. Without the kill, a helper still starting can be waited for again.
    QJsonObject reply;
    const Status status = receive(waitMs, &reply, false);
    m_ready = status == Status::Answered;
    return status;
}

bool ScriptHostClient::start(int startMs)
{
    if (ready(startMs) == Status::Answered)
        return true;
    // Still running means the wait merely ran out; a helper that ended was already stopped in
    // receive().
    if (isRunning()) {
        qWarning("script helper %s did not come up within %d ms", QFile::encodeName(m_program).constData(), startMs);
        stop();
    }
    return false;
}

// Starting has its own allowance and does not use up limitMs. A failed request is not repeated,
// and a new helper has no script loaded, so the caller has to send "load" again.
ScriptHostClient::Status ScriptHostClient::request(const QJsonObject &request, int limitMs, QJsonObject *reply,
                                                   int startMs)
{
    if (!isReady() && !start(startMs))
        return Status::NotStarted;
    return exchange(request, limitMs, reply);
}

// Sending and receiving share the limit: with 200 ms, a send that took 30 leaves 170 for the
// answer.
ScriptHostClient::Status ScriptHostClient::exchange(const QJsonObject &request, int limitMs, QJsonObject *reply)
{
    QElapsedTimer clock;
    clock.start();
    const Status sent = send(request, limitMs);
    if (sent != Status::Answered)
        return sent;
    return receive(int(qMax<qint64>(0, limitMs - clock.elapsed())), reply, true);
}

ScriptHostClient::Status ScriptHostClient::send(const QJsonObject &message, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto remaining = [&] { return int(qMax<qint64>(0, limitMs - clock.elapsed())); };
    const QByteArray frame = ScriptHostFrame::encode(message);
    qint64 sent = 0;
    while (sent < frame.size()) {
        // MSG_NOSIGNAL turns a write to a dead helper into an error instead of a SIGPIPE that
        // would end the program. MSG_DONTWAIT makes a full socket return at once, so the waiting
        // is done in poll() under the limit.
        const ssize_t n = ::send(m_fd, frame.constData() + sent, size_t(frame.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{m_fd, POLLOUT, 0};
            const int wait = remaining();
            if (wait == 0) {
                stop();
                return Status::TimedOut;
            }
            if (::poll(&p, 1, wait) < 0 && errno != EINTR) {
                stop();
                return Status::Ended;
            }
            continue;
        }
        stop();
        return Status::Ended;
    }
    return Status::Answered;
}

ScriptHostClient::Status ScriptHostClient::receive(int waitMs, QJsonObject *reply, bool killAtLimit)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The buffer is tried before the socket, since earlier reads may already have completed a
        // frame; a frame longer than one chunk takes several rounds.
        switch (ScriptHostFrame::take(&m_buffer, reply)) {
        case ScriptHostFrame::Take::Frame:
            return Status::Answered;
        case ScriptHostFrame::Take::Bad:
            stop();
            return Status::Ended;
        case ScriptHostFrame::Take::NeedMore:
            break;
        }
        const int wait = int(qMax<qint64>(0, waitMs - clock.elapsed()));
        pollfd p{m_fd, POLLIN, 0};
        const int ready = wait > 0 ? ::poll(&p, 1, wait) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            // Bytes received so far stay in m_buffer, so a later wait goes on from them.
            if (!killAtLimit)
                return Status::Starting;
            // Killed where it stands, even inside one long built-in call.
            stop();
            return Status::TimedOut;
        }
        char chunk[kReadChunk];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0) {
            stop();
            return Status::Ended;
        }
        m_buffer.append(chunk, int(n));
    }
}
