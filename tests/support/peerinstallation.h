#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// A second installation for tests of the peer synchronisation: a child
// process with its own working folder, database and settings, running the
// real synchronisation manager. The test drives it over its standard input
// with one JSON request per line and reads one JSON answer per request. It
// lives in the test's network namespace.
//
//   PeerInstallation peer;
//   QVERIFY2(peer.start(&why), qPrintable(why));
//   QVERIFY(peer.connectTo(QStringLiteral("127.0.0.9")));
//   QCOMPARE(peer.rows("SELECT left FROM dp_wall_window").value(0), QStringList{"960"});
class PeerInstallation
{
public:
    PeerInstallation();
    ~PeerInstallation();
    PeerInstallation(const PeerInstallation &) = delete;
    PeerInstallation &operator=(const PeerInstallation &) = delete;

    bool start(QString *error = nullptr);

    // One request ({"op": ...}); the answer, or an empty object after the
    // time-out (the test's event loop runs meanwhile).
    QJsonObject call(const QJsonObject &request, int timeoutMs = 10000);

    // Sets the peer list to the one node and opens its command channel.
    bool connectTo(const QString &nodeIp);
    // "vlan_mode" 1 with this local communication address.
    bool useLocalAddress(const QString &localIp);
    bool isConnected(const QString &nodeIp);
    bool exec(const QString &sql);
    QList<QStringList> rows(const QString &sql);
    // The manager's sendWallCmd; the command as the manager left it.
    QJsonObject sendWallCmd(const QJsonObject &cmd, int wallId, int wallType, const QString &outputIp = QString());
    bool setThirdPartyData(const QString &page, int group, const QString &element, int value);
    // The manager's startWork with mode 1, 2 or 3, waiting for the result:
    // the fetch's code, or 0 / 1 for a send that went through or not; -1
    // when no result came.
    int exchangeDatabase(int mode, int timeoutMs = 20000);
    // Its "db_version" as the synchronisation reads it.
    bool setDbVersion(quint32 version);
    // SHA-1 of its main database file.
    QString databaseHash();

private:
    QProcess m_process;
    QByteArray m_pending;
    QList<QJsonObject> m_answers;
};
