/*
 * Talks to ONVIF cameras without blocking: SOAP requests over HTTP for service addresses, stream
 * settings, PTZ and imaging, and WS-Discovery probes over UDP to find cameras. A request passes
 * through post(), send(), replied() and finish(), and finish() hands the outcome to the caller's
 * callback; replied() may first send the request again with a Digest answer or a corrected clock.
 * Higher calls are chains of such callbacks: a media profile is fetched or taken from the cache,
 * then its token goes into the actual command. Clock offsets and Digest sessions are kept by host,
 * profiles by media service address, and ranges by imaging address and video source. A camera's
 * clock should be read through getWebServiceAddr() before signed requests, because the time in
 * their token is shifted by that offset.
 */
#include "sources/onvifbackend.h"

#include <cstring>

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <QUuid>

#include "app/urlredaction.h"
#include "sources/cameraurl.h"
#include "sources/httpdigest.h"
#include "sources/wsdiscoverycodec.h"

namespace {

// The path tried on a camera when the caller knows no service address on its host; it is the usual
// place of the ONVIF device service.
const char kDefaultDevicePath[] = "/onvif/device_service";
// Must stay a multiple of 4, because randomBytes() fills whole 32-bit words. The Digest client
// nonce has the same 16 bytes written as 32 hex digits.
constexpr int kNonceBytes = 16;
// The length field of UDP has 16 bits, so a buffer limit of this size does not cut a datagram
// short.
constexpr int kMaxDatagram = 65535;
// Two readings of one clock a moment apart may differ by this much.
constexpr qint64 kClockSlackSeconds = 2;

// n must be a multiple of 4: the buffer starts uninitialized and n / 4 words are written, so 16
// gives 4 full words, while 18 would leave the last 2 bytes unset.
QByteArray randomBytes(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), n / 4);
    return bytes;
}

// The request target of an HTTP request line: path and query.
QByteArray requestTarget(const QUrl &url)
{
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    // An address without a path is requested as "/", and the Digest answer must name the same.
    return target.isEmpty() ? QByteArray("/") : target;
}

// Copies at most N - 1 bytes into a zeroed field, so the text is terminated whatever its length.
// The cut counts UTF-8 bytes, not characters; readDatagrams() therefore checks the id and the
// service address for length beforehand, as a shortened one would name something else.
template <std::size_t N> void setText(char (&field)[N], const QString &text)
{
    std::memset(field, 0, N);
    const QByteArray utf8 = text.toUtf8();
    std::memcpy(field, utf8.constData(), std::min<std::size_t>(std::size_t(utf8.size()), N - 1));
}

// An address the client may send a request to: http or https with a host.
bool postable(const QUrl &url)
{
    // Addresses come from callers and from the cameras' own replies, so another scheme or a
    // missing host is turned away here before anything is sent or stored.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace

// The one direct probe under way, owned through m_hostProbe and freed by endHostProbe(). Its
// socket and timer are children of the backend but are released together with it.
struct OnvifBackend::HostProbe
{
    QUdpSocket *socket = nullptr;
    QTimer *timer = nullptr;
    // The message id sent with the probe; an answer must relate to it to count.
    QString id;
    QString ip;
    // Empty after abortAll(), which is how a cancelled probe ends without telling its caller.
    TextDone done;
};

// One HTTP request in flight. It lives as long as it is listed in m_exchanges; finish() and
// abortAll() take it off the list and delete it, so no pointer to it may be used after either.
struct OnvifBackend::Exchange
{
    // A QPointer, because the reply is a QObject that may be destroyed on its own; finish() and
    // abortAll() test it before touching it.
    QPointer<QNetworkReply> reply;
    QTimer *timer = nullptr;
    // Filled piece by piece as data arrives and held to at most one byte above maxReplyBytes.
    QByteArray body;
    QString operation;
    QString target; // for the log, without credentials
    Reply done;
    bool tooLarge = false;
    Request request; // what it takes to send it again
};

OnvifBackend::OnvifBackend(const Settings &settings, QObject *parent) : QObject(parent), m_settings(settings) {}

// Exchanges and the host probe are plain structs that QObject parenthood does not free, so they
// have to be released here, while the members they refer to still exist.
OnvifBackend::~OnvifBackend()
{
    abortAll();
}

// Creates the manager at the first request and keeps it for the later ones; as a child of the
// backend it is destroyed with it.
QNetworkAccessManager *OnvifBackend::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // Cameras are on the LAN: a proxy of the environment must not see
        // their requests.
        m_network->setProxy(QNetworkProxy::NoProxy);
        // HTTP challenges are answered here, not by the manager (whose Digest
        // knows MD5 only): left unanswered there, a request ends with its 401.
    }
    return m_network;
}

// Drops all requests and probes in progress without calling their callbacks, so a caller waiting
// for an answer must not depend on getting one. What has been learned of the cameras, such as
// clocks, Digest sessions and profiles, stays.
void OnvifBackend::abortAll()
{
    const QList<Exchange *> exchanges = m_exchanges;
    // The list is emptied before any reply is aborted, so that a finish() arriving meanwhile finds
    // nothing to end twice.
    m_exchanges.clear();
    for (Exchange *e : exchanges) {
        if (e->reply) {
            // abort() makes the reply emit finished(); still connected, that would run replied()
            // on an exchange about to be deleted.
            e->reply->disconnect(this);
            e->reply->abort();
            e->reply->deleteLater();
        }
        delete e->timer;
        delete e;
    }
    if (m_probeSocket) {
        delete m_probeSocket;
        m_probeSocket = nullptr;
    }
    delete m_probeTimer;
    m_probeTimer = nullptr;
    m_probeDone = nullptr;
    m_found.clear();
    if (m_hostProbe) {
        // endHostProbe() frees the probe and then calls its callback, so clearing the callback
        // first keeps this cancellation silent like the others.
        m_hostProbe->done = nullptr;
        endHostProbe(kFailure, QString());
    }
}

// --- SOAP requests --------------------------------------------------------

