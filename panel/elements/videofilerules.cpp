/*
 * Turns a source and a button action into a Step: a message, an arrow key for an encoder, or a
 * JSON command with host and port. Nothing is sent here; the caller carries out the Step, and a
 * default one asks for nothing. Checks run in order, from an empty id through the address scheme
 * to host and port, and the first that fails decides the result. seek leaves its checks to
 * pushedUrl and returns a default Step where playPause would return a message.
 */
#include "panel/elements/videofilerules.h"

#include <QCoreApplication>

#include <cstring>

#include "app/urlhelpers.h"

// The macro only marks the literals for translation and leaves them as they are. message() stores
// these same pointers, so a caller can compare a Step's message with a constant by address.
const char *const VideoFileRules::kNoPresentationWindow = QT_TRANSLATE_NOOP("PageWidget", "请选择的PPT窗口");
const char *const VideoFileRules::kNoPresentationSource = QT_TRANSLATE_NOOP("PageWidget", "请选择的PPT信号");
const char *const VideoFileRules::kNotPresentationWindow = QT_TRANSLATE_NOOP("PageWidget", "选择的窗口不是PPT");
const char *const VideoFileRules::kNotPresentationSource = QT_TRANSLATE_NOOP("PageWidget", "选择的信号不是PPT");
const char *const VideoFileRules::kNoVideoWindow = QT_TRANSLATE_NOOP("PageWidget", "请选择的视频文件窗口");
const char *const VideoFileRules::kNotVideoWindow = QT_TRANSLATE_NOOP("PageWidget", "选择的窗口不是视频文件");

namespace {

constexpr int kSourceTypeEncoder = 1;
constexpr int kMaxPort = 65535;

QByteArray field(const char *text, std::size_t size)
{
    // strnlen stops at the size of the array, so a field filled to its last byte without a
    // terminator is read no further: four bytes holding abcd give abcd.
    return QByteArray(text, int(strnlen(text, size)));
}

using Parser = int (*)(const char *, char *, std::size_t, int *);

// Host and port of an address of the parser's scheme; false when the
// address is of another scheme or names no host or port.
bool split(Parser parse, const QByteArray &url, QString *host, int *port)
{
    char buffer[256] = {};
    int p = 0;
    // The outputs are written only after all checks pass, so on false the caller's host and port
    // keep their values. Ports 1 to 65535 pass, 0 and 65536 do not.
    if (parse(url.constData(), buffer, sizeof buffer, &p) != kUrlParsed || buffer[0] == '\0' || p <= 0
        || p > kMaxPort)
        return false;
    *host = QString::fromUtf8(buffer);
    *port = p;
    return true;
}

QJsonObject command(const char *name, const QString &url)
{
    return QJsonObject{{QStringLiteral("cmd"), QLatin1String(name)}, {QStringLiteral("url"), url}};
}

VideoFileRules::Step message(const char *text)
{
    VideoFileRules::Step step;
    step.message = text;
    return step;
}

VideoFileRules::Step toServer(const QString &host, int port, const QJsonObject &json)
{
    VideoFileRules::Step step;
    step.kind = VideoFileRules::Step::Json;
    step.host = host;
    step.port = port;
    step.command = json;
    return step;
}

} // namespace

VideoFileRules::Step VideoFileRules::pageTurn(const SourceInfo &source, int direction, int origin)
{
    if (field(source.id, sizeof source.id).isEmpty())
        return message(origin == 1 ? kNoPresentationSource : kNoPresentationWindow);
    // An encoder is settled before its media address is looked at. It gets a key code and its own
    // ip as host, and the port stays 0.
    if (source.type == kSourceTypeEncoder) {
        Step step;
        step.kind = Step::ArrowKey;
        step.host = QString::fromUtf8(field(source.ip, sizeof source.ip));
        step.keyCode = direction == 1 ? kKeyRight : kKeyLeft;
        return step;
    }
    const QByteArray url = field(source.media_url, sizeof source.media_url);
    // Only the first letter is tested. An address that begins with p but is refused by parsePptUrl
    // passes here and ends in the default Step below, without a message.
    if (!url.startsWith('p') && !url.startsWith('P'))
        return message(origin == 1 ? kNotPresentationSource : kNotPresentationWindow);
    QString host;
    int port = 0;
    // The page-turn channel is the port after the presentation's own; the
    // last port has none after it.
    if (!split(parsePptUrl, url, &host, &port) || port >= kMaxPort)
        return Step();
    QJsonObject json = command("seekstream", QString::fromUtf8(url));
    json.insert(QStringLiteral("time"), direction == 1 ? 1 : 0);
    // Only the port is moved: a presentation address with port 9000 sends to 9001, while the url
    // inside the command still names 9000.
    return toServer(host, port + 1, json);
}

VideoFileRules::Step VideoFileRules::playPause(const SourceInfo &source, int status)
{
    if (field(source.id, sizeof source.id).isEmpty())
        return message(kNoVideoWindow);
    const QByteArray url = field(source.media_url, sizeof source.media_url);
    if (!url.startsWith("stcpm"))
        return message(kNotVideoWindow);
    QString host;
    int port = 0;
    if (!split(parseStcpmUrl, url, &host, &port))
        return Step();
    return toServer(host, port, command(status ? "resumestream" : "pausestream", QString::fromUtf8(url)));
}

VideoFileRules::Step VideoFileRules::seek(const SourceInfo &source, int seconds)
{
    const QString url = pushedUrl(source);
    if (url.isEmpty())
        return Step();
    QString host;
    int port = 0;
    // The result needs no test, because pushedUrl returns an address only after the same parser
    // has accepted it.
    split(parseStcpmUrl, url.toUtf8(), &host, &port);
    QJsonObject json = command("seekstream", url);
    json.insert(QStringLiteral("time"), seconds);
    return toServer(host, port, json);
}

QString VideoFileRules::pushedUrl(const SourceInfo &source)
{
    if (field(source.id, sizeof source.id).isEmpty())
        return QString();
    const QByteArray url = field(source.media_url, sizeof source.media_url);
    QString host;
    int port = 0;
    if (!url.startsWith("stcpm") || !split(parseStcpmUrl, url, &host, &port))
        return QString();
    return QString::fromUtf8(url);
}

QJsonObject VideoFileRules::announcement()
{
    return QJsonObject{{QStringLiteral("cmd"), QStringLiteral("updatevideostatus")}};
}
