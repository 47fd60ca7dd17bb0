#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QObject>
#include <QString>
#include <QStringList>

#include "tests/support/fixturehttpserver.h"

class QUdpSocket;

// A camera for tests of the camera client: the SOAP device, media, PTZ and
// imaging services on one HTTP port (80 unless told), answering the
// operations the client uses from its own profiles and presets, checking
// each request's UsernameToken digest against its own password and its
// time against its own clock (which may be years off), and recording every
// call. Like some real cameras it can instead ask for HTTP Digest
// authentication (MD5, SHA-256, their -sess forms, one or several offered),
// keep preset tokens of its own ("PTZPresetToken_1", ...), report no iris
// value or other imaging ranges, or declare an encoding its replies do not
// use.
// Any operation can be made to fail in one of the ways real cameras and
// hostile hosts do. A discovery responder answers WS-Discovery probes sent to
// the multicast group (joined on a given interface) with its matches.
class FakeOnvifCamera : public QObject
{
    Q_OBJECT
public:
    enum class Fault {
        None,
        SoapFault,     // 500 with a SOAP fault
        Unauthorized,  // 401 with a SOAP fault
        ServerError,   // 500, empty body
        Malformed,     // 200, broken XML
        Huge,          // 200, a 10 MB body
        HugeUnannounced, // the same without a length
        NeverEnds,     // 200, a body that trickles for ever
        Dtd,           // 200, a document with a DTD and an entity
        OtherHost,     // addresses it hands back name another host
    };
    struct Call
    {
        QString operation;
        QByteArray body;
        QString user;        // of the UsernameToken, empty without one
        bool digestValid = false;
        bool timely = false; // the token's time within 5 minutes of the camera's clock
        bool httpDigest = false; // a valid HTTP Digest authorization came with it
        QByteArray digestAlgorithm; // the algorithm it named
        QByteArray authorization; // the Authorization header as sent
    };
    struct Preset
    {
        QString token;
        QString name;
    };
    struct Profile
    {
        QString token;
        int width = 1920;
        int height = 1080;
        double fps = 25;
        QString audioEncoding;
        int audioSampleRateKhz = 0;
        QString streamUri; // empty: rtsp://<address>/<token>
    };
    struct Announcement
    {
        QString endpoint;
        QString xaddrs; // empty: this camera's device service
    };

    explicit FakeOnvifCamera(const QHostAddress &address, quint16 port = 80, QObject *parent = nullptr);
    ~FakeOnvifCamera() override;

    bool start(QString *error = nullptr);
    QHostAddress address() const { return m_address; }
    QString serviceUrl(const QString &service = QStringLiteral("device_service")) const;

    void setCredentials(const QString &user, const QString &password);
    void setProfiles(const QList<Profile> &profiles) { m_profiles = profiles; }
    void setFault(const QString &operation, Fault fault) { m_faults.insert(operation, fault); }
    void clearFaults() { m_faults.clear(); }
    void setIris(double iris) { m_iris = iris; }
    // No Iris element in the imaging settings.
    void setIrisReported(bool reported) { m_irisReported = reported; }
    void setExposureMode(const QString &mode) { m_exposureMode = mode; }
    // What GetOptions reports of the iris and GetMoveOptions of continuous
    // focus moves; an empty range (min > max) reports none.
    void setIrisRange(double min, double max)
    {
        m_irisMin = min;
        m_irisMax = max;
    }
    void setFocusSpeedRange(double min, double max)
    {
        m_focusMin = min;
        m_focusMax = max;
    }
    // Seconds the camera's clock is ahead of the real time; signed requests
    // more than 5 minutes away from it are refused as unauthorized.
    void setClockOffset(qint64 seconds) { m_clockOffset = seconds; }
    // Every request (the clock too) needs HTTP Digest authentication, and
    // UsernameTokens are not looked at. The challenges offer the algorithms
    // in this order, one WWW-Authenticate header each (MD5 when none).
    void setHttpDigest(bool on, const QList<QByteArray> &algorithms = {"MD5"})
    {
        m_httpDigest = on;
        m_digestAlgorithms = algorithms;
    }
    // A new nonce from now on; an answer to the old one is told it is stale.
    void renewNonce();
    // The same with a Basic challenge, which no client should answer over
    // plain http.
    void setHttpBasic(bool on) { m_httpBasic = on; }
    int challengesSent = 0;
    // The XML declaration of the replies names this encoding (their bytes
    // stay UTF-8).
    void setDeclaredEncoding(const QByteArray &encoding) { m_declaredEncoding = encoding; }
    // Presets on the camera, in order; SetPreset without a token adds one
    // with the next "PTZPresetToken_<n>".
    QList<Preset> presets;

    QList<Call> calls;
    QStringList operations() const;
    int count(const QString &operation) const;

    // Discovery: listens on UDP 3702 and joins 239.255.255.250 on iface (any
    // when invalid); made inside the namespace it is called in.
    bool startDiscovery(const QList<Announcement> &announcements, const QNetworkInterface &iface,
                        QString *error = nullptr);
    // Discovery that answers probes sent to this camera's own address only
    // (UDP 3702 on it), as a camera asked directly does.
    bool startDirectedDiscovery(const QList<Announcement> &announcements, QString *error = nullptr);
    // Replies go to this RelatesTo instead of the probe's own id.
    void setRelatesTo(const QString &relatesTo) { m_relatesTo = relatesTo; }
    int probesSeen = 0;

signals:
    void signalCall(const QString &operation);
    void signalProbe();

private:
    FixtureHttpServer::Response handle(const FixtureHttpServer::Request &request);
    FixtureHttpServer::Response faulty(Fault fault, const QString &operation, const QByteArray &good) const;
    QByteArray answerFor(const QString &operation, const QByteArray &body, bool otherHost);
    // Whether the request carries a valid Digest answer to nonce; the
    // algorithm it named.
    bool digestAuthorized(const FixtureHttpServer::Request &request, const QByteArray &nonce,
                          QByteArray *algorithm) const;
    void readProbes();

    QHostAddress m_address;
    quint16 m_port;
    FixtureHttpServer m_http;
    QString m_user = QStringLiteral("admin");
    QString m_password = QStringLiteral("secret");
    QList<Profile> m_profiles;
    QHash<QString, Fault> m_faults;
    double m_iris = -5;
    bool m_irisReported = true;
    QString m_exposureMode = QStringLiteral("MANUAL");
    qint64 m_clockOffset = 0;
    bool m_httpDigest = false;
    bool m_httpBasic = false;
    QByteArray m_declaredEncoding;
    QByteArray m_nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
    QByteArray m_oldNonce;
    QList<QByteArray> m_digestAlgorithms{"MD5"};
    double m_irisMin = -22;
    double m_irisMax = 0;
    double m_focusMin = -1;
    double m_focusMax = 1;
    int m_nextPreset = 1;
    QUdpSocket *m_discovery = nullptr;
    QList<Announcement> m_announcements;
    QString m_relatesTo;
};
