/*
 * Answers a server's Digest challenge in three steps: parseChallenges splits the header into
 * schemes and parameters, choose turns the best usable one into a Session, and authorization
 * hashes that session with the request into a header value. The Session is the state kept between
 * requests. Each authorization raises its nonceCount, so the same object has to be passed again
 * for as long as its nonce is in use, while a successful choose replaces it whole and starts the
 * count afresh.
 */
#include "sources/httpdigest.h"

#include <algorithm>
#include <cstring>

#include <QCryptographicHash>

namespace HttpDigest {

namespace {

// These bound what a header from the network can make the parser store. Anything above them is
// read past and dropped; it does not make the parse fail.
constexpr int kMaxChallenges = 16;
constexpr int kMaxParams = 32;
constexpr int kMaxValue = 1024;

// '=', ',' and the double quote are not in the set, so a token ends at each of them. The test for
// '\0' is needed because strchr also finds the string's terminating zero.
bool isTokenChar(char c)
{
    static const char kSeparators[] = "!#$%&'*+-.^_`|~";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || (c != '\0' && std::strchr(kSeparators, c) != nullptr);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Puts back the escapes that parseChallenges took out: a realm sent as a\"b is stored as a"b and
// leaves as a\"b again.
QByteArray quoted(const QByteArray &value)
{
    QByteArray out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Printable ASCII only. A name with a control character or a letter such as é is sent by
// authorization through extValue instead.
bool quotable(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// RFC 8187's ext-value: UTF-8'' and the bytes outside attr-char percent-encoded.
QByteArray extValue(const QString &text)
{
    // toPercentEncoding leaves letters, digits, '-', '.', '_' and '~' alone by itself; the
    // argument adds the other characters to keep. "é" becomes UTF-8''%C3%A9.
    return "UTF-8''" + text.toUtf8().toPercentEncoding("!#$&+^`|~");
}

QCryptographicHash::Algorithm hashOf(Algorithm a)
{
    return a == Algorithm::Sha256 || a == Algorithm::Sha256Sess ? QCryptographicHash::Sha256
                                                                  : QCryptographicHash::Md5;
}

// A "-sess" form ranks the same as its plain form, so between those two the server's order
// decides.
int strength(Algorithm a)
{
    return a == Algorithm::Sha256 || a == Algorithm::Sha256Sess ? 2 : 1;
}

} // namespace

// A token followed by '=' is a parameter of the current challenge; any other token starts a new
// one. Digest realm="a", nonce="b", Basic realm="c" therefore gives two challenges, the first with
// two parameters and the second with one, although commas separate all of them alike.
QList<Challenge> parseChallenges(const QByteArray &header)
{
    QList<Challenge> out;
    bool collecting = false; // parameters go to out.last()
    const int n = header.size();
    int at = 0;
    while (at < n) {
        while (at < n && (isBlank(header.at(at)) || header.at(at) == ','))
            ++at;
        if (at >= n)
            break;
        const int start = at;
        while (at < n && isTokenChar(header.at(at)))
            ++at;
        if (at == start) {
            ++at; // not a token: skipped
            continue;
        }
        const QByteArray token = header.mid(start, at - start);
        int look = at;
        while (look < n && isBlank(header.at(look)))
            ++look;
        if (look < n && header.at(look) == '=') {
            at = look + 1;
            while (at < n && isBlank(header.at(at)))
                ++at;
            QByteArray value;
            if (at < n && header.at(at) == '"') {
                ++at;
                while (at < n && header.at(at) != '"') {
                    // Skips the backslash and takes the next character as it is, so an escaped
                    // quote does not end the value.
                    if (header.at(at) == '\\' && at + 1 < n)
                        ++at;
                    // A value over the limit is cut, but the scan goes on to its closing quote;
                    // otherwise the rest of the text would be read as new tokens.
                    if (value.size() < kMaxValue)
                        value += header.at(at);
                    ++at;
                }
                // When the closing quote is missing this leaves at one past n. The loops test at <
                // n, so parsing simply ends.
                ++at; // the closing quote
            } else {
                const int from = at;
                while (at < n && header.at(at) != ',' && !isBlank(header.at(at)))
                    ++at;
                value = header.mid(from, std::min(at - from, kMaxValue));
            }
            const QByteArray name = token.toLower();
            // The first of two parameters with the same name stays. Parameters ahead of any scheme
            // are dropped.
            if (collecting && out.last().params.size() < kMaxParams && !out.last().params.contains(name))
                out.last().params.insert(name, value);
            continue;
        }
        // A new challenge: its scheme.
        collecting = out.size() < kMaxChallenges;
        // With the list full, collecting is false, so the parameters of a 17th challenge are not
        // added to the 16th.
        if (collecting)
            out.append(Challenge{token, {}});
        at = look;
    }
    return out;
}

// *session is written only when a usable challenge is found; on false the caller's old session is
// unchanged.
bool choose(const QList<Challenge> &challenges, Session *session)
{
    bool found = false;
    for (const Challenge &c : challenges) {
        if (c.scheme.toLower() != "digest")
            continue;
        Session s;
        s.nonce = c.params.value("nonce");
        if (s.nonce.isEmpty())
            continue;
        // A challenge without an algorithm means MD5. The comparison ignores case, and the name
        // sent back is the spelling set here, not the server's.
        const QByteArray algorithm = c.params.value("algorithm", "MD5").toUpper();
        if (algorithm == "MD5") {
            s.algorithm = Algorithm::Md5;
            s.algorithmName = "MD5";
        } else if (algorithm == "MD5-SESS") {
            s.algorithm = Algorithm::Md5Sess;
            s.algorithmName = "MD5-sess";
        } else if (algorithm == "SHA-256") {
            s.algorithm = Algorithm::Sha256;
            s.algorithmName = "SHA-256";
        } else if (algorithm == "SHA-256-SESS") {
            s.algorithm = Algorithm::Sha256Sess;
            s.algorithmName = "SHA-256-sess";
        } else {
            continue;
        }
        // A missing qop leaves s.qop empty, which makes authorization use the older response form.
        // One that is present but offers neither known value rules the challenge out. "auth-int,
        // auth" gives "auth".
        if (c.params.contains("qop")) {
            QList<QByteArray> offered;
            for (const QByteArray &q : c.params.value("qop").split(','))
                offered << q.trimmed().toLower();
            if (offered.contains("auth"))
                s.qop = "auth";
            else if (offered.contains("auth-int"))
                s.qop = "auth-int";
            else
                continue;
        }
        s.realm = c.params.value("realm");
        s.opaque = c.params.value("opaque");
        s.userhash = c.params.value("userhash").toLower() == "true";
        s.stale = c.params.value("stale").toLower() == "true";
        // The server lists its challenges most preferred first: among equally
        // strong ones, the first stays.
        if (!found || strength(s.algorithm) > strength(session->algorithm)) {
            *session = s;
            found = true;
        }
    }
    return found;
}

// method and uri are part of the hash, so they have to be exactly those of the request being sent,
// and cnonce goes into both the hash and the header. h returns hex text, and it is this text, not
// the raw digest, that later hashes take in.
QByteArray authorization(Session *session, const QByteArray &method, const QByteArray &uri, const QString &user,
                         const QString &password, const QByteArray &cnonce, const QByteArray &body)
{
    const QCryptographicHash::Algorithm hash = hashOf(session->algorithm);
    const auto h = [hash](const QByteArray &data) { return QCryptographicHash::hash(data, hash).toHex(); };
    const QByteArray userBytes = user.toUtf8();
    QByteArray ha1 = h(userBytes + ':' + session->realm + ':' + password.toUtf8());
    if (session->algorithm == Algorithm::Md5Sess || session->algorithm == Algorithm::Sha256Sess)
        ha1 = h(ha1 + ':' + session->nonce + ':' + cnonce);
    const QByteArray ha2 =
        session->qop == "auth-int" ? h(method + ':' + uri + ':' + h(body)) : h(method + ':' + uri);
    // Counted before use, so the first answer to a nonce carries 00000001 and the tenth 0000000a.
    // Eight hex digits hold the whole quint32 range.
    ++session->nonceCount;
    const QByteArray nc = QByteArray::number(session->nonceCount, 16).rightJustified(8, '0');
    const QByteArray response = session->qop.isEmpty()
                                    ? h(ha1 + ':' + session->nonce + ':' + ha2)
                                    : h(ha1 + ':' + session->nonce + ':' + nc + ':' + cnonce + ':' + session->qop
                                        + ':' + ha2);

    QByteArray out = "Digest ";
    // With userhash the server gets a hash of name and realm in place of the name. The response
    // above is still computed from the real name.
    if (session->userhash)
        out += "username=" + quoted(h(userBytes + ':' + session->realm));
    else if (quotable(user))
        out += "username=" + quoted(userBytes);
    else
        out += "username*=" + extValue(user);
    out += ", realm=" + quoted(session->realm) + ", uri=" + quoted(uri) + ", algorithm=" + session->algorithmName
           + ", nonce=" + quoted(session->nonce);
    if (!session->qop.isEmpty())
        out += ", nc=" + nc + ", cnonce=" + quoted(cnonce) + ", qop=" + session->qop;
    out += ", response=" + quoted(response);
    if (!session->opaque.isEmpty())
        out += ", opaque=" + quoted(session->opaque);
    if (session->userhash)
        out += ", userhash=true";
    return out;
}

} // namespace HttpDigest
