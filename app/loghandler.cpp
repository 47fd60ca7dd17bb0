#include "app/loghandler.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QMessageLogContext>

#include "app/logfilewriter.h"
#include "app/logmessageclient.h"
#include "app/logrepeatfolder.h"
#include "app/urlredaction.h"

namespace {
const char kLogFolderName[] = "/trivane_log";
const std::size_t kFfmpegBufferSize = 10240;
const std::size_t kTimeTextLength = 19;
const std::size_t kLevelWordLength = 8;
const std::size_t kTypicalLineLength = 256;

const char *const kLevelWords[] = {"Debug   ", "Warning ", "Critical", "Fatal   ", "Info    "};

std::mutex g_writerMutex;
std::atomic<LogFileWriter *> g_writer{nullptr};
// Set while this thread is inside the handler: a message raised by the
// handler itself must not re-enter it.
thread_local bool t_inHandler = false;

// The local time text, recomputed only when the second changes.
const char *currentTimeText()
{
    thread_local std::time_t cachedSecond = -1;
    thread_local char text[80] = {};
    const std::time_t now = std::time(nullptr);
    if (now != cachedSecond) {
        std::tm tm{};
        localtime_r(&now, &tm);
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        cachedSecond = now;
    }
    return text;
}

// Most messages are ASCII and hold neither ':' nor '=', so they have no URL
// or password to hide and each character is its own UTF-8 byte: appended as
// they are, up to a zero character. False, with nothing appended, for any
// other message.
bool appendPlainAscii(std::string &out, const QString &message)
{
    const int zero = message.indexOf(QChar(0));
    const std::size_t n = std::size_t(zero >= 0 ? zero : message.size());
    const std::size_t start = out.size();
    out.resize(start + n);
    char *to = &out[start];
    const ushort *from = message.utf16();
    // No early exit: the compiler makes this one vector loop.
    std::uint16_t other = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t c = from[i];
        other |= std::uint16_t((c >> 7) | (c == u':') | (c == u'='));
        to[i] = char(c);
    }
    if (other)
        out.resize(start);
    return !other;
}

// Built by appending the parts in order: placeholders inside a message stay
// as they are, whatever they look like. URL passwords are hidden, and the
// message is cut at a zero character so that the line keeps its line end.
// `where` and `text` (when given) receive the offsets of the "file:line,
// function" part and of the message, which tell one message from another.
void buildLine(std::string &out, QtMsgType type, const QMessageLogContext &context, const QString &message,
               const char *timeText, std::string_view *where = nullptr, std::string_view *text = nullptr)
{
    // The parts before the message are sized first and copied into place.
    const char *file = context.file ? context.file : "";
    const char *function = context.function ? context.function : "";
    const std::size_t fileLength = std::strlen(file);
    const std::size_t functionLength = std::strlen(function);
    const std::size_t timeLength = qstrnlen(timeText, kTimeTextLength);
    char number[16];
    const std::size_t numberLength =
        std::size_t(std::to_chars(number, number + sizeof number, context.line).ptr - number);
    const std::size_t lineAt = out.size();
    const std::size_t whereAt = lineAt + kLevelWordLength + 3 + timeLength + 3;
    const std::size_t whereEnd = whereAt + fileLength + 1 + numberLength + 2 + functionLength;
    out.resize(whereEnd + 3);
    char *p = &out[lineAt];
    const auto put = [&p](const char *part, std::size_t length) {
        std::memcpy(p, part, length);
        p += length;
    };
    put(logLevelWord(type), kLevelWordLength);
    put(" | ", 3);
    put(timeText, timeLength);
    put(" | ", 3);
    put(file, fileLength);
    put(":", 1);
    put(number, numberLength);
    put(", ", 2);
    put(function, functionLength);
    put(" | ", 3);
    const std::size_t textAt = out.size();
    if (!appendPlainAscii(out, message)) {
        const QByteArray bytes = redactUrlCredentials(message).toUtf8();
        out.append(bytes.constData(), qstrnlen(bytes.constData(), uint(bytes.size())));
    }
    const std::size_t textEnd = out.size();
    out.push_back('\n');
    // Views into `out`, taken once it no longer grows.
    if (where)
        *where = std::string_view(out.data() + whereAt, whereEnd - whereAt);
    if (text)
        *text = std::string_view(out.data() + textAt, textEnd - textAt);
}

// A summary line: the repeated line's level and place, the count as its text.
void buildSummaryLine(std::string &out, int type, const std::string &where, const std::string &text,
                      const char *timeText)
{
    out.reserve(kTypicalLineLength + where.size() + text.size());
    out.append(logLevelWord(type), kLevelWordLength);
    out.append(" | ", 3);
    out.append(timeText, qstrnlen(timeText, kTimeTextLength));
    out.append(" | ", 3);
    out.append(where);
    out.append(" | ", 3);
    out.append(text);
    out.push_back('\n');
}

