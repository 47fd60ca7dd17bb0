#include <QtTest>

#include <cstdarg>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "app/logfilewriter.h"
#include "app/loghandler.h"

namespace {
const char kLinePattern[] = R"(^(Debug   |Warning |Critical|Fatal   |Info    ) \| \d{4}-\d\d-\d\d \d\d:\d\d:\d\d \| )"
                            R"([^\n]*:\d+, [^\n]* \| [^\n]*$)";

void callFfmpegAt(int level, const char *fmt, ...)
{
    va_list vl;
    va_start(vl, fmt);
    ffmpegLogCallback(nullptr, level, fmt, vl);
    va_end(vl);
}

template <typename... Args> void callFfmpeg(const char *fmt, Args... args)
{
    callFfmpegAt(56, fmt, args...);
}

int g_ffmpegLevel = 24;
int ffmpegLevel()
{
    return g_ffmpegLevel;
}

// Every line of every log file in the folder, rotated files included.
QStringList allLines(const QString &folder)
{
    QStringList lines;
    const QFileInfoList files = QDir(folder).entryInfoList({"*.log"}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : files) {
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        QStringList own = text.split('\n');
        if (own.last().isEmpty())
            own.removeLast();
        lines += own;
    }
    return lines;
}

void setAge(const QString &path, int days)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime when = QDateTime::currentDateTime().addDays(-days);
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}
} // namespace

class TstLogHandler : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultFolderBesideExecutable();
    void oneLinePerMessage();
    void levelWords_data();
    void levelWords();
    void messageTextVerbatim_data();
    void messageTextVerbatim();
    void credentialsRedacted();
    void rotatesPastLimit();
    void rotationNeverOverwrites();
    void newFileNotRotatedByItsFirstLine();
    void removesOldLogs();
    void folderKeepsTheNewestWithinItsTotal();
    void ffmpegMessages();
    void ffmpegPiecesMakeOneLine_data();
    void ffmpegPiecesMakeOneLine();
    void ffmpegMessagesInTurnFolded();
    void ffmpegLevels_data();
    void ffmpegLevels();
    void manyThreads();
    void repeatsFolded();
    void repeatCountWrittenAfterSilence();
    void repeatsFromManyThreadsAllCounted();

private:
    QString logFile() const { return m_folder + "/Templog.log"; }
    QByteArray readLog() const;
    static QByteArray lineFor(QtMsgType type, const QString &message);

    QtMessageHandler m_previous = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TstLogHandler::init()
{
    m_previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(m_previous);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->filePath("a/trivane_log");
    installLogHandler(m_folder);
}

void TstLogHandler::cleanup()
{
    flushLog();
    qInstallMessageHandler(m_previous);
    m_dir.reset();
}

QByteArray TstLogHandler::readLog() const
{
    flushLog();
    QFile file(logFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TstLogHandler::lineFor(QtMsgType type, const QString &message)
{
    return formatLogLine(type, QMessageLogContext(), message, "2024-01-02 03:04:05");
}

void TstLogHandler::defaultFolderBesideExecutable()
{
    QCOMPARE(defaultLogFolderPath(), QCoreApplication::applicationDirPath() + "/trivane_log");
    // Missing levels of the folder are created.
    QVERIFY(QFileInfo(m_folder).isDir());
    QCOMPARE(logFolderPath(), m_folder);
}

void TstLogHandler::oneLinePerMessage()
{
    qDebug("hello");
    const QByteArray log = readLog();
    QCOMPARE(log.count('\n'), 1);
    QVERIFY(log.endsWith(" | hello\n"));
    const QRegularExpression re(QString(R"(^Debug    \| (\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) \| )"
                                        R"(.*tst_loghandler\.cpp:(\d+), .*oneLinePerMessage.* \| hello$)"));
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(log.trimmed()));
    QVERIFY2(m.hasMatch(), log.constData());
    QVERIFY(qAbs(QDateTime::fromString(m.captured(1), "yyyy-MM-dd HH:mm:ss").secsTo(QDateTime::currentDateTime()))
            < 60);
    QVERIFY(m.captured(2).toInt() > 0);
    qWarning("second");
    QCOMPARE(readLog().count('\n'), 2);
}

void TstLogHandler::levelWords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("debug") << int(QtDebugMsg) << QByteArray("Debug    | 2024-01-02 03:04:05 | :0,  | m\n");
    QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("Warning  | 2024-01-02 03:04:05 | :0,  | m\n");
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("Critical | 2024-01-02 03:04:05 | :0,  | m\n");
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("Fatal    | 2024-01-02 03:04:05 | :0,  | m\n");
    QTest::newRow("info") << int(QtInfoMsg) << QByteArray("Info     | 2024-01-02 03:04:05 | :0,  | m\n");
}

