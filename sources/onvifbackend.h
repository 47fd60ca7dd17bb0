#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include "sources/httpdigest.h"
#include "sources/onvifauthinfo.h"
#include "sources/onvifdevinfo.h"
#include "sources/onvifsoapcodec.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QUdpSocket;

// What the camera client asks of the cameras, spoken by our own SOAP layer:
// a WS-Discovery search of the LAN, the device, media, PTZ and imaging
// service addresses, the stream parameters and addresses, and the PTZ and
// imaging commands. Each call reports once, through its callback, with the
// status the client looks at (kSuccess, or kFailure / kProbeFailed).
//
// Requests are SOAP 1.2 POSTs over http or https (no proxy, no redirects),
// signed with a UsernameToken digest whose time is the camera's own clock
// (asked once per camera and run, and again when the camera refuses a token
// and its clock was asked more than clockFreshMs before: a request refused
// for a clock that moved is sent once more), answered within requestMs and
// at most maxReplyBytes long. A camera that answers with an HTTP Digest
// challenge gets the user and password through the strongest one offered
// (SHA-256 before MD5), once per request, and the answer to its nonce with
// every later request; a Basic challenge, which would carry the password
// readable, is not answered. An address a
// camera hands back must name the host that handed it (a service address
// on another host is refused, and so is a discovery reply naming another
// host than its sender), so credentials only ever go to the camera asked.
// Lives in the client's worker thread and is used only there.
class OnvifBackend : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QHostAddress discoveryAddress = QHostAddress(QStringLiteral("239.255.255.250"));
        quint16 discoveryPort = 3702;
        int discoveryMs = 3000;
        int requestMs = 5000;
        qint64 maxReplyBytes = 1 << 20;
        // A token refused sooner after the camera told its clock is taken as
        // refused for its user or password, and the clock is not asked again.
        int clockFreshMs = 60000;
    };

    static constexpr int kSuccess = 1;
    static constexpr int kFailure = 0;
    static constexpr int kProbeFailed = -1;
    // A command the camera could not carry out as asked: nothing was sent,
    // and the reason is logged (one line).
    static constexpr int kNotSent = 2;

    using Done = std::function<void(int status)>;
    using TextDone = std::function<void(int status, const QString &text)>;
    using VideoDone = std::function<void(int status, const OnvifVideoParam &param)>;
    // Found cameras by their endpoint identifier.
    using ProbeDone = std::function<void(int status, const QMap<QString, OnvifDevInfo> &found)>;

    explicit OnvifBackend(const Settings &settings, QObject *parent = nullptr);
    ~OnvifBackend() override;

    // A Probe from localIp (any address when empty) to the discovery target;
    // the matches of discoveryMs, one per endpoint. Status 0 or kProbeFailed.
    void probeLan(const QString &localIp, const ProbeDone &done);

    // The device service of the camera at ip: `known` (the address found
    // at discovery or stored at authentication) when it names that host,
    // else the usual path on port 80; proven by asking the camera's clock,
    // which also sets the time of the later digests. Once proven in this
    // run, the same address is answered without asking again. user and
    // password only answer an HTTP challenge; the clock is not signed.
    void getWebServiceAddr(const QString &ip, const QString &known, const QString &user, const QString &password,
                           const TextDone &done);
    // The device service the camera at ip announces when asked alone (a
    // WS-Discovery Probe sent to it, not to the group), within discoveryMs;
    // kFailure when it does not answer with one on its own host.
    void probeHost(const QString &ip, const TextDone &done);
    // Whether the camera at host has told its clock in this run.
    bool knowsClockOf(const QString &host) const;
    void getMediaServiceAddr(const QString &deviceService, const QString &user, const QString &password,
                             const TextDone &done);
    void getPtzUri(const QString &deviceService, const QString &user, const QString &password, const TextDone &done);
    void getImagingUri(const QString &deviceService, const QString &user, const QString &password,
                       const TextDone &done);
    // Main stream from the first profile, sub stream from the second.
    void getVideoParam(const QString &mediaService, const QString &user, const QString &password,
                       const VideoDone &done);
    void getMediaUri(const QString &mediaService, const QString &user, const QString &password, const TextDone &done);
    void getSubMediaUri(const QString &mediaService, const QString &user, const QString &password,
                        const TextDone &done);

    // PTZ on the first profile of the media service. Directions: 1 up, 2
    // down, 3 left, 4 right, 6 zoom in, 7 zoom out, 10 up-left, 11 up-right,
    // 12 down-left, 13 down-right; others fail without a request.
    void ptzMove(const QString &ptz, const QString &media, const QString &user, const QString &password, int direction,
                 float speed, const Done &done);
    void ptzStop(const QString &ptz, const QString &media, const QString &user, const QString &password,
                 const Done &done);
    void ptzStopZoom(const QString &ptz, const QString &media, const QString &user, const QString &password,
                     const Done &done);
    void ptzGotoHome(const QString &ptz, const QString &media, const QString &user, const QString &password,
                     float speed, const Done &done);
    void ptzSetPreset(const QString &ptz, const QString &media, const QString &user, const QString &password,
                      int preset, const Done &done);
    void ptzGotoPreset(const QString &ptz, const QString &media, const QString &user, const QString &password,
                       int preset, const Done &done);
    // Presets are kept on the camera under their number as name: setting
    // one overwrites the preset of that name (or makes it), going to one
    // looks its token up by name (or, for presets made elsewhere, a token
    // equal to the number) and fails without a request when there is none.
    // Settings: 14 focus near, 15 focus far, 16 iris open, 17 iris close,
    // on the first profile's video source, never beyond the ranges the
    // camera reports (asked once per video source and run). Focus moves at
    // the speed kept within the camera's range of continuous focus moves.
    // The iris moves from the value the camera reports, in manual exposure
    // (or none reported), by speed and kept within the camera's iris range.
    // Where that sends nothing (no continuous focus, no iris value or range,
    // automatic exposure, the iris at its limit), the status is kNotSent.
    void imagingSetting(const QString &imaging, const QString &media, const QString &user, const QString &password,
                        int setting, float speed, const Done &done);

    // Ends every exchange at once; no callback runs afterwards.
    void abortAll();