void OnvifBackend::post(const QString &url, const char *operation, const QByteArray &body, const QString &user,
                        const QString &password, const Reply &done, bool sign)
{
    // The parts are gathered in one record because replied() may have to send the same request
    // again, with a new nonce and time.
    Request r;
    r.url = url;
    r.operation = operation;
    r.body = body;
    r.user = user;
    r.password = password;
    // Without sign the SOAP token is left out, but the user and password still travel in the
    // record, so an HTTP Digest challenge can be answered.
    r.sign = sign;
    send(r, done);
}

// Sends one request and arranges for done to be called with its outcome. An address that cannot be
// posted to fails at once, so done may run before send() returns.
void OnvifBackend::send(const Request &r, const Reply &done)
{
    const QUrl target(r.url);
    if (!postable(target)) {
        qWarning().noquote() << "onvif: not an http address:" << redactUrlCredentials(r.url) << r.operation;
        done(false, QByteArray(), QStringLiteral("not an http address"));
        return;
    }
    // Lower case, because the host is the key of m_clocks and m_digest and replied() looks it up
    // in the same form.
    const QString host = target.host().toLower();
    OnvifSoapCodec::Credentials credentials;
    credentials.user = r.user;
    credentials.password = r.password;
    credentials.nonce = randomBytes(kNonceBytes);
    // The token carries the time as the camera sees it. With a camera 120 seconds ahead the offset
    // is 120, and our 12:00:00 is written as 12:02:00. Nonce and time are made anew for each
    // sending, so a repeated request picks up an offset corrected in between.
    credentials.created = QDateTime::currentDateTimeUtc().addSecs(m_clocks.value(host).offset);
    const QByteArray message =
        OnvifSoapCodec::envelope(r.body, r.user.isEmpty() || !r.sign ? nullptr : &credentials);

    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("application/soap+xml; charset=utf-8; action=\"")
                          + OnvifSoapCodec::action(r.operation) + '"');
    // A redirect is not followed: it ends as a status other than 200 and so as a failure, and the
    // credentials do not travel on to an address that was not checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A camera that asked for HTTP Digest gets the answer with every request:
    // its nonce again, counted up, until it hands out another.
    const auto digest = m_digest.find(host);
    // The session is handed over by address, so the count raised for this answer stays in m_digest
    // for the next request to the host. Without a user there is nothing to answer with.
    if (digest != m_digest.end() && !r.user.isEmpty()) {
        request.setRawHeader("Authorization",
                             HttpDigest::authorization(&*digest, "POST", requestTarget(target), r.user, r.password,
                                                       randomBytes(kNonceBytes).toHex(), message));
    }

    auto *e = new Exchange;
    e->operation = QString::fromLatin1(r.operation);
    e->target = redactUrlCredentials(r.url);
    e->done = done;
    e->request = r;
    e->reply = network()->post(request, message);
    e->timer = new QTimer(this);
    e->timer->setSingleShot(true);
    m_exchanges.append(e);

    QNetworkReply *reply = e->reply;
    // The announced length allows an oversized reply to be refused before its body is taken in. A
    // reply that announces none is caught by the count in readyRead.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, e]() {
        const QVariant length = e->reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_settings.maxReplyBytes) {
            e->tooLarge = true;
            finish(e, false, QStringLiteral("reply larger than %1 bytes").arg(m_settings.maxReplyBytes));
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, e]() {
        // Reads at most one byte beyond the limit, enough to tell a full reply from an oversized
        // one. With a limit of 1000 and 900 bytes held, up to 101 are read; reaching 1001 ends the
        // exchange.
        e->body += e->reply->read(m_settings.maxReplyBytes + 1 - e->body.size());
        if (e->body.size() > m_settings.maxReplyBytes) {
            e->tooLarge = true;
            // finish() deletes e, so it has to remain the last thing done with it here.
            finish(e, false, QStringLiteral("reply larger than %1 bytes").arg(m_settings.maxReplyBytes));
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, e]() { replied(e); });
    connect(e->timer, &QTimer::timeout, this, [this, e]() {
        finish(e, false, QStringLiteral("no whole reply within %1 ms").arg(m_settings.requestMs));
    });
    // Covers the whole exchange and is not restarted when data arrives, so a camera that sends its
    // reply in small drops runs out of time too.
    e->timer->start(m_settings.requestMs);
}