void TstLogHandler::levelWords()
{
    QFETCH(int, type);
    QFETCH(QByteArray, line);
    QCOMPARE(lineFor(QtMsgType(type), "m"), line);
    QCOMPARE(int(qstrlen(logLevelWord(type))), 8);
    const QMessageLogContext context("src/file.cpp", 42, "void f()", "default");
    QCOMPARE(formatLogLine(QtMsgType(type), context, "m", "2024-01-02 03:04:05"),
             QByteArray(logLevelWord(type)) + " | 2024-01-02 03:04:05 | src/file.cpp:42, void f() | m\n");
}

void TstLogHandler::messageTextVerbatim_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("percent escapes") << "GET /a%2F%61%6 done" << QByteArray("GET /a%2F%61%6 done");
    QTest::newRow("placeholders") << "%1 %2 %3 %4 %5 %6" << QByteArray("%1 %2 %3 %4 %5 %6");
    QTest::newRow("Chinese") << QString::fromUtf8("发现新连接：设备") << QByteArray("发现新连接：设备");
    QTest::newRow("zero character ends the text") << QString("ab") + QChar(0) + "cd" << QByteArray("ab");
    QTest::newRow("zero before a secret") << QString("ab") + QChar(0) + "password=x" << QByteArray("ab");
    QTest::newRow("secret before a zero") << QString("password=x") + QChar(0) + "ab" << QByteArray("password=***");
    QTest::newRow("zero after Chinese") << QString::fromUtf8("设备") + QChar(0) + "cd" << QByteArray("设备");
    QTest::newRow("ASCII with a colon") << "at 10:20 ok" << QByteArray("at 10:20 ok");
    QTest::newRow("Latin-1") << QString::fromUtf8("café") << QByteArray("café");
}

void TstLogHandler::messageTextVerbatim()
{
    QFETCH(QString, message);
    QFETCH(QByteArray, written);
    logMessageHandler(QtDebugMsg, QMessageLogContext(), message);
    const QByteArray log = readLog();
    QCOMPARE(log.count('\n'), 1);
    QVERIFY2(log.endsWith(" | :0,  | " + written + "\n"), log.constData());
}

void TstLogHandler::credentialsRedacted()
{
    qWarning() << "cannot open" << "rtsp://admin:Secret99@10.0.0.5:554/live";
    callFfmpeg("Opening '%s' for reading\n", "rtsp://viewer:Hidden77@cam/1");
    // A message longer than FFmpeg's buffer, cut inside a password: the
    // password is hidden before the cut, so no part of it shows.
    callFfmpeg("%s rtsp://u:Straddle123@cam/2", QByteArray(10225, 'a').constData());
    qDebug() << R"({"url":"rtsp:\/\/admin:Escaped55@cam\/3","push":"rtmp://live.example/app/KEY-4711"})";
    qDebug() << "GET http://cam/cgi?user=admin&password=Query66";
    const QByteArray log = readLog();
    QVERIFY(!log.contains("Secret99"));
    QVERIFY(!log.contains("Hidden77"));
    QVERIFY2(!log.contains("rtsp://u:S"), log.right(200).constData());
    QVERIFY(log.contains("rtsp://u:***@"));
    for (const char *secret : {"Escaped55", "4711", "Query66"})
        QVERIFY2(!log.contains(secret), secret);
    QVERIFY(log.contains("rtsp://admin:***@10.0.0.5:554/live"));
    QVERIFY(log.contains("rtsp://viewer:***@cam/1"));
}

