#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// HTTP Digest access authentication as a client speaks it to a camera
// (RFC 7616): the challenges of a WWW-Authenticate header, the choice of the
// strongest one this client can answer (SHA-256 before MD5, each also in its
// "-sess" form; qop "auth", else "auth-int", else none), and the
// Authorization header that answers it. Basic challenges are read but never
// chosen: their answer would carry the password readable.
namespace HttpDigest {

struct Challenge
{
    QByteArray scheme;                    // as sent ("Digest", "Basic", ...)
    QMap<QByteArray, QByteArray> params;  // names in lower case, values unquoted
};

// Every challenge of one or more WWW-Authenticate values (a server may send
// several in one header, comma separated, or in several headers). Malformed
// parts are skipped; at most 16 challenges of 32 parameters each are kept.
QList<Challenge> parseChallenges(const QByteArray &header);

enum class Algorithm { Md5, Md5Sess, Sha256, Sha256Sess };

// What answering one Digest challenge takes, and what later requests to the
// same server reuse: the nonce with a growing nonce count.
struct Session
{
    Algorithm algorithm = Algorithm::Md5;
    QByteArray algorithmName; // as it goes back to the server
    QByteArray realm;
    QByteArray nonce;
    QByteArray opaque;
    QByteArray qop; // "auth", "auth-int" or empty
    bool userhash = false;
    bool stale = false; // the challenge said the last nonce had run out
    quint32 nonceCount = 0;
};

// The strongest Digest challenge this client answers; false when there is
// none (only Basic, unknown algorithms or qop values, no nonce).
bool choose(const QList<Challenge> &challenges, Session *session);

// The value of an Authorization header answering session for one request;
// counts the nonce up. cnonce is the client's random text (hex); body is
// hashed only for qop "auth-int".
QByteArray authorization(Session *session, const QByteArray &method, const QByteArray &uri, const QString &user,
                         const QString &password, const QByteArray &cnonce, const QByteArray &body = QByteArray());

} // namespace HttpDigest
