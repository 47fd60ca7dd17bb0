// Log throughput: lines per second through the installed message handler
// (formatting, redaction check, queueing, writing and rotating) against a
// plain buffered write of the same finished lines into one file, in
// alternating rounds, each side judged by its best.
#include <QtTest>

#include <numeric>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/loghandler.h"
#include "bench/interleavedrounds.h"

namespace {
const int kLines = 200000;
const int kMinRounds = 5;
const int kMaxRounds = 15;
const double kTargetRatio = 3.0;

// Adds up the newlines of all log files in the folder, since rotation may spread one round over
// several. A missing folder or unreadable file adds nothing, which makes the round's comparison
// with kLines fail.
int countLines(const QString &folder)
{
    int lines = 0;
    const QFileInfoList files = QDir(folder).entryInfoList({"*.log"}, QDir::Files);
    for (const QFileInfo &f : files) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly))
            lines += file.readAll().count('\n');
    }
    return lines;
}
} // namespace

class BenchLogHandler : public QObject
{
    Q_OBJECT
private slots:
    void throughput();
};

void BenchLogHandler::throughput()
{
    // Built ahead of time, so that putting the texts together is not charged to the handler.
    QVector<QString> messages;
    messages.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        messages.append(QStringLiteral("frame %1 decoded from source 192.168.1.%2 in %3 ms, queue %4")
                            .arg(i)
                            .arg(i % 250)
                            .arg(i % 40)
                            .arg(i % 7));
    const QMessageLogContext context("video/decoderworker.cpp", 214, "void DecoderWorker::slotFrame()", "default");
    QVector<QByteArray> lines;
    lines.reserve(kLines);
    // Finished here with a fixed time stamp, so the baseline measures writing alone.
    for (const QString &m : messages)
        lines.append(formatLogLine(QtDebugMsg, context, m, "2024-01-02 03:04:05"));

    // Keeps the handler in use until now; it is put back after the rounds, before results are
    // reported.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    const qint64 plainBytes = std::accumulate(lines.begin(), lines.end(), qint64(0),
                                              [](qint64 n, const QByteArray &l) { return n + l.size(); });
    // Each round writes into a folder of its own; a round that lost lines
    // fails the run.
    const auto throughHandler = [&]() {
        QTemporaryDir dir;
        const QString folder = dir.filePath("trivane_log");
        installLogHandler(folder);
        QElapsedTimer timer;
        timer.start();
        for (const QString &m : messages)
            qt_message_output(QtDebugMsg, context, m);
        // Inside the measured span, because messages still queued have not been written yet.
        flushLog();
        const double ms = timer.nsecsElapsed() / 1e6;
        // Removed before the lines are counted, so a stray message cannot add to them.
        qInstallMessageHandler(nullptr);
        // -1.0 marks a failed round, here and in the plain write.
        return dir.isValid() && countLines(folder) == kLines ? ms : -1.0;
    };
    const auto plainWrite = [&]() {
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain.txt"));
        if (!dir.isValid() || !plain.open(QIODevice::WriteOnly))
            return -1.0;
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray &line : lines)
            plain.write(line);
        // QFile holds back data in its buffer, so closing belongs to the measured time.
        plain.close();
        const double ms = timer.nsecsElapsed() / 1e6;
        return QFileInfo(plain).size() == plainBytes ? ms : -1.0;
    };
    InterleavedRounds rounds;
    const bool complete = rounds.runUntil(kTargetRatio, kMinRounds, kMaxRounds, throughHandler, plainWrite);
    // Put back before the check, which may leave the function.
    qInstallMessageHandler(previous);
    QVERIFY2(complete, "a round lost lines");

    // The best times are in milliseconds: 200000 lines in 400 ms make 500000 lines per second.
    const double handlerRate = kLines / (rounds.measuredBest() / 1e3);
    const double plainRate = kLines / (rounds.baselineBest() / 1e3);
    const double ratio = rounds.ratio();
    qInfo("log handler: %.0f lines/s; plain buffered write: %.0f lines/s; %s (target <= %.1f)", handlerRate,
          plainRate, qPrintable(rounds.summary()), kTargetRatio);
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QString("ratio %1").arg(ratio)));
}

QTEST_GUILESS_MAIN(BenchLogHandler)
#include "bench_loghandler.moc"