void TstLogHandler::rotatesPastLimit()
{
    const QByteArray line = lineFor(QtDebugMsg, "x");
    const qint64 limit = LogFileWriter::kMaxLogFileSize;
    {
        QFile file(logFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(int(limit - line.size()), '.')) > 0);
    }
    QVERIFY(QDir().mkpath(m_folder + "/old"));
    QFile(m_folder + "/old/20000101000000.log").open(QIODevice::WriteOnly);
    setAge(m_folder + "/old/20000101000000.log", 40);
    // Exactly at the limit: the name stays. (Three different texts of one
    // length: an identical line would be folded.)
    logMessageHandler(QtDebugMsg, QMessageLogContext(), "x");
    flushLog();
    QCOMPARE(QFileInfo(logFile()).size(), limit);
    QCOMPARE(QDir(m_folder).entryList({"*.log"}, QDir::Files), QStringList({"Templog.log"}));
    QVERIFY(QFile::exists(m_folder + "/old/20000101000000.log"));
    // One byte past it: renamed to its time stamp, then old files go.
    logMessageHandler(QtDebugMsg, QMessageLogContext(), "y");
    flushLog();
    const QStringList files = QDir(m_folder).entryList({"*.log"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(R"(^\d{14}\.log$)").match(files.first()).hasMatch(), qPrintable(files.first()));
    QCOMPARE(QFileInfo(m_folder + "/" + files.first()).size(), limit + line.size());
    QVERIFY(!QFile::exists(m_folder + "/old/20000101000000.log"));
    // The next message starts a new current file.
    logMessageHandler(QtDebugMsg, QMessageLogContext(), "z");
    QCOMPARE(readLog().size(), line.size());
}

void TstLogHandler::rotationNeverOverwrites()
{
    // Every name the rotation could take in the next seconds is taken.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    for (int s = -1; s <= 4; ++s) {
        taken << now.addSecs(s).toString("yyyyMMddHHmmss") + ".log";
        QFile f(m_folder + "/" + taken.last());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("earlier rotation\n") > 0);
    }
    {
        QFile file(logFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(int(LogFileWriter::kMaxLogFileSize), '.')) > 0);
    }
    const QByteArray line = lineFor(QtDebugMsg, "kept1");
    logMessageHandler(QtDebugMsg, QMessageLogContext(), "kept1");
    logMessageHandler(QtDebugMsg, QMessageLogContext(), "kept2");
    flushLog();
    // The current file keeps its name and every line; no earlier file is replaced.
    QCOMPARE(QFileInfo(logFile()).size(), LogFileWriter::kMaxLogFileSize + 2 * line.size());
    for (const QString &name : taken) {
        QFile f(m_folder + "/" + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier rotation\n"));
    }
}

void TstLogHandler::newFileNotRotatedByItsFirstLine()
{
    const QString big(int(LogFileWriter::kMaxLogFileSize), 'b');
    logMessageHandler(QtDebugMsg, QMessageLogContext(), big);
    flushLog();
    QCOMPARE(QDir(m_folder).entryList({"*.log"}, QDir::Files), QStringList({"Templog.log"}));
    logMessageHandler(QtDebugMsg, QMessageLogContext(), "next");
    flushLog();
    QCOMPARE(QDir(m_folder).entryList({"*.log"}, QDir::Files).size(), 1);
    QVERIFY(!QFile::exists(logFile()));
}