std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The run of repeated lines being folded, and the thread that writes its
// summary when no other line comes. Never destroyed, like the writer.
struct FoldState
{
    std::mutex mutex;
    std::condition_variable wake;
    LogRepeatFolder folder;
    bool timerStarted = false;
};

FoldState &foldState()
{
    static FoldState *state = new FoldState;
    return *state;
}

// With the fold mutex held.
void appendSummary(LogFileWriter *writer, const LogRepeatFolder::Summary &summary)
{
    if (!writer || summary.count <= 0)
        return;
    std::string line;
    buildSummaryLine(line, summary.type, summary.where, LogRepeatFolder::summaryText(summary.count, summary.period),
                     currentTimeText());
    writer->append(line.data(), line.size());
}

void runFoldTimer()
{
    FoldState &state = foldState();
    std::unique_lock<std::mutex> lock(state.mutex);
    for (;;) {
        const std::int64_t due = state.folder.nextDueMs();
        if (due < 0) {
            state.wake.wait(lock);
            continue;
        }
        const std::int64_t now = steadyMs();
        if (now < due) {
            state.wake.wait_for(lock, std::chrono::milliseconds(due - now));
            continue;
        }
        LogRepeatFolder::Summary summary;
        if (state.folder.takeDue(now, &summary))
            appendSummary(g_writer.load(), summary);
    }
}

// With the fold mutex held.
void armFoldTimer(FoldState &state)
{
    if (!state.timerStarted) {
        state.timerStarted = true;
        std::thread(runFoldTimer).detach();
    }
    state.wake.notify_one();
}

// Writes the current run's count now, so that a flush or a change of folder
// leaves nothing held.
void writePendingSummary()
{
    FoldState &state = foldState();
    std::lock_guard<std::mutex> lock(state.mutex);
    LogRepeatFolder::Summary summary;
    if (state.folder.takePending(&summary))
        appendSummary(g_writer.load(), summary);
}

LogFileWriter *writerFor(const QString &folder)
{
    std::lock_guard<std::mutex> lock(g_writerMutex);
    LogFileWriter *writer = g_writer.load();
    if (!writer) {
        // Never destroyed: messages may still come from static destructors.
        writer = new LogFileWriter(folder);
        g_writer.store(writer);
        std::atexit([]() { flushLog(); });
    } else if (writer->folder() != folder) {
        writer->setFolder(folder);
    }
    return writer;
}
} // namespace

const char *logLevelWord(int type)
{
    if (type < 0 || type >= int(sizeof kLevelWords / sizeof kLevelWords[0]))
        return kLevelWords[0];
    return kLevelWords[type];
}

QString defaultLogFolderPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String(kLogFolderName);
}

QString logFolderPath()
{
    LogFileWriter *writer = g_writer.load();
    return writer ? writer->folder() : QString();
}

void installLogHandler()
{
    installLogHandler(defaultLogFolderPath());
}

void installLogHandler(const QString &logFolder)
{
    QDir().mkpath(logFolder);
    // A run of repeats belongs to the folder it was written to.
    writePendingSummary();
    {
        FoldState &state = foldState();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.folder.reset();
    }
    writerFor(logFolder);
    qInstallMessageHandler(logMessageHandler);
}

QByteArray formatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message,
                         const char *timeText)
{
    std::string line;
    buildLine(line, type, context, message, timeText);
    return QByteArray(line.data(), int(line.size()));
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogFileWriter *writer = g_writer.load();
    if (!writer || t_inHandler || LogFileWriter::onWriterThread()) {
        // Only the writer's own troubles land here; they must not wait on it.
        std::string line;
        buildLine(line, type, context, message, currentTimeText());
        std::fwrite(line.data(), 1, line.size(), stderr);
        return;
    }
    t_inHandler = true;
    // A plain local, not a thread_local: messages may come from a thread's
    // clean-up after its thread_local objects are gone.
    std::string line;
    line.reserve(kTypicalLineLength);
    std::string_view where;
    std::string_view text;
    buildLine(line, type, context, message, currentTimeText(), &where, &text);
    {
        FoldState &state = foldState();
        std::lock_guard<std::mutex> lock(state.mutex);
        const std::int64_t now = steadyMs();
        LogRepeatFolder::Summary summary;
        if (state.folder.takeDue(now, &summary))
            appendSummary(writer, summary);
        const bool hadCount = state.folder.nextDueMs() >= 0;
        if (state.folder.offer(int(type), where, text, now, &summary)) {
            appendSummary(writer, summary);
            writer->append(line.data(), line.size());
        } else if (!hadCount) {
            armFoldTimer(state);
        }
        if (type == QtFatalMsg && state.folder.takePending(&summary))
            appendSummary(writer, summary);
    }
    // The process ends right after a fatal message: its line must be on disk.
    if (type == QtFatalMsg)
        writer->flush();
    t_inHandler = false;
}