// Decides what a completed HTTP reply means: success, one more sending with a Digest answer, one
// more after reading the clock again, or failure. Each path ends e exactly once, through finish()
// or takeOver().
void OnvifBackend::replied(Exchange *e)
{
    // Data may still be waiting when finished() comes; it is fetched under the same limit as in
    // readyRead.
    if (e->reply->bytesAvailable() > 0 && e->body.size() <= m_settings.maxReplyBytes)
        e->body += e->reply->read(m_settings.maxReplyBytes + 1 - e->body.size());
    if (e->body.size() > m_settings.maxReplyBytes) {
        finish(e, false, QStringLiteral("reply larger than %1 bytes").arg(m_settings.maxReplyBytes));
        return;
    }
    const int status = e->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 200 is the one success. Its body may still hold a SOAP fault, which is left to the
    // callbacks to read; when no HTTP answer came at all, status is 0.
    if (status == 200) {
        finish(e, true, QString());
        return;
    }
    // A copy, since e is gone by the time the request is sent again.
    Request r = e->request;
    const QString host = QUrl(r.url).host().toLower();
    if (status == 401 && !r.user.isEmpty()) {
        // A camera may offer several algorithms in separate headers. They are joined with commas
        // into one list, so that choose() sees all of them together.
        QByteArray challenges;
        for (const QNetworkReply::RawHeaderPair &h : e->reply->rawHeaderPairs()) {
            if (h.first.toLower() == "www-authenticate")
                challenges += h.second + ',';
        }
        HttpDigest::Session session;
        if (HttpDigest::choose(HttpDigest::parseChallenges(challenges), &session)) {
            // One answer per request: a challenge that comes back to it means
            // the user or password is wrong.
            if (r.challengeAnswered) {
                // Forgetting the refused session makes the next request to this host start from a
                // new challenge instead of repeating a useless answer.
                m_digest.remove(host);
                finish(e, false, QStringLiteral("HTTP 401 (the Digest answer was refused)"));
                return;
            }
            if (!m_digest.contains(host))
                qInfo().noquote() << "onvif:" << e->target << "asks for HTTP Digest" << session.algorithmName;
            m_digest.insert(host, session);
            // Set only here, not when send() adds an answer from a remembered session. A request
            // whose remembered nonce has run out therefore still gets one more try with the new
            // challenge, and the second refusal ends it.
            r.challengeAnswered = true;
            // takeOver() runs before send() is entered, so the old exchange is closed when the new
            // one opens.
            send(r, takeOver(e));
            return;
        }
    }
    // Without a status there was no HTTP answer, and the network error is the reason given. With a
    // fault in the body the text becomes, for example, "HTTP 400 (...)" with the camera's own
    // words in brackets.
    QString why = status ? QStringLiteral("HTTP %1").arg(status) : e->reply->errorString();
    QString fault;
    if (!e->body.isEmpty() && !OnvifSoapCodec::readReply(e->body, &fault))
        why += QStringLiteral(" (%1)").arg(fault);
    const auto clock = m_clocks.constFind(host);
    // A refused token: the camera's clock may have moved since it was asked
    // (a camera that reaches its time server late sets it right while it
    // runs). Asked again, and the request sent once more if it did.
    const bool clockStale = clock != m_clocks.constEnd()
                            && (m_settings.clockFreshMs <= 0 || clock->read.hasExpired(m_settings.clockFreshMs));
    // The conditions keep this from looping: the clock request itself is unsigned and so cannot
    // start another clock reading, and clockChecked lets a request be repeated for this reason
    // just once.
    if (r.sign && !r.user.isEmpty() && !r.clockChecked && clockStale && OnvifSoapCodec::isNotAuthorizedFault(e->body)) {
        // Offset and address are copied out because readClock() replaces the entry this iterator
        // points to.
        const qint64 before = clock->offset;
        const QString deviceService = clock->deviceService;
        const QString target = e->target;
        const Reply done = takeOver(e);
        readClock(host, deviceService, r.user, r.password, [=](bool ok, qint64 offset) mutable {
            // An offset going from 10 to 11 differs by 1 second, within the slack, so the clock
            // was not to blame and the first error is reported. From 10 to 70 it moved by 60, and
            // send() signs anew with the offset just stored.
            if (ok && qAbs(offset - before) > kClockSlackSeconds) {
                qInfo().noquote() << "onvif: the clock of" << host << "moved by" << (offset - before) << "s;"
                                  << r.operation << "sent again";
                r.clockChecked = true;
                send(r, done);
                return;
            }
            qWarning().noquote() << "onvif:" << r.operation << target << "failed:" << why;
            done(false, QByteArray(), why);
        });
        return;
    }
    finish(e, false, why);
}

// Closes an exchange without reporting it and returns its callback, which the caller must pass on
// or call so that the request is still answered. e is deleted on return.
OnvifBackend::Reply OnvifBackend::takeOver(Exchange *e)
{
    const Reply done = e->done;
    // finish() calls whatever stands here, so an empty function takes the place of the real
    // callback, and ok is passed as true to keep a warning out of the log.
    e->done = [](bool, const QByteArray &, const QString &) {};
    finish(e, true, QString()); // quietly: what comes next answers for it
    return done;
}

// The single way out for an exchange that is to be reported: it stops the network side, frees the
// record and calls the callback.
void OnvifBackend::finish(Exchange *e, bool ok, const QString &error)
{
    // Compares the pointer without following it, so a second call for an exchange already ended
    // does nothing.
    if (!m_exchanges.removeOne(e))
        return;
    if (e->reply) {
        // Disconnected before abort(), which would otherwise emit finished() and lead back into
        // replied().
        e->reply->disconnect(this);
        e->reply->abort();
        // This may be running inside a signal of the reply or the timer, so both are deleted later
        // from the event loop rather than at once.
        e->reply->deleteLater();
    }
    e->timer->stop();
    e->timer->deleteLater();
    if (!ok)
        qWarning().noquote() << "onvif:" << e->operation << e->target << "failed:" << error;
    // The callback is copied and the record deleted before the call, because the callback may
    // start new requests or cancel everything.
    const Reply done = e->done;
    // A failed exchange passes on no body, so callbacks cannot mistake a partial or faulty reply
    // for a good one.
    const QByteArray body = ok ? e->body : QByteArray();
    delete e;
    done(ok, body, error);
}

// --- Service addresses ----------------------------------------------------

void OnvifBackend::getWebServiceAddr(const QString &ip, const QString &known, const QString &user,
                                     const QString &password, const TextDone &done)
{
    const QHostAddress address(ip);
    if (address.isNull() || address.protocol() != QAbstractSocket::IPv4Protocol) {
        done(kFailure, QString());
        return;
    }
    const QString host = address.toString();
    QString candidate = QStringLiteral("http://") + host + QLatin1String(kDefaultDevicePath);
    if (!known.isEmpty()) {
        // A known address is used only when it lies on the camera's own host; otherwise the
        // default is tried, so that the credentials are not sent elsewhere.
        if (CameraUrl::sameHost(known, host))
            candidate = known;
        else
            qWarning().noquote() << "onvif: service address" << redactUrlCredentials(known) << "is not on" << host;
    }
    const auto clock = m_clocks.constFind(host);
    // A clock entry for the same address shows that it has answered before, so done is called at
    // once without a request. The age of the entry is not looked at here; replied() does that when
    // a token is refused.
    if (clock != m_clocks.constEnd() && clock->deviceService == candidate) {
        done(kSuccess, candidate);
        return;
    }
    readClock(host, candidate, user, password, [candidate, done](bool ok, qint64) {
        done(ok ? kSuccess : kFailure, ok ? candidate : QString());
    });
}

