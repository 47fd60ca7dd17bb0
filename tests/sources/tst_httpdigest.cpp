#include <QtTest>

#include "sources/httpdigest.h"

namespace D = HttpDigest;

namespace {
// The worked example of RFC 7616 (section 3.9.1), whose responses are given
// there; the others were worked out independently of this code.
const QByteArray kRealm = "http-auth@example.org";
const QByteArray kNonce = "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v";
const QByteArray kOpaque = "FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS";
const QByteArray kCnonce = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";
const QString kUser = QStringLiteral("Mufasa");
const QString kPassword = QStringLiteral("Circle of Life");

QByteArray challenge(const QByteArray &algorithm, const QByteArray &qop = "\"auth, auth-int\"")
{
    QByteArray c = "Digest realm=\"" + kRealm + "\"";
    if (!qop.isEmpty())
        c += ", qop=" + qop;
    if (!algorithm.isEmpty())
        c += ", algorithm=" + algorithm;
    return c + ", nonce=\"" + kNonce + "\", opaque=\"" + kOpaque + "\"";
}

bool chosen(const QByteArray &header, D::Session *session)
{
    return D::choose(D::parseChallenges(header), session);
}
} // namespace

class TstHttpDigest : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void strongestIsChosen_data();
    void strongestIsChosen();
    void laterRequestsAndUserNames();
    void challengeLists();
};

void TstHttpDigest::answers_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QByteArray>("fields");
    // As the RFC's server sends them: both, its preferred one first.
    QTest::newRow("SHA-256 (RFC 7616)") << challenge("SHA-256") + ", " + challenge("MD5") << QByteArray()
                                        << QByteArray("753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1")
                                        << QByteArray("algorithm=SHA-256, nonce=\"" + kNonce
                                                      + "\", nc=00000001, cnonce=\"" + kCnonce + "\", qop=auth");
    QTest::newRow("MD5 (RFC 7616)") << challenge("MD5") << QByteArray()
                                    << QByteArray("8ca523f5e9506fed4657c9700eebdbec") << QByteArray("algorithm=MD5,");
    QTest::newRow("SHA-256-sess") << challenge("SHA-256-sess") << QByteArray()
                                  << QByteArray("2fd51b3a77ad75bad6afad6003e818d767133c46d9e2749e7f5232ae1ea3efd7")
                                  << QByteArray("algorithm=SHA-256-sess,");
    QTest::newRow("MD5-sess") << challenge("md5-SESS") << QByteArray() << QByteArray("e783283f46242139c486a698fec7211d")
                              << QByteArray("algorithm=MD5-sess,");
    QTest::newRow("SHA-256 without qop") << challenge("SHA-256", QByteArray()) << QByteArray()
                                         << QByteArray("a1306b0595a6c7fe96c448631fb5cfbd5107bd1fe1da729d978dd7446b812363")
                                         << QByteArray("nonce=\"" + kNonce + "\", response=");
    QTest::newRow("SHA-256 auth-int") << challenge("SHA-256", "auth-int") << QByteArray("<x/>")
                                      << QByteArray("a9461b281639d1720a95b85a333bd882c96aa0393a9b65f766a0ed2f5d6d1556")
                                      << QByteArray("qop=auth-int,");
}

void TstHttpDigest::answers()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, response);
    QFETCH(QByteArray, fields);
    D::Session session;
    QVERIFY(chosen(header, &session));
    const QByteArray answer = D::authorization(&session, "GET", "/dir/index.html", kUser, kPassword, kCnonce, body);
    QVERIFY2(answer.startsWith("Digest username=\"Mufasa\", realm=\"" + kRealm + "\", uri=\"/dir/index.html\""),
             answer.constData());
    QVERIFY2(answer.contains("response=\"" + response + "\""), answer.constData());
    QVERIFY2(answer.contains(fields), answer.constData());
    QVERIFY(answer.endsWith("opaque=\"" + kOpaque + "\""));
    QVERIFY(!answer.contains(kPassword.toUtf8()));
}

