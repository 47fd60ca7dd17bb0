#pragma once

#include <QString>
#include <QStringList>

// The work behind the login dialog: checking an operator's name and
// password against the user table, recording who logged in, the remembered
// account, the log entry, and the connection to the management node with
// the database fetch that follows a login. Messages are the login dialog's
// (translated in its context); questions go through GlobalData's notifier.
class LoginController
{
public:
    // Longer names or passwords are never checked.
    static constexpr int kMaxFieldLength = 16;

    struct Outcome
    {
        bool ok = false;
        // What to tell the operator; empty when nothing (a question answered No).
        QString message;
        int userId = -1;
    };

    // The checks, in order, up to the log entry: on success the current user
    // id is set, the remembered account written (both rows, or none when
    // `remember` is off) and "<name> 用户登录了系统." logged. While the
    // administrator "admin" has no password yet, logging in as admin first
    // asks whether the typed one becomes its password.
    static Outcome login(const QString &name, const QString &password, bool remember);

    // The remembered name and password, false when none is stored (or the
    // stored password form does not decrypt).
    static bool rememberedAccount(QString *name, QString *password);

    // The management nodes of the "manager_ip" setting: the one address
    // when the whole text is a valid dotted IPv4 address, else none.
    static QStringList managerNodes();
    // Sets the peers to that list and opens their command channels.
    static void connectManagerNodes();
    // Sets the peers and fetches each node's database when it is newer;
    // false, with nothing started, without a node. `exchange` gets the
    // number the fetch's result carries.
    static bool startNodeFetch(quint64 *exchange);
    // After the login's fetch ended with `code`: the data reloaded when a
    // database arrived, the schema brought up to date (the upgraded database
    // is sent to the nodes, unless the fetch failed: this one may then be
    // older than theirs), and the command channels opened.
    static void finishNodeFetch(int code);

    // One log line per address of every local interface.
    static void logNetworkAddresses();

private:
    static void setPeers(const QStringList &nodes);
    // Asks whether the typed password becomes admin's and stores it; false
    // when the operator says No or it cannot be stored.
    static bool setFirstAdminPassword(const QString &stored, Outcome *outcome);
};