void TstLogHandler::removesOldLogs()
{
    struct Fixture
    {
        const char *name;
        int days;
        bool kept;
    };
    const Fixture fixtures[] = {
        {"20240101000000.log", 30, true},   {"20231201000000.log", 31, false}, {"sub/deep/x.log", 45, false},
        {"sub/recent.log", 2, true},        {"notes.txt", 90, true},          {"Templog.log.bak", 90, true},
    };
    for (const Fixture &f : fixtures) {
        const QString path = m_folder + "/" + f.name;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        setAge(path, f.days);
    }
    // A link named like a log is not removed, nor what it points to.
    const QString outside = m_dir->filePath("outside.log");
    QVERIFY(QFile(outside).open(QIODevice::WriteOnly));
    setAge(outside, 90);
    QVERIFY(QFile::link(outside, m_folder + "/link.log"));
    removeOldLogs();
    for (const Fixture &f : fixtures)
        QVERIFY2(QFile::exists(m_folder + "/" + f.name) == f.kept, f.name);
    QVERIFY(QFileInfo(m_folder + "/link.log").isSymLink());
    QVERIFY(QFile::exists(outside));
}

// Past the folder's total (1 GiB, here 2500 bytes) the least recently
// changed logs go, sub-folders included; other files and links stay.
void TstLogHandler::folderKeepsTheNewestWithinItsTotal()
{
    const QString folder = m_dir->filePath("bounded");
    struct Fixture
    {
        const char *name;
        int bytes;
        int days;
        bool kept;
    };
    const Fixture fixtures[] = {
        {"20240103000000.log", 1000, 0, true}, {"sub/20240102000000.log", 1000, 1, true},
        {"20240101000000.log", 1000, 2, false}, {"sub/20231231000000.log", 100, 3, false},
        {"notes.txt", 5000, 4, true},
    };
    for (const Fixture &f : fixtures) {
        const QString path = folder + "/" + f.name;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(f.bytes, 'x')), qint64(f.bytes));
        file.close();
        setAge(path, f.days);
    }
    const QString outside = m_dir->filePath("outside.log");
    QVERIFY(QFile(outside).open(QIODevice::WriteOnly));
    setAge(outside, 9);
    QVERIFY(QFile::link(outside, folder + "/link.log"));
    LogFileWriter writer(folder);
    writer.setMaxFolderBytes(2500);
    writer.removeOldLogs();
    for (const Fixture &f : fixtures)
        QVERIFY2(QFile::exists(folder + "/" + f.name) == f.kept, f.name);
    QVERIFY(QFileInfo(folder + "/link.log").isSymLink());
    QVERIFY(QFile::exists(outside));
}

void TstLogHandler::ffmpegMessages()
{
    callFfmpeg("%s at %d%%\n", "50%s", 7);
    QVERIFY(readLog().endsWith(" | 50%s at 7%\n"));
    // Cut to the 10240-byte buffer, still one line.
    const QByteArray longText(20000, 'f');
    callFfmpeg("%s", longText.constData());
    const QList<QByteArray> lines = readLog().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).endsWith(" | " + QByteArray(10239, 'f')));
}

// FFmpeg writes some messages in pieces ("Packet corrupt (...)" and then
// "."): they make one line, not a line and a lone ".".
void TstLogHandler::ffmpegPiecesMakeOneLine_data()
{
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("a message and its end")
        << QList<int>{24, 24} << QStringList{"Packet corrupt (stream = 0, dts = 5)", ".\n"}
        << QStringList{"Warning  Packet corrupt (stream = 0, dts = 5)."};
    QTest::newRow("three pieces") << QList<int>{16, 16, 16} << QStringList{"a", "b", "c\n"}
                                  << QStringList{"Critical abc"};
    QTest::newRow("another level is another message")
        << QList<int>{24, 16} << QStringList{"half", "error\n"} << QStringList{"Warning  half", "Critical error"};
    QTest::newRow("whole messages stay apart") << QList<int>{24, 24} << QStringList{"one\n", "two\n"}
                                               << QStringList{"Warning  one", "Warning  two"};
}