// Asks the camera for its time and stores the difference to ours under host. When this fails, an
// earlier entry is left as it was.
void OnvifBackend::readClock(const QString &host, const QString &deviceService, const QString &user,
                             const QString &password, const std::function<void(bool ok, qint64 offset)> &done)
{
    // Sent unsigned, as the sign argument at the end says: the token needs the very offset this
    // request is to find out.
    post(deviceService, "GetSystemDateAndTime", OnvifSoapCodec::getSystemDateAndTime(), user, password,
         [this, deviceService, host, done](bool ok, const QByteArray &xml, const QString &) {
             QDateTime cameraTime;
             QString error;
             if (!ok || !OnvifSoapCodec::readSystemDateAndTime(xml, &cameraTime, &error)) {
                 // A failed request has already been logged by finish(), so only a reply that
                 // arrived but could not be read is logged here. The other callbacks follow the
                 // same pattern.
                 if (ok)
                     qWarning().noquote() << "onvif: GetSystemDateAndTime" << deviceService << error;
                 done(false, 0);
                 return;
             }
             Clock c;
             c.deviceService = deviceService;
             // Starts the age of this reading, which replied() compares with clockFreshMs.
             c.read.start();
             // A camera that gives no usable time is taken to keep ours.
             if (cameraTime.isValid())
                 c.offset = QDateTime::currentDateTimeUtc().secsTo(cameraTime);
             m_clocks.insert(host, c);
             done(true, c.offset);
         },
         false);
}

// The keys are stored in lower case, so the question has to be put in the same form.
bool OnvifBackend::knowsClockOf(const QString &host) const
{
    return m_clocks.contains(host.toLower());
}

// Asks the device service where the camera keeps one of its other services. The result is not
// cached; the caller has to hold on to it.
void OnvifBackend::serviceAddress(const QString &deviceService, const QString &user, const QString &password,
                                  const char *category, const TextDone &done)
{
    const QString host = CameraUrl::host(deviceService);
    const QString which = QString::fromLatin1(category);
    post(deviceService, "GetCapabilities", OnvifSoapCodec::getCapabilities(which), user, password,
         [host, which, done](bool ok, const QByteArray &xml, const QString &) {
             OnvifSoapCodec::Capabilities caps;
             QString error;
             if (!ok || !OnvifSoapCodec::readCapabilities(xml, &caps, &error)) {
                 if (ok)
                     qWarning().noquote() << "onvif: GetCapabilities" << which << error;
                 done(kFailure, QString());
                 return;
             }
             // Any category other than Media and PTZ reads the imaging address, so a further
             // category needs its own branch here.
             const QString address = which == QLatin1String("Media") ? caps.media
                                     : which == QLatin1String("PTZ") ? caps.ptz
                                                                     : caps.imaging;
             // The address comes from the camera, and later requests take the credentials there,
             // so it must name the host that was asked. A camera without the service gives an
             // empty address and ends here too.
             if (address.isEmpty() || !CameraUrl::sameHost(address, host)) {
                 qWarning().noquote() << "onvif:" << which << "service" << redactUrlCredentials(address)
                                      << "refused: not on" << host;
                 done(kFailure, QString());
                 return;
             }
             done(kSuccess, address);
         });
}

void OnvifBackend::getMediaServiceAddr(const QString &deviceService, const QString &user, const QString &password,
                                       const TextDone &done)
{
    serviceAddress(deviceService, user, password, "Media", done);
}

void OnvifBackend::getPtzUri(const QString &deviceService, const QString &user, const QString &password,
                             const TextDone &done)
{
    serviceAddress(deviceService, user, password, "PTZ", done);
}

void OnvifBackend::getImagingUri(const QString &deviceService, const QString &user, const QString &password,
                                 const TextDone &done)
{
    serviceAddress(deviceService, user, password, "Imaging", done);
}

// --- Media ----------------------------------------------------------------

void OnvifBackend::withProfiles(const QString &mediaService, const QString &user, const QString &password,
                                const ProfilesDone &done)
{
    const auto cached = m_profiles.constFind(mediaService);
    if (cached != m_profiles.constEnd()) {
        done(true, *cached);
        return;
    }
    post(mediaService, "GetProfiles", OnvifSoapCodec::getProfiles(), user, password,
         [this, mediaService, done](bool ok, const QByteArray &xml, const QString &) {
             QList<OnvifSoapCodec::Profile> profiles;
             QString error;
             if (!ok || !OnvifSoapCodec::readProfiles(xml, &profiles, &error)) {
                 if (ok)
                     qWarning().noquote() << "onvif: GetProfiles" << error;
                 done(false, profiles);
                 return;
             }
             m_profiles.insert(mediaService, profiles);
             done(true, profiles);
         });
}

void OnvifBackend::getVideoParam(const QString &mediaService, const QString &user, const QString &password,
                                 const VideoDone &done)
{
    // Asked again every time: a camera's encoder settings may have changed
    // since the last batch.
    m_profiles.remove(mediaService);
    withProfiles(mediaService, user, password, [done](bool ok, const QList<OnvifSoapCodec::Profile> &profiles) {
        // Zeroed first, so a failed call and the fields not set below give zeros rather than
        // leftovers.
        OnvifVideoParam param;
        std::memset(&param, 0, sizeof param);
        if (!ok) {
            done(kFailure, param);
            return;
        }
        // The order of the camera's list decides: the first profile is the main stream and the
        // second the sub stream, as in getMediaUri() and getSubMediaUri().
        const OnvifSoapCodec::Profile &main = profiles.first();
        param.width = main.width;
        param.height = main.height;
        param.fps = float(main.fps);
        param.audioType = OnvifSoapCodec::audioTypeOf(main.audioEncoding);
        param.audioSampleRateKhz = main.audioSampleRateKhz;
        // With 1920x1080 and 640x360 listed, the sub size becomes 640x360; with a single profile
        // it stays 0x0.
        if (profiles.size() > 1) {
            param.subWidth = profiles.at(1).width;
            param.subHeight = profiles.at(1).height;
        }
        done(kSuccess, param);
    });
}

// Works in two steps: the profile at the given index supplies the token, then the camera is asked
// for that profile's stream address. After getVideoParam() the list is usually cached, leaving one
// request.
void OnvifBackend::streamUri(const QString &mediaService, const QString &user, const QString &password, int profile,
                             const TextDone &done)
{
    withProfiles(mediaService, user, password,
                 [this, mediaService, user, password, profile, done](bool ok,
                                                                      const QList<OnvifSoapCodec::Profile> &profiles) {
                     // Index 1 on a camera with one profile ends here without a stream request, so
                     // a missing sub stream is reported as a failure.
                     if (!ok || profile >= profiles.size()) {
                         done(kFailure, QString());
                         return;
                     }
                     const QString host = CameraUrl::host(mediaService);
                     post(mediaService, "GetStreamUri", OnvifSoapCodec::getStreamUri(profiles.at(profile).token), user,
                          password, [host, done](bool ok, const QByteArray &xml, const QString &) {
                              QString uri;
                              QString error;
                              if (!ok || !OnvifSoapCodec::readStreamUri(xml, &uri, &error)) {
                                  if (ok)
                                      qWarning().noquote() << "onvif: GetStreamUri" << error;
                                  done(kFailure, QString());
                                  return;
                              }
                              // The stream gets the credentials: it must be
                              // the camera's own.
                              if (!CameraUrl::sameHost(uri, host)) {
                                  qWarning().noquote() << "onvif: stream address" << redactUrlCredentials(uri)
                                                       << "refused: not on" << host;
                                  done(kFailure, QString());
                                  return;
                              }
                              done(kSuccess, uri);
                          });
                 });
}

