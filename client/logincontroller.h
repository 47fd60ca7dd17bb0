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
    // id is set, the remembered account kept beside the program (or
    // forgotten when `remember` is off) and "<name> 用户登录了系统." logged.
    // The password is checked against its salted hash in constant time; a
    // record still in the older cipher form is accepted and rewritten as a
    // hash. An empty password with the remembered name logs in by the
    // remembered token. While the administrator "admin" has no password yet,
    // logging in as admin first asks whether the typed one becomes its
    // password, and to type it again.
    static Outcome login(const QString &name, const QString &password, bool remember);
    // What is wrong with the fields before anything is looked up (empty:
    // nothing): empty name, blanks around the name, empty password (unless
    // the remembered token stands in for it), a password over 16 characters
    // or 16 bytes.
    static QString fieldProblem(const QString &name, const QString &password, bool rememberedLogin);

    // The remembered name, false when none is kept.
    static bool rememberedAccount(QString *name);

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
    // Asks whether the typed password becomes admin's, asks for it again and
    // stores its hash in *stored; false when the operator says No, the two
    // differ or it cannot be stored.
    static bool setFirstAdminPassword(const QString &password, QByteArray *stored, Outcome *outcome);
    // Rewrites an older record as a hash of the same password.
    static bool renewStoredPassword(const QByteArray &user, const QString &password, QByteArray *stored);
};
