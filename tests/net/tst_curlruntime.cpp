#include <QtTest>

#include "net/curlruntime.h"
#include "tests/support/outputcapture.h"

// libcurl loaded by its first user: initialised once, with the line start-up
// used to write on the default output.
class TstCurlRuntime : public QObject
{
    Q_OBJECT
private slots:
    void loadsOnce();
};

void TstCurlRuntime::loadsOnce()
{
    OutputCapture err(2);
    const CurlApi *api = curlApi();
    QCOMPARE(curlApi(), api);
    const QByteArray written = err.stop();
    QVERIFY(api);
    QCOMPARE(written, QByteArray("Curl supports HTTPS.\n"));
    QVERIFY(api->easyInit && api->easySetopt && api->easyPerform && api->easyStrerror && api->easyCleanup
            && api->slistAppend && api->slistFreeAll);
    CURL *curl = api->easyInit();
    QVERIFY(curl);
    QCOMPARE(api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"), CURLE_OK);
    QCOMPARE(QByteArray(api->easyStrerror(CURLE_COULDNT_CONNECT)), QByteArray("Couldn't connect to server"));
    api->easyCleanup(curl);
}

QTEST_GUILESS_MAIN(TstCurlRuntime)
#include "tst_curlruntime.moc"
