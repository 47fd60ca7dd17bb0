/*
 * Checks the decisions behind the video controls as plain functions, without page, widgets or
 * network. A source record and an input such as a direction or a status go in, and a Step comes
 * out with a message, a key code, a target and a JSON command. The tables cover which window is
 * accepted, which port is addressed, and when a refusal is reported or silent.
 */
#include <QtTest>

#include <cstring>

#include "panel/elements/videofilerules.h"

namespace {

// Zeroes the record first, so fields that a test does not name are empty. qstrncpy shortens what
// does not fit and keeps the terminator.
SourceInfo source(const char *id, int type, const char *ip, const QByteArray &url)
{
    SourceInfo s;
    std::memset(&s, 0, sizeof s);
    qstrncpy(s.id, id, sizeof s.id);
    s.type = type;
    qstrncpy(s.ip, ip, sizeof s.ip);
    qstrncpy(s.media_url, url.constData(), sizeof s.media_url);
    return s;
}

// An empty object becomes an empty array and not "{}", so rows without a command can simply say
// QByteArray().
QByteArray compact(const QJsonObject &o)
{
    return o.isEmpty() ? QByteArray() : QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// The tests share no state; each row builds its own source, so they can run in any order.
class TstVideoFileRules : public QObject
{
    Q_OBJECT
private slots:
    void pageTurn_data();
    void pageTurn();
    void playPause_data();
    void playPause();
    void seekAndQuery_data();
    void seekAndQuery();
};

// "origin" is 0 for the selected window and 1 for a source picked from a list, which changes only
// the wording of the message. "target" joins host and port, so ":0" means that no target was set.
// A bare literal streamed into a row becomes a QString, hence the explicit QByteArray around ids,
// URLs and commands.
void TstVideoFileRules::pageTurn_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("command");
    const QByteArray deck = "ppt://127.0.0.3/deck";
    // A URL without a port leads to 9641. With a port, the command goes to the next one: 7000
    // gives 7001 in the row below.
    QTest::newRow("forward on a presentation") << QByteArray("s1") << 5 << deck << 1 << 0 << QString() << 0
                                               << "127.0.0.3:9641"
                                               << QByteArray(R"({"cmd":"seekstream","time":1,"url":"ppt://127.0.0.3/deck"})");
    QTest::newRow("direction 2 turns back") << QByteArray("s1") << 5 << QByteArray("ppt://10.0.0.5:7000/a/b.pptx") << 2
                                            << 0 << QString() << 0 << "10.0.0.5:7001"
                                            << QByteArray(R"({"cmd":"seekstream","time":0,"url":"ppt://10.0.0.5:7000/a/b.pptx"})");
    // For type 1 the URL plays no part. The step carries a key code and the address from the
    // record, and its port stays 0.
    QTest::newRow("encoder forward, whatever its URL") << QByteArray("e1") << 1 << QByteArray("stcpm://x/y") << 1 << 0
                                                       << QString() << 106 << "127.0.0.2:0" << QByteArray();
    QTest::newRow("encoder back") << QByteArray("e1") << 1 << QByteArray() << 0 << 0 << QString() << 105
                                  << "127.0.0.2:0" << QByteArray();
    // The type here is 1, so the row also shows that an empty id is refused before the encoder
    // case is considered.
    QTest::newRow("no window") << QByteArray() << 1 << deck << 1 << 0 << "请选择的PPT窗口" << 0 << ":0" << QByteArray();
    QTest::newRow("no source from a list") << QByteArray() << 5 << deck << 1 << 1 << "请选择的PPT信号" << 0 << ":0"
                                           << QByteArray();
    QTest::newRow("another source") << QByteArray("s1") << 5 << QByteArray("rtsp://127.0.0.3/x") << 1 << 0
                                    << "选择的窗口不是PPT" << 0 << ":0" << QByteArray();
    QTest::newRow("another source from a list") << QByteArray("s1") << 5 << QByteArray("rtsp://127.0.0.3/x") << 1 << 1
                                                << "选择的信号不是PPT" << 0 << ":0" << QByteArray();
    // Close enough to a presentation to raise no message, yet it yields no command either.
    QTest::newRow("capital P but no presentation") << QByteArray("s1") << 5 << QByteArray("Ppt://x") << 1 << 0
                                                   << QString() << 0 << ":0" << QByteArray();
    QTest::newRow("no host") << QByteArray("s1") << 5 << QByteArray("ppt://:9000/x") << 1 << 0 << QString() << 0
                             << ":0" << QByteArray();
    QTest::newRow("port 0") << QByteArray("s1") << 5 << QByteArray("ppt://127.0.0.3:0/x") << 1 << 0 << QString() << 0
                            << ":0" << QByteArray();
    // 65535 + 1 does not fit a port number, so the step stays empty.
    QTest::newRow("last port has none after it") << QByteArray("s1") << 5 << QByteArray("ppt://127.0.0.3:65535/x")
                                                 << 1 << 0 << QString() << 0 << ":0" << QByteArray();
    QTest::newRow("port beyond the range") << QByteArray("s1") << 5 << QByteArray("ppt://127.0.0.3:70000/x") << 1 << 0
                                           << QString() << 0 << ":0" << QByteArray();
}

void TstVideoFileRules::pageTurn()
{
    QFETCH(QByteArray, id);
    QFETCH(int, type);
    QFETCH(QByteArray, url);
    QFETCH(int, direction);
    QFETCH(int, origin);
    const VideoFileRules::Step step =
        VideoFileRules::pageTurn(source(id.constData(), type, "127.0.0.2", url), direction, origin);
    // Where the message is a null pointer, fromUtf8() gives a null string, which compares equal to
    // the empty QString() of the rows.
    QTEST(QString::fromUtf8(step.message), "message");
    QTEST(step.keyCode, "key");
    QTEST(step.host + QLatin1Char(':') + QString::number(step.port), "target");
    QTEST(compact(step.command), "command");
    QFETCH(int, key);
    QFETCH(QByteArray, command);
    // The expected kind follows from the other columns: a key code other than 0 means ArrowKey,
    // otherwise a command means Json, and what remains, including every row with a message, is
    // Nothing.
    QCOMPARE(step.kind, key ? VideoFileRules::Step::ArrowKey
                            : !command.isEmpty() ? VideoFileRules::Step::Json : VideoFileRules::Step::Nothing);
}

// "status" is the state the button is changing to, so 0 gives pausestream and 1 gives
// resumestream. Unlike presentations, pushed files are addressed at the very port in the URL, or
// at 9728 if it names none.
void TstVideoFileRules::playPause_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("command");
    const QByteArray file = "stcpm://127.0.0.3:19728/a.mp4";
    QTest::newRow("pause") << QByteArray("f") << file << 0 << QString() << "127.0.0.3:19728"
                           << QByteArray(R"({"cmd":"pausestream","url":"stcpm://127.0.0.3:19728/a.mp4"})");
    QTest::newRow("resume") << QByteArray("f") << file << 1 << QString() << "127.0.0.3:19728"
                            << QByteArray(R"({"cmd":"resumestream","url":"stcpm://127.0.0.3:19728/a.mp4"})");
    QTest::newRow("default port") << QByteArray("f") << QByteArray("stcpm://10.0.0.5/a.mp4") << 1 << QString()
                                  << "10.0.0.5:9728"
                                  << QByteArray(R"({"cmd":"resumestream","url":"stcpm://10.0.0.5/a.mp4"})");
    QTest::newRow("no window") << QByteArray() << file << 1 << "请选择的视频文件窗口" << ":0" << QByteArray();
    QTest::newRow("not a pushed file") << QByteArray("f") << QByteArray("ppt://127.0.0.3/deck") << 1
                                       << "选择的窗口不是视频文件" << ":0" << QByteArray();
    // The scheme is compared with regard to case, so capitals count as some other source and bring
    // up the message.
    QTest::newRow("scheme in capitals") << QByteArray("f") << QByteArray("STCPM://127.0.0.3/a") << 1
                                        << "选择的窗口不是视频文件" << ":0" << QByteArray();
    QTest::newRow("no host, silent") << QByteArray("f") << QByteArray("stcpm://:5/a") << 1 << QString() << ":0"
                                     << QByteArray();
    // The text begins like a pushed file, which is enough to suppress the message but not to get a
    // target.
    QTest::newRow("prefix only, silent") << QByteArray("f") << QByteArray("stcpmx://127.0.0.3/a") << 1 << QString()
                                         << ":0" << QByteArray();
}

void TstVideoFileRules::playPause()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, url);
    QFETCH(int, status);
    // The record's IP is left empty, which shows that the target is taken from the URL alone.
    const VideoFileRules::Step step = VideoFileRules::playPause(source(id.constData(), 5, "", url), status);
    QTEST(QString::fromUtf8(step.message), "message");
    QTEST(step.host + QLatin1Char(':') + QString::number(step.port), "target");
    QTEST(compact(step.command), "command");
}

// The same rows serve the URL lookup and the seek, and the two must agree: both give a result for
// a usable pushed file, and both stay empty for a missing window, another scheme or port 0.
void TstVideoFileRules::seekAndQuery_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("pushed");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("pushed file") << QByteArray("f") << QByteArray("stcpm://127.0.0.3:19728/a.mp4")
                                 << "stcpm://127.0.0.3:19728/a.mp4"
                                 << QByteArray(R"({"cmd":"seekstream","time":30,"url":"stcpm://127.0.0.3:19728/a.mp4"})");
    QTest::newRow("no window") << QByteArray() << QByteArray("stcpm://127.0.0.3:19728/a.mp4") << QString()
                               << QByteArray();
    QTest::newRow("camera") << QByteArray("f") << QByteArray("rtsp://127.0.0.3/a") << QString() << QByteArray();
    QTest::newRow("port 0") << QByteArray("f") << QByteArray("stcpm://127.0.0.3:0/a") << QString() << QByteArray();
}

void TstVideoFileRules::seekAndQuery()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, url);
    const SourceInfo s = source(id.constData(), 5, "", url);
    QTEST(VideoFileRules::pushedUrl(s), "pushed");
    const VideoFileRules::Step step = VideoFileRules::seek(s, 30);
    QTEST(compact(step.command), "command");
    // A seek is silent in every row, also where it is refused; playPause() reports a missing
    // window or a wrong source instead.
    QCOMPARE(step.message, nullptr);
}

// No widgets are involved, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TstVideoFileRules)
#include "tst_videofilerules.moc"