void OnvifBackend::getMediaUri(const QString &mediaService, const QString &user, const QString &password,
                               const TextDone &done)
{
    streamUri(mediaService, user, password, 0, done);
}

void OnvifBackend::getSubMediaUri(const QString &mediaService, const QString &user, const QString &password,
                                  const TextDone &done)
{
    streamUri(mediaService, user, password, 1, done);
}

// --- PTZ and imaging ------------------------------------------------------

void OnvifBackend::ptzCall(const QString &ptz, const QString &media, const QString &user, const QString &password,
                           const char *operation, const std::function<QByteArray(const QString &)> &body,
                           const Done &done)
{
    withProfiles(media, user, password,
                 [this, ptz, user, password, operation, body, done](bool ok,
                                                                     const QList<OnvifSoapCodec::Profile> &profiles) {
                     if (!ok) {
                         done(kFailure);
                         return;
                     }
                     post(ptz, operation, body(profiles.first().token), user, password,
                          [operation, done](bool ok, const QByteArray &xml, const QString &) {
                              QString error;
                              // A reply with status 200 can still carry a fault, so the command
                              // counts as done only when the body reads as a proper answer.
                              if (ok && !OnvifSoapCodec::readReply(xml, &error)) {
                                  qWarning().noquote() << "onvif:" << operation << error;
                                  ok = false;
                              }
                              done(ok ? kSuccess : kFailure);
                          });
                 });
}

// Starts a movement that goes on until the camera is told to stop or ends it by itself; ptzStop()
// and ptzStopZoom() end the two kinds. speed is passed on unclamped.
void OnvifBackend::ptzMove(const QString &ptz, const QString &media, const QString &user, const QString &password,
                           int direction, float speed, const Done &done)
{
    struct Vector
    {
        int code;
        int pan;
        int tilt;
        int zoom;
    };
    // Each row holds a direction code and the signs of pan, tilt and zoom. Codes missing from the
    // table, such as 5, 8 and 9, end in kFailure with nothing sent.
    static const Vector kDirections[] = {
        {1, 0, 1, 0},   {2, 0, -1, 0},  {3, -1, 0, 0}, {4, 1, 0, 0},   {6, 0, 0, 1},
        {7, 0, 0, -1},  {10, -1, 1, 0}, {11, 1, 1, 0}, {12, -1, -1, 0}, {13, 1, -1, 0},
    };
    for (const Vector &v : kDirections) {
        if (v.code != direction)
            continue;
        const double s = speed;
        const bool zoom = v.zoom != 0;
        ptzCall(ptz, media, user, password, "ContinuousMove",
                [v, s, zoom](const QString &token) {
                    // Code 10 at speed 0.5 gives pan -0.5, tilt 0.5 and zoom 0. The two flags name
                    // the part to move, and exactly one is true, so a zoom request leaves pan and
                    // tilt alone and the other way round.
                    return OnvifSoapCodec::continuousMove(token, v.pan * s, v.tilt * s, v.zoom * s, !zoom, zoom);
                },
                done);
        return;
    }
    done(kFailure);
}

// Stops pan and tilt only; a zoom started with code 6 or 7 is ended by ptzStopZoom().
void OnvifBackend::ptzStop(const QString &ptz, const QString &media, const QString &user, const QString &password,
                           const Done &done)
{
    ptzCall(ptz, media, user, password, "Stop",
            [](const QString &token) { return OnvifSoapCodec::stop(token, true, false); }, done);
}

void OnvifBackend::ptzStopZoom(const QString &ptz, const QString &media, const QString &user,
                               const QString &password, const Done &done)
{
    ptzCall(ptz, media, user, password, "Stop",
            [](const QString &token) { return OnvifSoapCodec::stop(token, false, true); }, done);
}

void OnvifBackend::ptzGotoHome(const QString &ptz, const QString &media, const QString &user,
                               const QString &password, float speed, const Done &done)
{
    const double s = speed;
    ptzCall(ptz, media, user, password, "GotoHomePosition",
            [s](const QString &token) { return OnvifSoapCodec::gotoHomePosition(token, s); }, done);
}

// Fetches the camera's current presets, afresh on each call, since they can be changed at the
// camera. The profile token is passed along because the command that follows must name the same
// profile.
void OnvifBackend::withPresets(const QString &ptz, const QString &media, const QString &user,
                               const QString &password, const PresetsDone &done)
{
    withProfiles(media, user, password,
                 [this, ptz, user, password, done](bool ok, const QList<OnvifSoapCodec::Profile> &profiles) {
                     if (!ok) {
                         done(false, QString(), {});
                         return;
                     }
                     const QString profile = profiles.first().token;
                     post(ptz, "GetPresets", OnvifSoapCodec::getPresets(profile), user, password,
                          [profile, done](bool ok, const QByteArray &xml, const QString &) {
                              QList<OnvifSoapCodec::Preset> presets;
                              QString error;
                              if (!ok || !OnvifSoapCodec::readPresets(xml, &presets, &error)) {
                                  if (ok)
                                      qWarning().noquote() << "onvif: GetPresets" << error;
                                  done(false, profile, presets);
                                  return;
                              }
                              done(true, profile, presets);
                          });
                 });
}

