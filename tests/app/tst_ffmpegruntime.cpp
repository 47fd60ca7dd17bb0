#include <QtTest>

#include <cstdarg>

extern "C" {
#include <libavcodec/version.h>
#include <libavutil/log.h>
#include <libavutil/version.h>
}

#include <QLibrary>

#include "app/ffmpegruntime.h"
#include "tests/support/logcapture.h"
#include "tests/support/outputcapture.h"

// FFmpeg loaded on first use: the start-up's FFmpeg steps all happen then, in
// their order, once. The test process links no FFmpeg either; it reaches the
// libraries the way the program does.
class TstFfmpegRuntime : public QObject
{
    Q_OBJECT
private slots:
    void loadsOnceWithTheStartUpSteps();
};

void TstFfmpegRuntime::loadsOnceWithTheStartUpSteps()
{
    QVERIFY(!FfmpegRuntime::isLoaded());
    QVERIFY(FfmpegRuntime::versionLine().isEmpty());
    FfmpegRuntime::setLogRouting(true);

    OutputCapture err(2);
    QVERIFY(FfmpegRuntime::ensureLoaded());
    QVERIFY(FfmpegRuntime::ensureLoaded()); // once
    const QByteArray written = err.stop();
    QVERIFY(FfmpegRuntime::isLoaded());

    QLibrary avutil(QStringLiteral("avutil"), LIBAVUTIL_VERSION_MAJOR);
    QLibrary avcodec(QStringLiteral("avcodec"), LIBAVCODEC_VERSION_MAJOR);
    auto version = reinterpret_cast<unsigned (*)()>(avcodec.resolve("avcodec_version"));
    auto getLevel = reinterpret_cast<int (*)()>(avutil.resolve("av_log_get_level"));
    auto log = reinterpret_cast<void (*)(void *, int, const char *, ...)>(avutil.resolve("av_log"));
    QVERIFY(version && getLevel && log);

    // The version line of the library that runs, written to the default
    // output only, as start-up writes it.
    const unsigned v = version();
    const QByteArray line = QStringLiteral("FFmpeg version is: ffmpeg_version .\navcodec version is: %1=%2.%3.%4.\n")
                                .arg(v)
                                .arg((v >> 16) & 0xFF)
                                .arg((v >> 8) & 0xFF)
                                .arg(v & 0xFF)
                                .toLatin1();
    QCOMPARE(FfmpegRuntime::versionLine(), line);
    QCOMPARE(written, line + '\n');
    QCOMPARE(getLevel(), FfmpegRuntime::kLogLevel);

    QCOMPARE(getLevel(), AV_LOG_WARNING);

    // FFmpeg's messages come through the diagnostic log at their level, up
    // to the level FFmpeg is set to, whoever set it.
    LogCapture capture;
    log(nullptr, AV_LOG_TRACE, "probe %d\n", 7);
    log(nullptr, AV_LOG_INFO, "probe %d\n", 8);
    log(nullptr, AV_LOG_WARNING, "probe %d\n", 9);
    QVERIFY(capture.starting("probe 7").isEmpty());
    QVERIFY(capture.starting("probe 8").isEmpty());
    QCOMPARE(capture.warnings(), QStringList{"probe 9"});
    auto setLevel = reinterpret_cast<void (*)(int)>(avutil.resolve("av_log_set_level"));
    QVERIFY(setLevel);
    setLevel(AV_LOG_TRACE);
    log(nullptr, AV_LOG_TRACE, "probe %d\n", 10);
    QCOMPARE(capture.starting("probe 10").size(), 1);
    setLevel(FfmpegRuntime::kLogLevel);
}

QTEST_GUILESS_MAIN(TstFfmpegRuntime)
#include "tst_ffmpegruntime.moc"