void flushLog()
{
    writePendingSummary();
    if (LogFileWriter *writer = g_writer.load())
        writer->flush();
}

void removeOldLogs()
{
    if (LogFileWriter *writer = g_writer.load())
        writer->removeOldLogs();
}

namespace {

std::atomic<int (*)()> g_ffmpegLevelSource{nullptr};

// FFmpeg's levels (libavutil/log.h), kept here because this library does not
// include FFmpeg.
constexpr int kAvLogError = 16;
constexpr int kAvLogWarning = 24;
constexpr int kAvLogInfo = 32;

void emitFfmpegLine(int level, const char *text)
{
    // The text is an argument, never a format: FFmpeg messages hold "%" freely.
    QMessageLogger logger;
    if (level <= kAvLogError)
        logger.critical("%s", text);
    else if (level <= kAvLogWarning)
        logger.warning("%s", text);
    else if (level <= kAvLogInfo)
        logger.info("%s", text);
    else
        logger.debug("%s", text);
}

void chopLineEnd(std::string *text)
{
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r'))
        text->pop_back();
}

} // namespace

namespace {

// A message FFmpeg is writing in pieces (a piece without a line end is
// continued by the next call of the same thread, as FFmpeg's own printer
// continues it), and its level.
struct FfmpegPiece
{
    std::string text;
    int level = 0;
};

FfmpegPiece &pendingFfmpegPiece()
{
    thread_local FfmpegPiece piece;
    return piece;
}

void emitPendingFfmpegPiece(FfmpegPiece &pending)
{
    if (pending.text.empty())
        return;
    emitFfmpegLine(pending.level, pending.text.c_str());
    pending.text.clear();
}

// The formatted message, cut to the buffer when longer (the whole text has
// its secrets hidden before it is cut, since the cut could part a password
// from the "@" that marks it as one). False when it cannot be formatted.
bool formatFfmpegMessage(const char *fmt, va_list vl, std::string *out)
{
    char buffer[kFfmpegBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    va_list copy;
    va_copy(copy, vl);
    const int needed = std::vsnprintf(buffer, sizeof buffer, fmt, copy);
    va_end(copy);
    if (needed < 0)
        return false;
    if (needed < int(sizeof buffer)) {
        out->assign(buffer, std::size_t(needed));
        return true;
    }
    std::string full(std::size_t(needed) + 1, '\0');
    std::vsnprintf(&full[0], full.size(), fmt, vl);
    const QByteArray shown = redactedPrefix(QString::fromUtf8(full.data(), needed), int(sizeof buffer) - 1).toUtf8();
    out->assign(shown.constData(), std::size_t(shown.size()));
    // A message cut short is whole as far as it goes.
    out->push_back('\n');
    return true;
}

} // namespace

void setFfmpegLogLevelSource(int (*currentLevel)())
{
    g_ffmpegLevelSource.store(currentLevel);
}

void ffmpegLogCallback(void *avcl, int level, const char *fmt, va_list vl)
{
    Q_UNUSED(avcl)
    if (!fmt)
        return;
    // The colour FFmpeg may put in the bits above the level is no level.
    const int plain = level & 0xff;
    FfmpegPiece &pending = pendingFfmpegPiece();
    // Pieces of one message share its level; another level starts another.
    if (!pending.text.empty() && plain != pending.level)
        emitPendingFfmpegPiece(pending);
    if (int (*source)() = g_ffmpegLevelSource.load()) {
        if (plain > source())
            return;
    }
    std::string text;
    if (!formatFfmpegMessage(fmt, vl, &text))
        return;
    const bool whole = !text.empty() && text.back() == '\n';
    chopLineEnd(&text);
    if (pending.text.size() + text.size() >= kFfmpegBufferSize)
        emitPendingFfmpegPiece(pending);
    if (pending.text.empty())
        pending.level = plain;
    pending.text += text;
    if (whole)
        emitPendingFfmpegPiece(pending);
}

void postLogMessage(int level, const QString &message, const QString &file, int line)
{
    QString text;
    text.reserve(64 + file.size() + message.size());
    text += QLatin1String(logLevelWord(level));
    text += QLatin1String(" | ");
    text += QLatin1String(currentTimeText());
    text += QLatin1String(" | ");
    text += file;
    text += QLatin1String(" : ");
    text += QString::number(line);
    text += QLatin1String(" | ");
    text += redactUrlCredentials(message);
    text += QLatin1Char('\n');
    LogMessageClient::getInstance()->postLog(text);
}