namespace {

// The camera's token of preset number n: by name, else a token that is the
// number itself (presets stored as bare numbers elsewhere).
QString presetToken(const QList<OnvifSoapCodec::Preset> &presets, int n, bool byNameOnly)
{
    // Presets are matched by the plain decimal text of their number: 7 finds the name "7" but not
    // "07".
    const QString name = QString::number(n);
    for (const OnvifSoapCodec::Preset &p : presets) {
        if (p.name == name)
            return p.token;
    }
    // Tokens are tried after all names, so a preset named "5" wins over another whose token
    // happens to be "5".
    if (!byNameOnly) {
        for (const OnvifSoapCodec::Preset &p : presets) {
            if (p.token == name)
                return p.token;
        }
    }
    // An empty text means there is no such preset; the callers treat that differently.
    return QString();
}

} // namespace

void OnvifBackend::ptzSetPreset(const QString &ptz, const QString &media, const QString &user,
                                const QString &password, int preset, const Done &done)
{
    withPresets(ptz, media, user, password,
                [this, ptz, user, password, preset, done](bool ok, const QString &profile,
                                                          const QList<OnvifSoapCodec::Preset> &presets) {
                    if (!ok) {
                        done(kFailure);
                        return;
                    }
                    // Matched by name only: with a preset named "Gate" under the token "5",
                    // storing number 5 must not overwrite it. An empty token is no error here, as
                    // it just means that no preset has this name yet.
                    const QString token = presetToken(presets, preset, true);
                    post(ptz, "SetPreset", OnvifSoapCodec::setPreset(profile, QString::number(preset), token), user,
                         password, [done](bool ok, const QByteArray &xml, const QString &) {
                             QString error;
                             if (ok && !OnvifSoapCodec::readReply(xml, &error)) {
                                 qWarning().noquote() << "onvif: SetPreset" << error;
                                 ok = false;
                             }
                             done(ok ? kSuccess : kFailure);
                         });
                });
}

void OnvifBackend::ptzGotoPreset(const QString &ptz, const QString &media, const QString &user,
                                 const QString &password, int preset, const Done &done)
{
    withPresets(ptz, media, user, password,
                [this, ptz, user, password, preset, done](bool ok, const QString &profile,
                                                          const QList<OnvifSoapCodec::Preset> &presets) {
                    if (!ok) {
                        done(kFailure);
                        return;
                    }
                    // Here the token may match as well, so the preset "Gate" with the token "5" is
                    // reached by number 5 when none is named "5".
                    const QString token = presetToken(presets, preset, false);
                    // Without a token there is nowhere to go, so the call fails instead of sending
                    // a request that names no preset.
                    if (token.isEmpty()) {
                        qWarning().noquote() << "onvif: the camera has no preset" << preset;
                        done(kFailure);
                        return;
                    }
                    post(ptz, "GotoPreset", OnvifSoapCodec::gotoPreset(profile, token, 1.0), user, password,
                         [done](bool ok, const QByteArray &xml, const QString &) {
                             QString error;
                             if (ok && !OnvifSoapCodec::readReply(xml, &error)) {
                                 qWarning().noquote() << "onvif: GotoPreset" << error;
                                 ok = false;
                             }
                             done(ok ? kSuccess : kFailure);
                         });
                });
}

// Gets the limits of the focus speed or the iris, asking the camera once for each imaging address
// and video source. cache is written to when the reply comes, so it must outlive the request; the
// callers pass members of the backend.
void OnvifBackend::withRange(QHash<QString, OnvifSoapCodec::Range> *cache, const QString &imaging,
                            const QString &source, const QString &user, const QString &password, const char *operation,
                            const RangeDone &done)
{
    // A line feed does not occur in a valid address, so it keeps the two parts apart and different
    // pairs cannot give the same key.
    const QString key = imaging + QLatin1Char('\n') + source;
    const auto cached = cache->constFind(key);
    if (cached != cache->constEnd()) {
        done(true, *cached);
        return;
    }
    // The operation name picks both the request and the way its reply is read; any name other than
    // GetMoveOptions is handled as the iris.
    const bool focus = qstrcmp(operation, "GetMoveOptions") == 0;
    const QByteArray body = focus ? OnvifSoapCodec::getMoveOptions(source) : OnvifSoapCodec::getOptions(source);
    post(imaging, operation, body, user, password,
         [cache, key, focus, operation, done](bool ok, const QByteArray &xml, const QString &) {
             OnvifSoapCodec::Range range;
             QString error;
             if (ok)
                 ok = focus ? OnvifSoapCodec::readFocusSpeedRange(xml, &range, &error)
                            : OnvifSoapCodec::readIrisRange(xml, &range, &error);
             if (!ok) {
                 if (!error.isEmpty())
                     qWarning().noquote() << "onvif:" << operation << error;
                 done(false, range);
                 return;
             }
             // A range marked as not present is stored as well, so a camera that lacks the feature
             // is not asked again for each key press.
             cache->insert(key, range);
             done(true, range);
         });
}

