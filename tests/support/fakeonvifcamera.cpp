/*
 * Answers ONVIF SOAP requests over HTTP and discovery probes over UDP, with settings that make it
 * refuse or garble its answers. An HTTP request takes one path through handle: parse reads the
 * body, the credentials are checked and recorded in calls, the authentication settings let it
 * through or not, answerFor builds the proper answer and faulty may put a bad one in its place.
 * Presets, iris and exposure mode are members that requests change, so a later request sees what
 * an earlier one set. Discovery has its own socket, where readProbes uses the same parser and
 * sends one reply for each announcement.
 */
#include "tests/support/fakeonvifcamera.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QXmlStreamReader>

namespace {

// Two places search this text: handle replaces encoding="UTF-8" to declare another encoding, and
// the Dtd fault cuts at "<env:Envelope". Both spellings have to stay as they are.
const char kEnvelopeHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                             "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\""
                             " xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\""
                             " xmlns:trt=\"http://www.onvif.org/ver10/media/wsdl\""
                             " xmlns:tptz=\"http://www.onvif.org/ver20/ptz/wsdl\""
                             " xmlns:timg=\"http://www.onvif.org/ver20/imaging/wsdl\""
                             " xmlns:tt=\"http://www.onvif.org/ver10/schema\"><env:Body>";
const char kEnvelopeTail[] = "</env:Body></env:Envelope>";
// The host that Fault::OtherHost puts into service and stream URLs in place of the camera's own.
const char kOtherHost[] = "127.0.0.250";

// Inserts the content as it stands, so text from outside has to go through xmlText first.
QByteArray wrap(const QByteArray &content)
{
    return QByteArray(kEnvelopeHead) + content + kEnvelopeTail;
}

QByteArray soapFault(const QByteArray &reason)
{
    return wrap("<env:Fault><env:Code><env:Value>env:Sender</env:Value></env:Code><env:Reason>"
                "<env:Text xml:lang=\"en\">"
                + reason + "</env:Text></env:Reason></env:Fault>");
}

// What the fake reads of a request: the operation, the token's fields and
// the texts of the elements it needs.
struct Parsed
{
    // Local name of the first element inside Body; empty when there is none.
    QString operation;
    QString user;
    // The text as sent, which for a digest token is the digest and not the password itself.
    QString password;
    QString passwordType;
    QByteArray nonce;
    // Kept as text because the token's digest is taken over the exact characters sent.
    QString created;
    QHash<QString, QString> texts; // by local name, the last one wins
};

// Walks the XML with a stack of open element names and compares local names, so the client's
// choice of prefixes does not matter.
Parsed parse(const QByteArray &xml)
{
    Parsed p;
    QXmlStreamReader r(xml);
    QStringList path;
    // atEnd() also turns true on an XML error, so a broken body returns what was read up to that
    // point.
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Runs before the element joins the path: when GetProfiles starts, the path holds
            // Envelope and Body. The isEmpty check keeps the first child if Body has several.
            if (path.size() >= 2 && path.at(path.size() - 1) == QLatin1String("Body") && p.operation.isEmpty())
                p.operation = r.name().toString();
            if (r.name() == QLatin1String("Password"))
                p.passwordType = r.attributes().value(QLatin1String("Type")).toString();
            path.append(r.name().toString());
        } else if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
        } else if (token == QXmlStreamReader::Characters && !path.isEmpty()) {
            // Text belongs to the innermost open element. Line breaks between elements arrive here
            // too and are stored under the name of the enclosing one.
            const QString name = path.last();
            const QString text = r.text().toString();
            if (name == QLatin1String("Username"))
                p.user = text;
            else if (name == QLatin1String("Password"))
                p.password = text;
            else if (name == QLatin1String("Nonce"))
                p.nonce = QByteArray::fromBase64(text.toLatin1());
            else if (name == QLatin1String("Created"))
                p.created = text;
            p.texts.insert(name, text);
        }
    }
    return p;
}

