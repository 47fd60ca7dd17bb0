// The page-script helper process: one JavaScript engine without host
// bridges, fed scripts and calls over its standard input and answering on
// its standard output (panel/scripthostframe.h). It limits its own address
// space before the engine exists; the program kills it at the time limit of
// a call and starts another for the next answer. It ends with the program
// that started it, whatever the script is doing.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <csignal>

#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>

#include "panel/scripthostframe.h"

namespace {

// What of a text result goes into the program's log.
const int kMaxLoggedChars = 256;

// The count is formatted before it is joined to the cut text, so a %1 inside the script's text
// stays as it is. A text of 300 characters gives its first 256 followed by "... (300 characters)".
QString logged(const QString &text)
{
    return text.size() <= kMaxLoggedChars ? text
                                          : text.left(kMaxLoggedChars) + QStringLiteral("... (%1 characters)").arg(text.size());
}

// Fills all n bytes or fails, since one read may return fewer than asked for. End of input fails
// like an error does, even after part of the data; n of 0 succeeds without reading.
bool readAll(int fd, char *data, size_t n)
{
    while (n > 0) {
        const ssize_t got = ::read(fd, data, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        n -= size_t(got);
    }
    return true;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    size_t n = size_t(bytes.size());
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        n -= size_t(put);
    }
    return true;
}

// Blocks until one whole frame has arrived. False covers end of input, a length over the limit and
// a frame take() does not accept; main() ends on each of them.
bool readFrame(QJsonObject *message)
{
    QByteArray buffer(ScriptHostFrame::kHeaderBytes, Qt::Uninitialized);
    if (!readAll(STDIN_FILENO, buffer.data(), size_t(buffer.size())))
        return false;
    // The length is big-endian: header bytes 0, 0, 1, 2 mean 256 + 2 = 258 payload bytes. The cast
    // through quint8 keeps a byte of 0x80 or more from being sign-extended.
    const auto byte = [&buffer](int i) { return quint32(quint8(buffer.at(i))); };
    const quint32 n = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    // Checked before the resize, so that a length out of range never decides how much is
    // allocated.
    if (n > quint32(ScriptHostFrame::kMaxPayloadBytes))
        return false;
    buffer.resize(ScriptHostFrame::kHeaderBytes + int(n));
    if (!readAll(STDIN_FILENO, buffer.data() + ScriptHostFrame::kHeaderBytes, n))
        return false;
    return ScriptHostFrame::take(&buffer, message) == ScriptHostFrame::Take::Frame;
}

// Keeps one engine and the global object of the script last loaded into it. call() finds functions
// only after a load() that succeeded, and globals a script changes last from call to call until
// the next load().
class Host
{
public:
    QJsonObject load(const QJsonObject &request)
    {
        // The value belongs to the old engine, so it is let go before that engine is replaced.
        m_script = QJSValue();
        m_engine.reset(new QJSEngine);
        const QJSValue value = m_engine->evaluate(request.value(QLatin1String("source")).toString(),
                                                  request.value(QLatin1String("file")).toString());
        if (value.isError()) {
            const QString why = QStringLiteral("line %1: %2")
                                    .arg(value.property(QStringLiteral("lineNumber")).toInt())
                                    .arg(value.toString());
            // m_script is still undefined here, and without an engine call() answers "missing"
            // until a load succeeds.
            m_engine.reset();
            return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), why}};
        }
        m_script = m_engine->globalObject();
        return {{QStringLiteral("ok"), true}};
    }

    // Only a number counts as a result, and it is cut to an int: 2.7 answers 2. Other outcomes
    // give ok false, with "missing" when the name is not found and a "log" text otherwise.
    QJsonObject call(const QJsonObject &request)
    {
        const QString function = request.value(QLatin1String("function")).toString();
        const QString first = request.value(QLatin1String("first")).toString();
        if (!m_engine || !m_script.hasProperty(function))
            return {{QStringLiteral("ok"), false}, {QStringLiteral("missing"), true}};
        QJSValueList args;
        args << QJSValue(first);
        for (const QJsonValue &v : request.value(QLatin1String("args")).toArray())
            args << (v.isString() ? QJSValue(v.toString()) : QJSValue(v.toInt()));
        const QJSValue value = m_script.property(function).call(args);
        QString log;
        if (value.isError()) {
            log = QStringLiteral("Uncaught exception at line %1 : %2")
                      .arg(value.property(QStringLiteral("lineNumber")).toInt())
                      .arg(logged(value.toString()));
        } else if (value.isNumber()) {
            return {{QStringLiteral("ok"), true}, {QStringLiteral("result"), value.toInt()}};
        } else if (value.isString()) {
            log = QStringLiteral("string %1 %2 %3").arg(function, logged(first), logged(value.toString()));
        } else if (value.isBool()) {
            log = QStringLiteral("bool %1 %2 %3").arg(function, logged(first), value.toBool() ? "true" : "false");
        } else if (value.isNull()) {
            log = QStringLiteral("null %1 %2 %3").arg(function, logged(first), value.toBool() ? "true" : "false");
        } else {
            log = QStringLiteral("other result");
        }
        return {{QStringLiteral("ok"), false}, {QStringLiteral("log"), log}};
    }

private:
    std::unique_ptr<QJSEngine> m_engine;
    QJSValue m_script;
};

void limitMemory(long mib)
{
    // One heap: every extra malloc arena reserves 64 MiB of address space.
    mallopt(M_ARENA_MAX, 1);
    struct rlimit core = {0, 0};
    setrlimit(RLIMIT_CORE, &core);
    if (mib <= 0)
        return;
    struct rlimit space;
    // Soft and hard limit are set alike, so an unprivileged process cannot raise its own limit
    // again. 64 MiB become 67108864 bytes.
    space.rlim_cur = space.rlim_max = rlim_t(mib) * 1024 * 1024;
    if (setrlimit(RLIMIT_AS, &space) != 0)
        std::fprintf(stderr, "script helper: the address space cannot be limited: %s\n", std::strerror(errno));
}

// Killed when the program ends; a program that ended before this ran is not
// waited for either.
void endWithParent(long parent)
{
    if (parent <= 0)
        return;
    // The signal is requested before the parent is compared: the other way round, a parent ending
    // between the two steps would go unnoticed and the helper would live on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != pid_t(parent))
        std::_Exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    long mib = 0;
    long parent = 0;
    // Stops one short of the end so that argv[i + 1] exists. An option that is absent or not
    // numeric leaves 0, which turns its limit or parent check off.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--memory-mib") == 0)
            mib = std::strtol(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--parent") == 0)
            parent = std::strtol(argv[i + 1], nullptr, 10);
    }
    endWithParent(parent);
    limitMemory(mib);
    QCoreApplication app(argc, argv);
    Host host;
    QJsonObject request;
    // Each request gets one reply, in order, even one with an unknown op, because the other end
    // waits for a frame.
    while (readFrame(&request)) {
        const QString op = request.value(QLatin1String("op")).toString();
        QJsonObject reply;
        if (op == QLatin1String("load"))
            reply = host.load(request);
        else if (op == QLatin1String("call"))
            reply = host.call(request);
        else if (op == QLatin1String("hello"))
            reply = {{QStringLiteral("ok"), true}};
        else
            reply = {{QStringLiteral("ok"), false}};
        if (!writeAll(STDOUT_FILENO, ScriptHostFrame::encode(reply)))
            return 1;
    }
    return 0;
}