// Moves the focus (14 and 15) or steps the iris (16 and 17). kFailure means a wrong setting or a
// request that failed; kNotSent means the camera answered, but the command would have no effect or
// an unwanted one, so it was held back.
void OnvifBackend::imagingSetting(const QString &imaging, const QString &media, const QString &user,
                                  const QString &password, int setting, float speed, const Done &done)
{
    if (setting < 14 || setting > 17) {
        done(kFailure);
        return;
    }
    withProfiles(media, user, password,
                 [this, imaging, user, password, setting, speed,
                  done](bool ok, const QList<OnvifSoapCodec::Profile> &profiles) {
                     // Imaging commands address a video source, not a profile, so a profile
                     // without one cannot be used.
                     if (!ok || profiles.first().videoSourceToken.isEmpty()) {
                         done(kFailure);
                         return;
                     }
                     const QString source = profiles.first().videoSourceToken;
                     auto checked = [done](bool ok, const QByteArray &xml, const QString &) {
                         QString error;
                         done(ok && OnvifSoapCodec::readReply(xml, &error) ? kSuccess : kFailure);
                     };
                     if (setting == 14 || setting == 15) {
                         // The sign carries the direction: setting 14 at speed 0.5 wants -0.5,
                         // setting 15 wants 0.5.
                         const double wanted = setting == 14 ? -double(speed) : double(speed);
                         withRange(&m_focusRanges, imaging, source, user, password, "GetMoveOptions",
                                   [=](bool ok, const OnvifSoapCodec::Range &range) {
                                       if (!ok)
                                           return done(kFailure);
                                       if (!range.present) {
                                           qWarning().noquote()
                                               << "onvif: the camera has no continuous focus move; nothing sent";
                                           return done(kNotSent);
                                       }
                                       // With a range of -1 to 1 a wanted -0.5 stays as it is.
                                       // With 0.1 to 1 it would become 0.1 and drive the focus the
                                       // opposite way, which the test below catches.
                                       const double s = range.clamp(wanted);
                                       // Kept in range, a speed must still move
                                       // the way asked.
                                       if (s == 0 || (s > 0) != (wanted > 0)) {
                                           qWarning().noquote()
                                               << QStringLiteral("onvif: focus speed %1 is outside the camera's "
                                                                 "range %2 to %3; nothing sent")
                                                      .arg(wanted)
                                                      .arg(range.min)
                                                      .arg(range.max);
                                           return done(kNotSent);
                                       }
                                       post(imaging, "Move", OnvifSoapCodec::imagingMoveFocus(source, s), user,
                                            password, checked);
                                   });
                         return;
                     }
                     // The iris has no relative move: read it and set it
                     // one step further.
                     const double step = setting == 16 ? double(speed) : -double(speed);
                     // Read anew for each step and not cached, because the iris and the exposure
                     // mode may have changed since the last one. An iris step takes up to four
                     // requests in a row, or two when the profiles and the range are cached.
                     post(imaging, "GetImagingSettings", OnvifSoapCodec::getImagingSettings(source), user, password,
                          [=](bool ok, const QByteArray &xml, const QString &) {
                              double iris = 0;
                              bool present = false;
                              QString mode;
                              QString error;
                              if (!ok || !OnvifSoapCodec::readIris(xml, &iris, &present, &mode, &error))
                                  return done(kFailure);
                              // Setting a value the camera does not report
                              // would switch it to manual exposure.
                              if (!present) {
                                  qWarning().noquote() << "onvif: the camera reports no iris value; iris left as it is";
                                  return done(kNotSent);
                              }
                              // In automatic exposure the camera sets the
                              // iris itself and ignores the value.
                              if (!mode.isEmpty() && mode.compare(QLatin1String("MANUAL"), Qt::CaseInsensitive) != 0) {
                                  qWarning().noquote()
                                      << QStringLiteral("onvif: the camera's exposure is %1: it sets the iris "
                                                        "itself; nothing sent")
                                             .arg(mode);
                                  return done(kNotSent);
                              }
                              withRange(&m_irisRanges, imaging, source, user, password, "GetOptions",
                                        [=](bool ok, const OnvifSoapCodec::Range &range) {
                                            if (!ok)
                                                return done(kFailure);
                                            if (!range.present) {
                                                qWarning().noquote()
                                                    << "onvif: the camera reports no iris range; nothing sent";
                                                return done(kNotSent);
                                            }
                                            // With a range of 0 to 10 and a step of 0.5, an iris
                                            // of 9.8 goes to 10, and an iris of 10 stays at 10.
                                            const double to = range.clamp(iris + step);
                                            // The values are floating-point numbers, so a tiny
                                            // difference counts as none; a request that changes
                                            // nothing is not sent.
                                            if (qAbs(to - iris) < 1e-9) {
                                                qWarning().noquote()
                                                    << QStringLiteral("onvif: the iris is at its limit %1; nothing "
                                                                      "sent")
                                                           .arg(iris);
                                                return done(kNotSent);
                                            }
                                            post(imaging, "SetImagingSettings",
                                                 OnvifSoapCodec::setIris(source, to, mode), user, password, checked);
                                        });
                          });
                 });
}

// --- Discovery ------------------------------------------------------------

void OnvifBackend::probeLan(const QString &localIp, const ProbeDone &done)
{
    // One probe at a time: a newer one replaces what was left of the last.
    delete m_probeSocket;
    // The replaced probe's callback is not called; its caller hears nothing more. probeHost()
    // differs here and reports a failure to the earlier caller.
    m_probeSocket = nullptr;
    delete m_probeTimer;
    m_probeTimer = nullptr;
    m_probeSocket = new QUdpSocket(this);
    const QHostAddress local(localIp);
    // An empty or unreadable localIp binds to all IPv4 addresses and leaves the choice of
    // interface to the system. Port 0 lets the system pick a free port, to which the cameras
    // answer.
    const bool bound = local.isNull() ? m_probeSocket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)
                                      : m_probeSocket->bind(local, 0);
    if (!bound) {
        qWarning().noquote() << "onvif: probe socket cannot bind" << localIp << m_probeSocket->errorString();
        delete m_probeSocket;
        m_probeSocket = nullptr;
        done(kProbeFailed, {});
        return;
    }
    // Binding to an address does not by itself decide where multicast goes out, so on a computer
    // with several networks the interface holding that address is looked up and set.
    if (!local.isNull() && m_settings.discoveryAddress.isMulticast()) {
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &iface : interfaces) {
            for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
                if (entry.ip() == local)
                    m_probeSocket->setMulticastInterface(iface);
            }
        }
    }
    // A new id for each probe lets readDatagrams() tell its answers from late ones to an earlier
    // probe.
    m_probeId = QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray probe = WsDiscoveryCodec::probe(m_probeId);
    if (m_probeSocket->writeDatagram(probe, m_settings.discoveryAddress, m_settings.discoveryPort) != probe.size()) {
        qWarning().noquote() << "onvif: probe not sent:" << m_probeSocket->errorString();
        delete m_probeSocket;
        m_probeSocket = nullptr;
        done(kProbeFailed, {});
        return;
    }
    // Set only once the probe is on its way; on the failure paths above done is called directly.
    m_probeDone = done;
    m_found.clear();
    connect(m_probeSocket, &QUdpSocket::readyRead, this, &OnvifBackend::readDatagrams);
    m_probeTimer = new QTimer(this);
    m_probeTimer->setSingleShot(true);
    connect(m_probeTimer, &QTimer::timeout, this, &OnvifBackend::endProbe);
    // The probe runs for the full time, since nobody knows how many cameras will answer;
    // endProbe() then reports them all together.
    m_probeTimer->start(m_settings.discoveryMs);
}

