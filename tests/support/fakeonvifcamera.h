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
// operations the client uses from its own profiles, checking each request's
// UsernameToken digest against its own password, and recording every call.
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

    QList<Call> calls;
    QStringList operations() const;
    int count(const QString &operation) const;

    // Discovery: listens on UDP 3702 and joins 239.255.255.250 on iface (any
    // when invalid); made inside the namespace it is called in.
    bool startDiscovery(const QList<Announcement> &announcements, const QNetworkInterface &iface,
                        QString *error = nullptr);
    // Replies go to this RelatesTo instead of the probe's own id.
    void setRelatesTo(const QString &relatesTo) { m_relatesTo = relatesTo; }
    int probesSeen = 0;

signals:
    void signalCall(const QString &operation);
    void signalProbe();

private:
    FixtureHttpServer::Response handle(const FixtureHttpServer::Request &request);
    FixtureHttpServer::Response faulty(Fault fault, const QString &operation, const QByteArray &good) const;
    QByteArray answerFor(const QString &operation, const QByteArray &body, bool otherHost) const;
    void readProbes();

    QHostAddress m_address;
    quint16 m_port;
    FixtureHttpServer m_http;
    QString m_user = QStringLiteral("admin");
    QString m_password = QStringLiteral("secret");
    QList<Profile> m_profiles;
    QHash<QString, Fault> m_faults;
    double m_iris = 5;
    QUdpSocket *m_discovery = nullptr;
    QList<Announcement> m_announcements;
    QString m_relatesTo;
};