void TstLogHandler::ffmpegPiecesMakeOneLine()
{
    QFETCH(QList<int>, levels);
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, lines);
    for (int i = 0; i < pieces.size(); ++i)
        callFfmpegAt(levels.at(i), "%s", pieces.at(i).toUtf8().constData());
    const QStringList written = QString::fromUtf8(readLog()).split('\n', Qt::SkipEmptyParts);
    QStringList seen;
    for (const QString &line : written)
        seen << line.left(8) + " " + line.section(" | ", 3);
    QCOMPARE(seen, lines);
}

// At a stream's join FFmpeg writes a pair of messages in turn, hundreds of
// times: the pair is written once more, then counted.
void TstLogHandler::ffmpegMessagesInTurnFolded()
{
    for (int i = 0; i < 750; ++i) {
        callFfmpegAt(24, "non-existing PPS %d referenced\n", 0);
        callFfmpegAt(16, "decode_slice_header error\n");
    }
    callFfmpegAt(24, "done\n");
    const QStringList lines = QString::fromUtf8(readLog()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.at(0).endsWith(" | non-existing PPS 0 referenced"));
    QVERIFY(lines.at(1).endsWith(" | decode_slice_header error"));
    QVERIFY(lines.at(2).endsWith(" | non-existing PPS 0 referenced"));
    QVERIFY2(lines.at(3).endsWith(QString::fromUtf8(" | … the last 2 lines repeated in turn, 1497 more lines")),
             qPrintable(lines.at(3)));
    QVERIFY(lines.at(4).endsWith(" | done"));
}

void TstLogHandler::ffmpegLevels_data()
{
    QTest::addColumn<int>("setLevel");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("word"); // empty: dropped
    // FFmpeg's levels: panic 0, fatal 8, error 16, warning 24, info 32,
    // verbose 40, debug 48, trace 56; colour bits may sit above them.
    QTest::newRow("error at warning level") << 24 << 16 << "Critical";
    QTest::newRow("panic") << 24 << 0 << "Critical";
    QTest::newRow("warning") << 24 << 24 << "Warning ";
    QTest::newRow("warning with a colour") << 24 << (24 | (3 << 8)) << "Warning ";
    QTest::newRow("info at warning level") << 24 << 32 << "";
    QTest::newRow("debug at warning level") << 24 << 48 << "";
    QTest::newRow("info at info level") << 32 << 32 << "Info    ";
    QTest::newRow("debug at debug level") << 48 << 48 << "Debug   ";
    QTest::newRow("trace at debug level") << 48 << 56 << "";
}

void TstLogHandler::ffmpegLevels()
{
    QFETCH(int, setLevel);
    QFETCH(int, level);
    QFETCH(QString, word);
    g_ffmpegLevel = setLevel;
    setFfmpegLogLevelSource(&ffmpegLevel);
    callFfmpegAt(level, "nal_unit_type: %d, nal_ref_idc: %d\n", 1, 2);
    qInfo("marker");
    setFfmpegLogLevelSource(nullptr);
    const QList<QByteArray> lines = readLog().split('\n');
    if (word.isEmpty()) {
        QCOMPARE(lines.size(), 2); // the marker only
        return;
    }
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).startsWith(word.toLatin1()), lines.at(0).constData());
    // One line, without FFmpeg's line end.
    QVERIFY2(lines.at(0).endsWith(" | nal_unit_type: 1, nal_ref_idc: 2"), lines.at(0).constData());
}

void TstLogHandler::manyThreads()
{
    const int threads = 8;
    const int perThread = 2000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t]() {
            for (int i = 0; i < perThread; ++i)
                qDebug("thread %d message %d with some text to make the line longer", t, i);
        });
    }
    for (std::thread &w : workers)
        w.join();
    flushLog();
    const QStringList lines = allLines(m_folder);
    QCOMPARE(lines.size(), threads * perThread);
    const QRegularExpression format(kLinePattern);
    const QRegularExpression tail(R"( \| thread (\d) message (\d+) with some text to make the line longer$)");
    QSet<int> seen;
    for (const QString &line : lines) {
        QVERIFY2(format.match(line).hasMatch(), qPrintable(line));
        const QRegularExpressionMatch m = tail.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        seen.insert(m.captured(1).toInt() * perThread + m.captured(2).toInt());
    }
    QCOMPARE(seen.size(), threads * perThread);
}