void OnvifBackend::readDatagrams()
{
    // Reads until nothing is waiting, because one readyRead may stand for several datagrams, and
    // readyRead is not repeated for those left unread.
    while (m_probeSocket && m_probeSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_probeSocket->receiveDatagram(kMaxDatagram);
        bool isV4 = false;
        const quint32 v4 = datagram.senderAddress().toIPv4Address(&isV4);
        // The checks below compare hosts as IPv4 text, so a sender without an IPv4 form is passed
        // over.
        if (!isV4)
            continue;
        const QString sender = QHostAddress(v4).toString();
        QString relatesTo;
        QList<WsDiscoveryCodec::ProbeMatch> matches;
        QString error;
        if (!WsDiscoveryCodec::readProbeMatches(datagram.data(), &relatesTo, &matches, &error)) {
            qDebug().noquote() << "onvif: discovery datagram from" << sender << "ignored:" << error;
            continue;
        }
        if (relatesTo != m_probeId)
            continue;
        for (const WsDiscoveryCodec::ProbeMatch &match : matches) {
            const QByteArray id = match.endpoint.toUtf8();
            // The id must fit its field with the terminating zero. It is skipped rather than cut,
            // as two long ids could become equal. A camera may answer more than once, and the
            // first usable answer counts.
            if (id.isEmpty() || id.size() >= int(sizeof(OnvifDevInfo::id)) || m_found.contains(match.endpoint))
                continue;
            QString service;
            for (const QString &xaddr : match.xaddrs) {
                if (postable(QUrl(xaddr)) && CameraUrl::sameHost(xaddr, sender)
                    && xaddr.toUtf8().size() < int(sizeof(OnvifDevInfo::serviceAddress))) {
                    service = xaddr;
                    break;
                }
            }
            if (service.isEmpty()) {
                qWarning().noquote() << "onvif: camera" << match.endpoint << "from" << sender
                                     << "skipped: no service address on that host";
                continue;
            }
            OnvifDevInfo info;
            std::memset(&info, 0, sizeof info);
            setText(info.ip, sender);
            setText(info.serviceAddress, service);
            setText(info.id, match.endpoint);
            m_found.insert(match.endpoint, info);
        }
    }
}

void OnvifBackend::endProbe()
{
    // Picks up answers that arrived but were not yet announced, before the socket goes.
    readDatagrams();
    // Result and callback are copied and the members cleared first, so the callback can start a
    // new probe without its state being wiped afterwards.
    const ProbeDone done = m_probeDone;
    const QMap<QString, OnvifDevInfo> found = m_found;
    m_probeDone = nullptr;
    m_found.clear();
    delete m_probeSocket;
    m_probeSocket = nullptr;
    // This runs inside the timer's own timeout signal, so the timer must not be deleted directly.
    m_probeTimer->deleteLater();
    m_probeTimer = nullptr;
    if (done)
        done(0, found);
}

// --- One camera asked directly --------------------------------------------

void OnvifBackend::probeHost(const QString &ip, const TextDone &done)
{
    // One direct probe at a time: the earlier caller is told of a failure before the new probe
    // begins. It has a socket of its own and does not disturb probeLan().
    if (m_hostProbe)
        endHostProbe(kFailure, QString());
    const QHostAddress address(ip);
    if (address.isNull() || address.protocol() != QAbstractSocket::IPv4Protocol) {
        done(kFailure, QString());
        return;
    }
    auto *p = new HostProbe;
    p->ip = address.toString();
    p->done = done;
    p->id = QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    p->socket = new QUdpSocket(this);
    p->timer = new QTimer(this);
    // Set before bind and send, because endHostProbe() works on this member and cleans up if
    // either of them fails.
    m_hostProbe = p;
    const QByteArray probe = WsDiscoveryCodec::probe(p->id);
    if (!p->socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)
        || p->socket->writeDatagram(probe, address, m_settings.discoveryPort) != probe.size()) {
        qWarning().noquote() << "onvif: probe of" << p->ip << "not sent:" << p->socket->errorString();
        endHostProbe(kFailure, QString());
        return;
    }
    connect(p->socket, &QUdpSocket::readyRead, this, [this, p]() {
        // The comparison comes first, since p may be used only while it is still the current
        // probe.
        while (m_hostProbe == p && p->socket->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = p->socket->receiveDatagram(kMaxDatagram);
            bool isV4 = false;
            const quint32 v4 = datagram.senderAddress().toIPv4Address(&isV4);
            // Only the camera asked answers for itself.
            if (!isV4 || QHostAddress(v4).toString() != p->ip)
                continue;
            QString relatesTo;
            QList<WsDiscoveryCodec::ProbeMatch> matches;
            QString error;
            if (!WsDiscoveryCodec::readProbeMatches(datagram.data(), &relatesTo, &matches, &error)
                || relatesTo != p->id)
                continue;
            for (const WsDiscoveryCodec::ProbeMatch &match : matches) {
                for (const QString &xaddr : match.xaddrs) {
                    if (postable(QUrl(xaddr)) && CameraUrl::sameHost(xaddr, p->ip)) {
                        // The first usable address ends the probe without waiting for the timer. p
                        // is deleted by this call, so the return must follow at once.
                        endHostProbe(kSuccess, xaddr);
                        return;
                    }
                }
            }
        }
    });
    p->timer->setSingleShot(true);
    connect(p->timer, &QTimer::timeout, this, [this, p]() {
        if (m_hostProbe == p)
            endHostProbe(kFailure, QString());
    });
    p->timer->start(m_settings.discoveryMs);
}

// Ends the direct probe in all cases: answer, timeout, failure to send, replacement and
// cancellation. Without a current probe it does nothing.
void OnvifBackend::endHostProbe(int status, const QString &service)
{
    HostProbe *p = m_hostProbe;
    if (!p)
        return;
    // Cleared before the callback runs, so the callback may start another probeHost().
    m_hostProbe = nullptr;
    p->socket->disconnect(this);
    // The call may come from a signal of this socket or timer, so their deletion is left to the
    // event loop.
    p->socket->deleteLater();
    p->timer->stop();
    p->timer->deleteLater();
    const TextDone done = p->done;
    delete p;
    if (done)
        done(status, service);
}
