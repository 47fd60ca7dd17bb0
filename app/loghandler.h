#pragma once

#include <cstdarg>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// The diagnostic log: every Qt message becomes one line
//   "<level> | yyyy-MM-dd hh:mm:ss | <file>:<line>, <function> | <message>\n"
// appended to "Templog.log" in the log folder ("trivane_log" beside the
// executable). URL credentials in messages are redacted; lines from several
// threads never interleave. A line identical to the one before it (level,
// place and text) is not written again: the repeats are counted and written
// as one "… repeated N times" line when a different line comes, a second
// after the last line of the run (or its previous count) was written, or on a
// flush; so are two lines that repeat in turn. A file past 512000 bytes is
// renamed to its rotation time stamp, and "*.log" files that are old or that
// pass the folder's total (the oldest first) are then removed.

// Creates the log folder beside the executable and installs the handler.
void installLogHandler();
// The same with another folder (tests, tools).
void installLogHandler(const QString &logFolder);

QString defaultLogFolderPath();
// The folder the handler writes to; empty before it is installed.
QString logFolderPath();

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Waits until every line handed to the handler so far is in the file, the
// count of a run of repeats included.
void flushLog();

// Removes "*.log" files of the log folder (and its sub-folders) that are 31
// or more days old, then the oldest while all of them together pass 1 GiB.
// Runs by itself after each rotation.
void removeOldLogs();

// Handed to av_log_set_callback, which hands every message to it whatever
// FFmpeg's level: a message above the level FFmpeg is set to is dropped, one
// at or below it becomes one message of the matching Qt level (panic, fatal
// and error: critical; warning; info; verbose, debug and trace: debug),
// without its line end. A message FFmpeg writes in pieces (the calls of one
// thread at one level until a line end) becomes one message. Repeats are
// folded by the log handler.
void ffmpegLogCallback(void *avcl, int level, const char *fmt, va_list vl);
// Where the callback reads FFmpeg's level (av_log_get_level of the loaded
// library); until one is set every message passes.
void setFfmpegLogLevelSource(int (*currentLevel)());

// Formats a viewer line "<level> | <time> | <file> : <line> | <message>\n" and
// hands it to the log forwarder; nothing goes to the log file.
void postLogMessage(int level, const QString &message, const QString &file, int line);

// The file line for a message at the given time text ("yyyy-MM-dd hh:mm:ss").
QByteArray formatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message,
                         const char *timeText);
// The 8-character level word of a message type.
const char *logLevelWord(int type);
