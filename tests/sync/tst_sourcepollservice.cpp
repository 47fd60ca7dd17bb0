/*
 * Checks how SourcePollService answers with and without a provider. A test sets a provider
 * function, asks through instance(), and the call lands in the fake polling object; with no
 * provider set the service answers 0 itself. The provider and g_poll are shared by the whole
 * process, so cleanup() resets both after each test.
 */
#include <cstring>

#include <QtTest>

#include "sync/sourcepollservice.h"
#include "tests/support/logcapture.h"

namespace {

// A polling that shows sub source "s2" for polling source "P".
class OneSourcePoll : public SourcePollService
{
public:
    int getCurrentSource(const QString &pollingSourceId, SourceInfo *out) const override
    {
        if (pollingSourceId != QLatin1String("P"))
            return 0;
        std::strcpy(out->id, "s2");
        return 1;
    }
};

// Global because the provider is a lambda without captures and can reach the fake only this way.
OneSourcePoll *g_poll = nullptr;

} // namespace

// This test links no source polling: the service knows no polling source
// until a provider is set.
class TstSourcePollService : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void withoutPollingNoSubSourceAndTheLogSaysSo();
    void theProvidersPollingAnswers();
};

void TstSourcePollService::cleanup()
{
    // The provider goes first, so that it cannot hand out the object deleted next.
    SourcePollService::setProvider(nullptr);
    delete g_poll;
    g_poll = nullptr;
}

void TstSourcePollService::withoutPollingNoSubSourceAndTheLogSaysSo()
{
    SourceInfo source;
    std::memset(&source, 0, sizeof source);
    // A recognizable id shows that an answer of 0 leaves the caller's struct as it was.
    std::strcpy(source.id, "untouched");
    LogCapture log;
    QCOMPARE(SourcePollService::instance()->getCurrentSource(QStringLiteral("P"), &source), 0);
    QCOMPARE(QByteArray(source.id), QByteArray("untouched"));
    QCOMPARE(log.starting(QStringLiteral("source polling:")).size(), 1);
}

void TstSourcePollService::theProvidersPollingAnswers()
{
    g_poll = new OneSourcePoll;
    SourcePollService::setProvider([]() -> SourcePollService * { return g_poll; });
    SourceInfo source;
    std::memset(&source, 0, sizeof source);
    QCOMPARE(SourcePollService::instance()->getCurrentSource(QStringLiteral("P"), &source), 1);
    QCOMPARE(QByteArray(source.id), QByteArray("s2"));
    QCOMPARE(SourcePollService::instance()->getCurrentSource(QStringLiteral("Q"), &source), 0);
    SourcePollService::setProvider(nullptr);
    // The fake still lives here, until cleanup(), so the comparison is with a valid object.
    QVERIFY(SourcePollService::instance() != g_poll);
}

QTEST_GUILESS_MAIN(TstSourcePollService)
#include "tst_sourcepollservice.moc"