void TstLogHandler::repeatsFolded()
{
    const QMessageLogContext here("src/node.cpp", 7, "void connectNode()", "default");
    for (int i = 0; i < 500; ++i)
        logMessageHandler(QtWarningMsg, here, "connection refused");
    // Same text, other level or place: not a repeat.
    logMessageHandler(QtDebugMsg, here, "connection refused");
    logMessageHandler(QtDebugMsg, QMessageLogContext("src/node.cpp", 8, "void connectNode()", "default"),
                      "connection refused");
    logMessageHandler(QtDebugMsg, QMessageLogContext(), "done");
    const QStringList lines = QString::fromUtf8(readLog()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    const QString where = " | src/node.cpp:7, void connectNode() | ";
    QVERIFY2(lines.at(0).startsWith("Warning ") && lines.at(0).endsWith(where + "connection refused"),
             qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith("Warning ") && lines.at(1).endsWith(where + QString::fromUtf8("… repeated 499 times")),
             qPrintable(lines.at(1)));
    QVERIFY(lines.at(2).startsWith("Debug ") && lines.at(2).endsWith(where + "connection refused"));
    QVERIFY(lines.at(3).endsWith(" | src/node.cpp:8, void connectNode() | connection refused"));
    QVERIFY(lines.at(4).endsWith(" | done"));
    const QRegularExpression format(kLinePattern);
    for (const QString &line : lines)
        QVERIFY2(format.match(line).hasMatch(), qPrintable(line));
}

void TstLogHandler::repeatCountWrittenAfterSilence()
{
    for (int i = 0; i < 3; ++i)
        logMessageHandler(QtDebugMsg, QMessageLogContext(), "retrying");
    // No further message and no flush: the count comes by itself, shortly.
    auto fileText = [this]() {
        QFile file(logFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(fileText().contains(QString::fromUtf8("… repeated 2 times")), 5000);
    QCOMPARE(fileText().count('\n'), 2);
    // The run goes on: further repeats are counted again, not written.
    logMessageHandler(QtDebugMsg, QMessageLogContext(), "retrying");
    logMessageHandler(QtDebugMsg, QMessageLogContext(), "other");
    const QStringList lines = QString::fromUtf8(readLog()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(2).endsWith(QString::fromUtf8(" | … repeated 1 times")));
    QVERIFY(lines.at(3).endsWith(" | other"));
}

void TstLogHandler::repeatsFromManyThreadsAllCounted()
{
    const int threads = 8;
    const int perThread = 3000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([]() {
            for (int i = 0; i < perThread; ++i)
                logMessageHandler(QtWarningMsg, QMessageLogContext(), "flood");
        });
    }
    for (std::thread &w : workers)
        w.join();
    flushLog();
    // Every message is either its written line or inside a count.
    const QStringList lines = allLines(m_folder);
    const QRegularExpression count(QString::fromUtf8(R"( \| … repeated (\d+) times$)"));
    int total = 0;
    int written = 0;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = count.match(line);
        if (m.hasMatch()) {
            total += m.captured(1).toInt();
        } else {
            QVERIFY2(line.endsWith(" | flood"), qPrintable(line));
            ++written;
            ++total;
        }
    }
    QCOMPARE(total, threads * perThread);
    QVERIFY2(lines.size() < 50, qPrintable(QString::number(lines.size())));
    QVERIFY(written >= 1);
}

QTEST_GUILESS_MAIN(TstLogHandler)
#include "tst_loghandler.moc"