void TstHttpDigest::strongestIsChosen_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("algorithm"); // empty: nothing answerable
    QTest::addColumn<QByteArray>("qop");
    QTest::newRow("MD5 offered first, SHA-256 after")
        << challenge("MD5") + "," + challenge("SHA-256") << QByteArray("SHA-256") << QByteArray("auth");
    QTest::newRow("MD5, then SHA-256-sess") << challenge("MD5") + ", " + challenge("SHA-256-sess")
                                            << QByteArray("SHA-256-sess") << QByteArray("auth");
    QTest::newRow("equally strong: the server's first")
        << challenge("SHA-256-sess") + ", " + challenge("SHA-256") << QByteArray("SHA-256-sess") << QByteArray("auth");
    QTest::newRow("no algorithm named: MD5") << challenge(QByteArray()) << QByteArray("MD5") << QByteArray("auth");
    QTest::newRow("an algorithm not known here, and MD5")
        << challenge("SHA-512-256") + ", " + challenge("MD5") << QByteArray("MD5") << QByteArray("auth");
    QTest::newRow("only an algorithm not known here") << challenge("SHA-512-256") << QByteArray() << QByteArray();
    QTest::newRow("auth-int only") << challenge("SHA-256", "\"auth-int\"") << QByteArray("SHA-256")
                                   << QByteArray("auth-int");
    QTest::newRow("an unknown qop") << challenge("SHA-256", "\"auth-conf\"") << QByteArray() << QByteArray();
    QTest::newRow("no nonce") << QByteArray("Digest realm=\"r\", algorithm=SHA-256") << QByteArray() << QByteArray();
    QTest::newRow("Basic only") << QByteArray("Basic realm=\"camera\"") << QByteArray() << QByteArray();
    QTest::newRow("Basic before Digest") << "Basic realm=\"camera\", " + challenge("MD5") << QByteArray("MD5")
                                         << QByteArray("auth");
    QTest::newRow("a Digest inside a quoted text is no challenge")
        << QByteArray("Basic realm=\"a, Digest nonce=x\"") << QByteArray() << QByteArray();
}

void TstHttpDigest::strongestIsChosen()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, algorithm);
    QFETCH(QByteArray, qop);
    D::Session session;
    QCOMPARE(chosen(header, &session), !algorithm.isEmpty());
    if (!algorithm.isEmpty()) {
        QCOMPARE(session.algorithmName, algorithm);
        QCOMPARE(session.qop, qop);
    }
}

void TstHttpDigest::laterRequestsAndUserNames()
{
    D::Session session;
    QVERIFY(chosen(challenge("SHA-256"), &session));
    D::authorization(&session, "GET", "/dir/index.html", kUser, kPassword, kCnonce);
    // The same nonce again, counted up.
    const QByteArray second = D::authorization(&session, "GET", "/dir/index.html", kUser, kPassword, kCnonce);
    QVERIFY2(second.contains("nc=00000002,"), second.constData());
    QVERIFY(second.contains("response=\"8c8db27f49ff1c202f9fb49fa9d2e9eabf078dcc93db40dfd6527010091d1c8e\""));

    D::Session hashed;
    QVERIFY(chosen(challenge("SHA-256") + ", userhash=true", &hashed));
    QVERIFY(hashed.userhash);
    const QByteArray anonymous = D::authorization(&hashed, "GET", "/", kUser, kPassword, kCnonce);
    QVERIFY(anonymous.startsWith(
        "Digest username=\"a947aad205e80e429958a387394944c6b496301e79f89d35a4cc23b6ee12b5b6\""));
    QVERIFY(anonymous.endsWith(", userhash=true"));
    QVERIFY(!anonymous.contains("Mufasa"));

    // A name that is no quoted text goes as RFC 8187's extended value; one
    // with quotes is escaped.
    D::Session plain;
    QVERIFY(chosen(challenge("SHA-256"), &plain));
    QVERIFY(D::authorization(&plain, "GET", "/", QStringLiteral("Jäsøn Doe"), kPassword, kCnonce)
                .startsWith("Digest username*=UTF-8''J%C3%A4s%C3%B8n%20Doe, realm="));
    QVERIFY(D::authorization(&plain, "GET", "/", QStringLiteral("a\"b\\c"), kPassword, kCnonce)
                .startsWith("Digest username=\"a\\\"b\\\\c\", realm="));

    D::Session stale;
    QVERIFY(chosen(challenge("MD5") + ", stale=TRUE", &stale));
    QVERIFY(stale.stale);
}

void TstHttpDigest::challengeLists()
{
    // RFC 7235's example of two challenges in one header.
    const QList<D::Challenge> list = D::parseChallenges(
        "Newauth realm=\"apps\", type=1,\r\n title=\"Login to \\\"apps\\\"\", Basic realm=\"simple\"");
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).scheme, QByteArray("Newauth"));
    QCOMPARE(list.at(0).params.value("realm"), QByteArray("apps"));
    QCOMPARE(list.at(0).params.value("type"), QByteArray("1"));
    QCOMPARE(list.at(0).params.value("title"), QByteArray("Login to \"apps\""));
    QCOMPARE(list.at(1).scheme, QByteArray("Basic"));
    QCOMPARE(list.at(1).params.value("realm"), QByteArray("simple"));

    // Broken headers end in what could be read, never past the end.
    for (const QByteArray &broken : {QByteArray("Digest realm=\"open"), QByteArray("Digest realm=\"a\\"),
                                     QByteArray("=,=,\""), QByteArray(",,, Digest"), QByteArray()}) {
        const QList<D::Challenge> got = D::parseChallenges(broken);
        D::Session session;
        QVERIFY(!D::choose(got, &session));
    }
    QByteArray many;
    for (int i = 0; i < 40; ++i)
        many += "Digest nonce=\"n" + QByteArray::number(i) + "\", ";
    QCOMPARE(D::parseChallenges(many).size(), 16);
}

QTEST_GUILESS_MAIN(TstHttpDigest)
#include "tst_httpdigest.moc"
