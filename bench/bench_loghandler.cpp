// Log throughput: lines per second through the installed message handler
// (formatting, redaction check, queueing, writing and rotating) against a
// plain buffered write of the same finished lines into one file.
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/loghandler.h"

namespace {
const int kLines = 200000;
const int kRounds = 5;
const double kTargetRatio = 3.0;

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
    for (const QString &m : messages)
        lines.append(formatLogLine(QtDebugMsg, context, m, "2024-01-02 03:04:05"));

    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qint64 bestHandler = std::numeric_limits<qint64>::max();
    qint64 bestPlain = std::numeric_limits<qint64>::max();
    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath("trivane_log");
        installLogHandler(folder);
        QElapsedTimer timer;
        timer.start();
        for (const QString &m : messages)
            qt_message_output(QtDebugMsg, context, m);
        flushLog();
        bestHandler = qMin(bestHandler, timer.nsecsElapsed());
        qInstallMessageHandler(nullptr);
        QCOMPARE(countLines(folder), kLines);

        QFile plain(dir.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        timer.start();
        for (const QByteArray &line : lines)
            plain.write(line);
        plain.close();
        bestPlain = qMin(bestPlain, timer.nsecsElapsed());
        QCOMPARE(QFileInfo(plain).size(), qint64(std::accumulate(
                                               lines.begin(), lines.end(), qint64(0),
                                               [](qint64 n, const QByteArray &l) { return n + l.size(); })));
    }
    qInstallMessageHandler(previous);

    const double handlerRate = kLines / (bestHandler / 1e9);
    const double plainRate = kLines / (bestPlain / 1e9);
    const double ratio = double(bestHandler) / double(bestPlain);
    qInfo("log handler: %.0f lines/s; plain buffered write: %.0f lines/s; ratio %.2f (target <= %.1f)",
          handlerRate, plainRate, ratio, kTargetRatio);
    QVERIFY2(ratio <= kTargetRatio, qPrintable(QString("ratio %1").arg(ratio)));
}

QTEST_GUILESS_MAIN(BenchLogHandler)
#include "bench_loghandler.moc"