private:
    using Reply = std::function<void(bool ok, const QByteArray &xml, const QString &error)>;
    using ProfilesDone = std::function<void(bool ok, const QList<OnvifSoapCodec::Profile> &profiles)>;
    using RangeDone = std::function<void(bool ok, const OnvifSoapCodec::Range &range)>;
    struct Request
    {
        QString url;
        const char *operation = nullptr;
        QByteArray body;
        QString user;
        QString password;
        bool sign = true;
        bool challengeAnswered = false; // an HTTP challenge to this very request
        bool clockChecked = false;      // sent again after asking the clock
    };
    struct Exchange;

    QNetworkAccessManager *network();
    // One SOAP request; with a user, signed (unless sign is false) and able
    // to answer a Digest challenge.
    void post(const QString &url, const char *operation, const QByteArray &body, const QString &user,
              const QString &password, const Reply &done, bool sign = true);
    void send(const Request &request, const Reply &done);
    void replied(Exchange *exchange);
    // Ends exchange without a word; what it would have answered is the
    // caller's to answer.
    Reply takeOver(Exchange *exchange);
    // Asks the camera at host for its clock at deviceService and keeps it.
    void readClock(const QString &host, const QString &deviceService, const QString &user, const QString &password,
                   const std::function<void(bool ok, qint64 offset)> &done);
    // An imaging option of a video source, asked once per run.
    void withRange(QHash<QString, OnvifSoapCodec::Range> *cache, const QString &imaging, const QString &source,
                   const QString &user, const QString &password, const char *operation, const RangeDone &done);
    using PresetsDone = std::function<void(bool ok, const QString &profile, const QList<OnvifSoapCodec::Preset> &)>;
    void withPresets(const QString &ptz, const QString &media, const QString &user, const QString &password,
                     const PresetsDone &done);
    void finish(Exchange *exchange, bool ok, const QString &error);
    void serviceAddress(const QString &deviceService, const QString &user, const QString &password,
                        const char *category, const TextDone &done);
    void withProfiles(const QString &mediaService, const QString &user, const QString &password,
                      const ProfilesDone &done);
    void streamUri(const QString &mediaService, const QString &user, const QString &password, int profile,
                   const TextDone &done);
    void ptzCall(const QString &ptz, const QString &media, const QString &user, const QString &password,
                 const char *operation, const std::function<QByteArray(const QString &token)> &body,
                 const Done &done);
    void readDatagrams();
    void endProbe();
    struct HostProbe;
    void endHostProbe(int status, const QString &service);

    Settings m_settings;
    QNetworkAccessManager *m_network = nullptr;
    QList<Exchange *> m_exchanges;
    struct Clock
    {
        qint64 offset = 0;      // seconds the camera's clock is ahead of ours
        QString deviceService; // where it was asked
        QElapsedTimer read;    // since it was asked
    };
    // By host, for this run.
    QHash<QString, Clock> m_clocks;
    // The Digest challenge each host answered last, by host, for this run.
    QHash<QString, HttpDigest::Session> m_digest;
    QHash<QString, QList<OnvifSoapCodec::Profile>> m_profiles;
    // By imaging service and video source.
    QHash<QString, OnvifSoapCodec::Range> m_irisRanges;
    QHash<QString, OnvifSoapCodec::Range> m_focusRanges;

    QUdpSocket *m_probeSocket = nullptr;
    QTimer *m_probeTimer = nullptr;
    QString m_probeId;
    ProbeDone m_probeDone;
    QMap<QString, OnvifDevInfo> m_found;
    HostProbe *m_hostProbe = nullptr;
};