// Double quotes are escaped as well, so the result also fits an attribute value such as a token.
QByteArray xmlText(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

FakeOnvifCamera::FakeOnvifCamera(const QHostAddress &address, quint16 port, QObject *parent)
    : QObject(parent), m_address(address), m_port(port)
{
    // Two streams by default, main with audio and sub without. An empty audio encoding leaves the
    // audio part out of GetProfiles, and an empty last field makes GetStreamUri build the URL
    // itself.
    m_profiles = {Profile{QStringLiteral("main"), 1920, 1080, 25, QStringLiteral("G711"), 8, QString()},
                  Profile{QStringLiteral("sub"), 640, 360, 15, QString(), 0, QString()}};
    // One handler serves all service URLs: it goes by the operation named in the body, not by the
    // request path.
    m_http.setHandler([this](const FixtureHttpServer::Request &request) { return handle(request); });
}

FakeOnvifCamera::~FakeOnvifCamera() = default;

bool FakeOnvifCamera::start(QString *error)
{
    if (m_http.start(m_address, m_port))
        return true;
    if (error)
        *error = QStringLiteral("cannot listen on %1:%2: %3").arg(m_address.toString()).arg(m_port).arg(
            m_http.errorString());
    return false;
}

QString FakeOnvifCamera::serviceUrl(const QString &service) const
{
    return QStringLiteral("http://%1:%2/onvif/%3").arg(m_address.toString()).arg(m_port).arg(service);
}

void FakeOnvifCamera::setCredentials(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

QStringList FakeOnvifCamera::operations() const
{
    QStringList out;
    for (const Call &c : calls)
        out << c.operation;
    return out;
}

int FakeOnvifCamera::count(const QString &operation) const
{
    return operations().count(operation);
}

void FakeOnvifCamera::renewNonce()
{
    // One former nonce is kept, so that handle can tell an outdated digest from a wrong one. A
    // digest made two renewals ago counts as plainly wrong.
    m_oldNonce = m_nonce;
    // The next nonce is the hex SHA-1 of the last, which makes the sequence the same in every run
    // from the same start.
    m_nonce = QCryptographicHash::hash(m_nonce, QCryptographicHash::Sha1).toHex();
}

// Computes the Digest response from the stored password and compares it with the client's. The
// nonce is a parameter so that handle can try the current and the former one. The algorithm is
// written once the header has been split up, and stays untouched when there is no Digest header.
bool FakeOnvifCamera::digestAuthorized(const FixtureHttpServer::Request &request, const QByteArray &nonce,
                                       QByteArray *algorithm) const
{
    const QByteArray header = request.headers.value("authorization");
    // Before the first renewal there may be no former nonce; an empty one matches nothing.
    if (!header.startsWith("Digest ") || nonce.isEmpty())
        return false;
    QHash<QByteArray, QByteArray> f;
    // key=value or key="value", comma separated; values here hold no commas.
    for (QByteArray part : header.mid(7).split(',')) {
        part = part.trimmed();
        const int eq = part.indexOf('=');
        // Skips parts without "=" and parts with nothing in front of it.
        if (eq <= 0)
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        // A lone quote mark both starts and ends with one; the size check keeps it from being
        // stripped as a pair.
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        // Names are stored in lower case, and a repeated one replaces the earlier value.
        f.insert(part.left(eq).trimmed().toLower(), value);
    }
    *algorithm = f.value("algorithm", "MD5");
    // Only what was offered is taken.
    bool offered = false;
    // Compared without regard to case. A header that names no algorithm counts as MD5, so MD5 has
    // to be among those offered for it to pass.
    for (const QByteArray &a : m_digestAlgorithms)
        offered = offered || a.toLower() == algorithm->toLower();
    if (!offered)
        return false;
    const QByteArray name = algorithm->toLower();
    // The prefix test takes in the "-sess" variant; other names fall to MD5.
    const QCryptographicHash::Algorithm hash =
        name.startsWith("sha-256") ? QCryptographicHash::Sha256 : QCryptographicHash::Md5;
    auto h = [hash](const QByteArray &text) { return QCryptographicHash::hash(text, hash).toHex(); };
    // Only qop "auth" is computed below, so a client that picks auth-int from the challenge is
    // refused.
    if (f.value("username") != m_user.toUtf8() || f.value("realm") != "fake-camera" || f.value("nonce") != nonce
        || f.value("qop") != "auth")
        return false;
    QByteArray ha1 = h(m_user.toUtf8() + ':' + "fake-camera" + ':' + m_password.toUtf8());
    // The session variants hash the first result again with both nonces, which ties it to this
    // challenge.
    if (name.endsWith("-sess"))
        ha1 = h(ha1 + ':' + nonce + ':' + f.value("cnonce"));
    const QByteArray ha2 = h(request.method + ':' + f.value("uri"));
    const QByteArray expected =
        h(ha1 + ':' + nonce + ':' + f.value("nc") + ':' + f.value("cnonce") + ':' + f.value("qop") + ':' + ha2);
    // The hash is taken over the uri the client states, so that uri also has to be the one
    // requested; otherwise a response made for another path would pass.
    return f.value("uri") == request.target && f.value("response") == expected;
}

// Records the call before any refusal, so a test sees rejected requests in calls as well. The
// checks then run in a fixed order: Basic, Digest, token, unknown operation, fault.
FixtureHttpServer::Response FakeOnvifCamera::handle(const FixtureHttpServer::Request &request)
{
    const Parsed p = parse(request.body);
    Call call;
    call.operation = p.operation;
    call.body = request.body;
    call.user = p.user;
    if (!p.user.isEmpty()) {
        QCryptographicHash sha1(QCryptographicHash::Sha1);
        // The token's digest is the SHA-1 of the decoded nonce, the Created text and the password,
        // in this order, sent as Base64.
        sha1.addData(p.nonce);
        sha1.addData(p.created.toUtf8());
        sha1.addData(m_password.toUtf8());
        call.digestValid = p.user == m_user && p.passwordType.endsWith(QLatin1String("#PasswordDigest"))
                           && p.password.toLatin1() == sha1.result().toBase64();
        QDateTime created = QDateTime::fromString(p.created, Qt::ISODate);
        // A Created without a zone parses as local time. This relabels it as UTC and keeps the
        // clock reading, so the machine's time zone has no effect.
        created.setTimeSpec(Qt::UTC);
        const QDateTime cameraNow = QDateTime::currentDateTimeUtc().addSecs(m_clockOffset);
        // Up to 300 seconds either way, by the camera's clock. With an offset of 3600 a token
        // stamped with the real time is 3600 seconds off and fails, until the client goes by the
        // time the camera reports.
        call.timely = created.isValid() && qAbs(created.secsTo(cameraNow)) <= 300;
    }
    call.httpDigest = digestAuthorized(request, m_nonce, &call.digestAlgorithm);
    QByteArray ignored;
    // Right password, outdated nonce: the response fits the former nonce but not the current one.
    // The challenge then says stale=true.
    const bool stale = !call.httpDigest && digestAuthorized(request, m_oldNonce, &ignored);
    call.authorization = request.headers.value("authorization");
    calls.append(call);
    emit signalCall(p.operation);

    // Looked up after signalCall, so a directly connected slot can still set the fault for this
    // very request.
    const Fault fault = m_faults.value(p.operation, Fault::None);
    const bool open = p.operation == QLatin1String("GetSystemDateAndTime");
    // No credentials are accepted in this mode: the answer is the Basic challenge whatever the
    // client sends, even when Digest is switched on too.
    if (m_httpBasic) {
        ++challengesSent;
        FixtureHttpServer::Response r;
        r.status = 401;
        r.contentType = "text/html";
        r.body = "<html><body>401 Unauthorized</body></html>";
        r.headers << "WWW-Authenticate: Basic realm=\"fake-camera\"";
        return r;
    }
    // Applies to GetSystemDateAndTime as well; that operation is exempt from the token check
    // alone.
    if (m_httpDigest && !call.httpDigest) {
        ++challengesSent;
        FixtureHttpServer::Response r;
        r.status = 401;
        r.contentType = "text/html";
        r.body = "<html><body>401 Unauthorized</body></html>";
        // One header for each algorithm, in the order they were set, all with the same nonce, so
        // the client has a choice.
        for (const QByteArray &algorithm : m_digestAlgorithms)
            r.headers << "WWW-Authenticate: Digest realm=\"fake-camera\", qop=\"auth, auth-int\", algorithm="
                             + algorithm + ", nonce=\"" + m_nonce + "\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""
                             + (stale ? ", stale=true" : "");
        return r;
    }
    // The time has to be readable without a token, since a client needs it to stamp one that
    // counts as timely.
    if (!m_httpDigest && !open && !(call.digestValid && call.timely)) {
        FixtureHttpServer::Response r;
        r.status = 401;
        r.contentType = "application/soap+xml";
        r.body = soapFault("Sender not Authorized");
        return r;
    }
    // Runs before the fault is applied, so a SetPreset that is answered with a fault has still
    // stored its preset. OtherHost is passed in here because it changes URLs inside the answer.
    QByteArray good = answerFor(p.operation, request.body, fault == Fault::OtherHost);
    // An unknown operation gets 400 whatever fault is set for it.
    if (good.isEmpty()) {
        FixtureHttpServer::Response r;
        r.status = 400;
        r.contentType = "application/soap+xml";
        r.body = soapFault("Unknown operation");
        return r;
    }
    FixtureHttpServer::Response r = faulty(fault, p.operation, good);
    // Changes the declaration only; the bytes stay UTF-8. The Dtd fault has no encoding in its
    // first line and is left as it is.
    if (!m_declaredEncoding.isEmpty())
        r.body.replace("encoding=\"UTF-8\"", "encoding=\"" + m_declaredEncoding + '"');
    return r;
}

FixtureHttpServer::Response FakeOnvifCamera::faulty(Fault fault, const QString &operation,
                                                    const QByteArray &good) const
{
    FixtureHttpServer::Response r;
    r.contentType = "application/soap+xml; charset=utf-8";
    switch (fault) {
    case Fault::None:
    // The foreign host is already in the answer by now.
    case Fault::OtherHost:
        r.body = good;
        break;
    case Fault::SoapFault:
        r.status = 500;
        r.body = soapFault("Action failed: " + operation.toUtf8());
        break;
    case Fault::Unauthorized:
        r.status = 401;
        r.body = soapFault("Sender not authorized");
        break;
    // A bare 500 with no SOAP body, unlike SoapFault.
    case Fault::ServerError:
        r.status = 500;
        break;
    // The response element and the one inside it are opened and not closed, and the envelope has
    // no end either.
    case Fault::Malformed:
        r.body = QByteArray(kEnvelopeHead) + "<tds:" + operation.toUtf8() + "Response><unclosed>";
        break;
    case Fault::Huge:
    case Fault::HugeUnannounced:
        // 10485760 spaces between head and tail: the XML is well formed and just very large. The
        // two faults differ in whether the length is announced.
        r.body = QByteArray(kEnvelopeHead) + QByteArray(10 * 1024 * 1024, ' ') + kEnvelopeTail;
        r.announceLength = fault == Fault::Huge;
        break;
    case Fault::NeverEnds:
        // The envelope starts properly, so a client gets valid first bytes and then no end.
        r.body = kEnvelopeHead;
        r.neverEnds = true;
        break;
    case Fault::Dtd:
        // The good answer is cut at its envelope because an XML declaration may stand only at the
        // very start. The entities are declared but not used in the body; b would expand to 100
        // characters, ten times the ten of a.
        r.body = "<?xml version=\"1.0\"?><!DOCTYPE env:Envelope [<!ENTITY a \"aaaaaaaaaa\">"
                 "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                 + good.mid(good.indexOf("<env:Envelope"));
        break;
    }
    return r;
}

// Returns the whole envelope, or nothing for an operation it does not know, which handle turns
// into a 400. A missing profile or preset gives a SOAP fault instead, and handle treats that like
// any other answer.
QByteArray FakeOnvifCamera::answerFor(const QString &operation, const QByteArray &body, bool otherHost)
{
    const Parsed p = parse(body);
    const QString host = otherHost ? QString::fromLatin1(kOtherHost) : m_address.toString();
    // Builds the same URL as serviceUrl, but with the host chosen above, so under OtherHost all
    // four addresses of GetCapabilities point away from the camera.
    auto service = [this, &host](const char *name) {
        return QStringLiteral("http://%1:%2/onvif/%3").arg(host).arg(m_port).arg(QLatin1String(name)).toUtf8();
    };
    if (operation == QLatin1String("GetSystemDateAndTime")) {
        // Uses the same offset as the token check, so a client that follows this clock passes it.
        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(m_clockOffset);
        return wrap(QStringLiteral("<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime>"
                                   "<tt:DateTimeType>NTP</tt:DateTimeType><tt:UTCDateTime>"
                                   "<tt:Time><tt:Hour>%1</tt:Hour><tt:Minute>%2</tt:Minute><tt:Second>%3</tt:Second>"
                                   "</tt:Time><tt:Date><tt:Year>%4</tt:Year><tt:Month>%5</tt:Month><tt:Day>%6</tt:Day>"
                                   "</tt:Date></tt:UTCDateTime></tds:SystemDateAndTime>"
                                   "</tds:GetSystemDateAndTimeResponse>")
                        .arg(now.time().hour())
                        .arg(now.time().minute())
                        .arg(now.time().second())
                        .arg(now.date().year())
                        .arg(now.date().month())
                        .arg(now.date().day())
                        .toUtf8());
    }
    if (operation == QLatin1String("GetCapabilities")) {
        return wrap("<tds:GetCapabilitiesResponse><tds:Capabilities>"
                    "<tt:Device><tt:XAddr>"
                    + service("device_service") + "</tt:XAddr></tt:Device><tt:Imaging><tt:XAddr>"
                    + service("imaging_service") + "</tt:XAddr></tt:Imaging><tt:Media><tt:XAddr>"
                    + service("media_service") + "</tt:XAddr></tt:Media><tt:PTZ><tt:XAddr>"
                    + service("ptz_service") + "</tt:XAddr></tt:PTZ>"
                    + "</tds:Capabilities></tds:GetCapabilitiesResponse>");
    }
    if (operation == QLatin1String("GetProfiles")) {
        QByteArray profiles;
        for (const Profile &pr : m_profiles) {
            profiles += "<trt:Profiles token=\"" + xmlText(pr.token) + "\" fixed=\"true\"><tt:Name>"
                        + xmlText(pr.token) + "</tt:Name>"
                        + "<tt:VideoSourceConfiguration token=\"vsc\"><tt:SourceToken>source0</tt:SourceToken>"
                          "</tt:VideoSourceConfiguration><tt:VideoEncoderConfiguration token=\"enc\">"
                          "<tt:Encoding>H264</tt:Encoding><tt:Resolution><tt:Width>"
                        + QByteArray::number(pr.width) + "</tt:Width><tt:Height>" + QByteArray::number(pr.height)
                        + "</tt:Height></tt:Resolution><tt:RateControl><tt:FrameRateLimit>"
                        + QByteArray::number(pr.fps) + "</tt:FrameRateLimit><tt:BitrateLimit>4096</tt:BitrateLimit>"
                        + "</tt:RateControl></tt:VideoEncoderConfiguration>";
            // For a profile without audio the element is missing altogether, not empty.
            if (!pr.audioEncoding.isEmpty())
                profiles += "<tt:AudioEncoderConfiguration token=\"aud\"><tt:Encoding>" + xmlText(pr.audioEncoding)
                            + "</tt:Encoding><tt:SampleRate>" + QByteArray::number(pr.audioSampleRateKhz)
                            + "</tt:SampleRate></tt:AudioEncoderConfiguration>";
            profiles += "</trt:Profiles>";
        }
        return wrap("<trt:GetProfilesResponse>" + profiles + "</trt:GetProfilesResponse>");
    }
    if (operation == QLatin1String("GetStreamUri")) {
        const QString token = p.texts.value(QStringLiteral("ProfileToken"));
        for (const Profile &pr : m_profiles) {
            if (pr.token != token)
                continue;
            QString uri = pr.streamUri.isEmpty() ? QStringLiteral("rtsp://%1/%2").arg(m_address.toString(), token)
                                                 : pr.streamUri;
            // A URL set by the test changes only where it contains the camera's address.
            if (otherHost)
                uri.replace(m_address.toString(), host);
            return wrap("<trt:GetStreamUriResponse><trt:MediaUri><tt:Uri>" + xmlText(uri)
                        + "</tt:Uri><tt:InvalidAfterConnect>false</tt:InvalidAfterConnect>"
                          "<tt:InvalidAfterReboot>false</tt:InvalidAfterReboot><tt:Timeout>PT0S</tt:Timeout>"
                          "</trt:MediaUri></trt:GetStreamUriResponse>");
        }
        return soapFault("No such profile");
    }
    if (operation == QLatin1String("GetImagingSettings")) {
        QByteArray exposure = "<tt:Mode>" + xmlText(m_exposureMode) + "</tt:Mode>";
        // With the iris switched off the element is missing, as from a camera that does not report
        // one.
        if (m_irisReported)
            exposure += "<tt:Iris>" + QByteArray::number(m_iris) + "</tt:Iris>";
        return wrap("<timg:GetImagingSettingsResponse><timg:ImagingSettings><tt:Exposure>" + exposure
                    + "</tt:Exposure></timg:ImagingSettings></timg:GetImagingSettingsResponse>");
    }
    // A range element, none when min > max.
    auto range = [](const QByteArray &element, double min, double max) {
        // The way to leave a range out is to set it backwards: 1 to 0 gives no element, while 0 to
        // 0 still gives one.
        return min > max ? QByteArray()
                         : "<tt:" + element + "><tt:Min>" + QByteArray::number(min) + "</tt:Min><tt:Max>"
                               + QByteArray::number(max) + "</tt:Max></tt:" + element + ">";
    };
    if (operation == QLatin1String("GetOptions")) {
        // MinIris comes before Iris with a range of its own, so a client that does not match the
        // full name would read -22 to 0. Only the Iris range can be set.
        return wrap("<timg:GetOptionsResponse><timg:ImagingOptions>" + range("Brightness", 0, 100)
                    + "<tt:Exposure><tt:Mode>AUTO</tt:Mode><tt:Mode>MANUAL</tt:Mode>" + range("MinIris", -22, 0)
                    + range("Iris", m_irisMin, m_irisMax)
                    + "</tt:Exposure></timg:ImagingOptions></timg:GetOptionsResponse>");
    }
    if (operation == QLatin1String("GetMoveOptions")) {
        const QByteArray speed = range("Speed", m_focusMin, m_focusMax);
        // Without a focus speed range the Continuous element is dropped whole, and Absolute is all
        // that is offered.
        return wrap("<timg:GetMoveOptionsResponse><timg:MoveOptions><tt:Absolute>" + range("Position", 0, 1)
                    + "</tt:Absolute>"
                    + (speed.isEmpty() ? QByteArray() : "<tt:Continuous>" + speed + "</tt:Continuous>")
                    + "</timg:MoveOptions></timg:GetMoveOptionsResponse>");
    }
    if (operation == QLatin1String("GetPresets")) {
        QByteArray list;
        for (const Preset &pr : qAsConst(presets))
            list += "<tptz:Preset token=\"" + xmlText(pr.token) + "\"><tt:Name>" + xmlText(pr.name)
                    + "</tt:Name></tptz:Preset>";
        return wrap("<tptz:GetPresetsResponse>" + list + "</tptz:GetPresetsResponse>");
    }
    if (operation == QLatin1String("SetPreset")) {
        const QString token = p.texts.value(QStringLiteral("PresetToken"));
        const QString name = p.texts.value(QStringLiteral("PresetName"));
        // Doubles as the sign that the token was found; it stays empty when none was sent or none
        // matched.
        QString stored;
        for (Preset &pr : presets) {
            if (!token.isEmpty() && pr.token == token) {
                // A known token without a name keeps the old name, and the preset is simply stored
                // again.
                if (!name.isEmpty())
                    pr.name = name;
                stored = pr.token;
            }
        }
        if (stored.isEmpty()) {
            // An unknown token is refused, not created.
            if (!token.isEmpty())
                return soapFault("The requested token does not exist");
            // No token means a new preset, even if the name is already in use. With the counter at
            // 3 the token is PTZPresetToken_3 and the next one ends in 4.
            stored = QStringLiteral("PTZPresetToken_%1").arg(m_nextPreset++);
            presets.append(Preset{stored, name});
        }
        return wrap("<tptz:SetPresetResponse><tptz:PresetToken>" + xmlText(stored)
                    + "</tptz:PresetToken></tptz:SetPresetResponse>");
    }
    // Checks that the preset exists and changes nothing.
    if (operation == QLatin1String("GotoPreset")) {
        const QString token = p.texts.value(QStringLiteral("PresetToken"));
        for (const Preset &pr : qAsConst(presets)) {
            if (pr.token == token)
                return wrap("<tptz:GotoPresetResponse/>");
        }
        return soapFault("The requested token does not exist");
    }
    if (operation == QLatin1String("SetImagingSettings")) {
        const QString mode = p.texts.value(QStringLiteral("Mode"));
        // A part the request leaves out keeps its value, so Mode and Iris can be set separately.
        if (!mode.isEmpty())
            m_exposureMode = mode;
        bool ok = false;
        const double iris = p.texts.value(QStringLiteral("Iris")).toDouble(&ok);
        // Also false when there is no Iris element, as a missing text does not convert. The value
        // is stored without a look at the range GetOptions reports.
        if (ok)
            m_iris = iris;
        return wrap("<timg:SetImagingSettingsResponse/>");
    }
    // Operations that are acknowledged with an empty response and change no state; a test finds
    // their details in the body kept in calls.
    static const char *const kPlain[] = {"ContinuousMove", "Stop", "GotoHomePosition", "Move"};
    for (const char *op : kPlain) {
        if (operation == QLatin1String(op)) {
            // Move is the imaging service's operation; the others in the list belong to PTZ.
            const QByteArray prefix = operation == QLatin1String("Move") || operation.contains(QLatin1String("Imaging"))
                                          ? "timg:"
                                          : "tptz:";
            return wrap("<" + prefix + op + "Response></" + prefix + op + "Response>");
        }
    }
    return QByteArray();
}

// --- Discovery ------------------------------------------------------------

bool FakeOnvifCamera::startDiscovery(const QList<Announcement> &announcements, const QNetworkInterface &iface,
                                     QString *error)
{
    m_announcements = announcements;
    // A second start, of either kind, replaces the socket of the first.
    delete m_discovery;
    m_discovery = new QUdpSocket(this);
    const QHostAddress group(QStringLiteral("239.255.255.250"));
    // The share flags let several sockets on one machine bind this port, such as further cameras
    // of the same test.
    if (!m_discovery->bind(QHostAddress(QHostAddress::AnyIPv4), 3702,
                           QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        if (error)
            *error = QStringLiteral("discovery bind: ") + m_discovery->errorString();
        return false;
    }
    // Without a valid interface the system picks the one to join on.
    const bool joined = iface.isValid() ? m_discovery->joinMulticastGroup(group, iface)
                                        : m_discovery->joinMulticastGroup(group);
    if (!joined) {
        if (error)
            *error = QStringLiteral("discovery join: ") + m_discovery->errorString();
        return false;
    }
    // Connected last, so a start that failed answers no probes.
    connect(m_discovery, &QUdpSocket::readyRead, this, &FakeOnvifCamera::readProbes);
    return true;
}

bool FakeOnvifCamera::startDirectedDiscovery(const QList<Announcement> &announcements, QString *error)
{
    m_announcements = announcements;
    delete m_discovery;
    m_discovery = new QUdpSocket(this);
    // Bound to the camera's own address and joined to no group, so it hears probes sent straight
    // to it and no multicast ones.
    if (!m_discovery->bind(m_address, 3702)) {
        if (error)
            *error = QStringLiteral("discovery bind: ") + m_discovery->errorString();
        return false;
    }
    connect(m_discovery, &QUdpSocket::readyRead, this, &FakeOnvifCamera::readProbes);
    return true;
}

void FakeOnvifCamera::readProbes()
{
    while (m_discovery->hasPendingDatagrams()) {
        const QNetworkDatagram probe = m_discovery->receiveDatagram();
        const Parsed p = parse(probe.data());
        // The discovery port carries other messages as well; they are neither counted nor
        // answered.
        if (p.operation != QLatin1String("Probe"))
            continue;
        ++probesSeen;
        emit signalProbe();
        // A client matches a reply to its probe by this id. The test can set another one to send a
        // reply that belongs to no probe.
        const QString relatesTo = m_relatesTo.isEmpty() ? p.texts.value(QStringLiteral("MessageID")) : m_relatesTo;
        // Two announcements give two datagrams for one probe, as if two devices had answered, and
        // an empty list stays silent.
        for (const Announcement &a : m_announcements) {
            // An announcement without addresses points to this camera's own service.
            const QString xaddrs = a.xaddrs.isEmpty() ? serviceUrl() : a.xaddrs;
            const QByteArray reply =
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
                " xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\""
                " xmlns:wsdd=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\""
                " xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\"><SOAP-ENV:Header>"
                "<wsa:MessageID>urn:uuid:reply</wsa:MessageID><wsa:RelatesTo>"
                + xmlText(relatesTo)
                + "</wsa:RelatesTo><wsa:To>http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</wsa:To>"
                  "<wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches</wsa:Action>"
                  "</SOAP-ENV:Header><SOAP-ENV:Body><wsdd:ProbeMatches><wsdd:ProbeMatch>"
                  "<wsa:EndpointReference><wsa:Address>"
                + xmlText(a.endpoint)
                + "</wsa:Address></wsa:EndpointReference><wsdd:Types>dn:NetworkVideoTransmitter</wsdd:Types>"
                  "<wsdd:Scopes>onvif://www.onvif.org/name/Fake</wsdd:Scopes><wsdd:XAddrs>"
                + xmlText(xaddrs)
                + "</wsdd:XAddrs><wsdd:MetadataVersion>1</wsdd:MetadataVersion></wsdd:ProbeMatch>"
                  "</wsdd:ProbeMatches></SOAP-ENV:Body></SOAP-ENV:Envelope>";
            // Goes straight back to the address and port the probe came from, not to the group.
            m_discovery->writeDatagram(reply, probe.senderAddress(), quint16(probe.senderPort()));
        }
    }
}
