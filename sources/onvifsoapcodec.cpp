/*
 * Builds the XML text of requests to a camera and turns the XML of its replies into plain values,
 * with no networking of its own. The request functions nest elements as byte strings made of
 * escaped texts and formatted numbers; envelope puts one such body into a message and adds the
 * signed header. On the way back, parse makes a tree of Nodes, body and response pick out the
 * wanted part or give the reason why there is none, and the readers copy values out of it. That
 * tree lives in the reader's local root, so no pointer into it may leave the reader. Nothing is
 * remembered between calls.
 */
#include "sources/onvifsoapcodec.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include <QCryptographicHash>
#include <QXmlStreamReader>

#include "sources/xmlreplytext.h"

namespace OnvifSoapCodec {

namespace {

// These names are written into requests, as prefix declarations and as the first part of the
// action. Replies are never compared with them, since parse keeps only local names.
const char kEnvelopeNs[] = "http://www.w3.org/2003/05/soap-envelope";
const char kDeviceNs[] = "http://www.onvif.org/ver10/device/wsdl";
const char kMediaNs[] = "http://www.onvif.org/ver10/media/wsdl";
const char kSchemaNs[] = "http://www.onvif.org/ver10/schema";
const char kPtzNs[] = "http://www.onvif.org/ver20/ptz/wsdl";
const char kImagingNs[] = "http://www.onvif.org/ver20/imaging/wsdl";
const char kSecurityNs[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const char kUtilityNs[] = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
// Tells the camera that the password element holds a digest rather than the password itself.
const char kDigestType[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest";
const char kBase64Type[] =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";

// Replies are capped before they get here; these bound what a hostile one
// can make the reader build.
constexpr int kMaxDepth = 48;
// Counted over the whole document, so a flat list of very many siblings is stopped as well as deep
// nesting.
constexpr int kMaxElements = 20000;
// In characters, for the joined text of one element; a longer one fails the whole document instead
// of being cut.
constexpr int kMaxText = 4096;

// One element of a parsed reply. The root belongs to the caller and owns everything below it, so
// the pointers returned by child and find are good only as long as the root lives.
struct Node
{
    // The local name: an element written with the prefix tds or with none ends up the same here.
    QString name;
    // The element's own characters only; those of its children stay with the children.
    QString text;
    QXmlStreamAttributes attributes;
    std::vector<std::unique_ptr<Node>> children;

    // Looks at direct children only and returns the first match in document order, or null.
    // Readers that walk a known path use this, so that an element of the same name elsewhere in
    // the reply is not taken by mistake.
    const Node *child(const char *local) const
    {
        for (const auto &c : children) {
            if (c->name == QLatin1String(local))
                return c.get();
        }
        return nullptr;
    }
    // Depth first, this node included.
    const Node *find(const char *local) const
    {
        if (name == QLatin1String(local))
            return this;
        // The recursion is bounded because parse refuses documents nested deeper than kMaxDepth.
        for (const auto &c : children) {
            if (const Node *found = c->find(local))
                return found;
        }
        return nullptr;
    }
    // A missing child and an empty one both give an empty string; a caller that must tell them
    // apart has to ask child first, as readIris does.
    QString childText(const char *local) const
    {
        const Node *c = child(local);
        return c ? c->text.trimmed() : QString();
    }
};

// Returns false so that a reader can report and leave in one statement. The error pointer may be
// null, as isNotAuthorizedFault passes it.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Fills root from the document without recursion: stack holds the elements now open, its last
// entry being the one that receives text and children. On failure root may be partly filled and
// must not be used.
bool parse(const QByteArray &xml, Node *root, QString *error)
{
    // The bytes are turned into text first, so the reader works on characters and does not choose
    // an encoding itself.
    QXmlStreamReader reader(XmlReplyText::decode(xml));
    std::vector<Node *> stack;
    // An empty stack alone cannot tell "before the root" from "after it", hence a flag of its own.
    bool rootSeen = false;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(error, QStringLiteral("document type declarations are refused"));
        // Predefined entities such as the one for an ampersand do not end up here; the reader
        // resolves them and delivers them as characters.
        case QXmlStreamReader::EntityReference:
            return fail(error, QStringLiteral("entity references are refused"));
        case QXmlStreamReader::StartElement: {
            // Checked before the element is stored: with 48 elements open the next one inside is
            // refused, and so is element 20001 of the document.
            if (int(stack.size()) >= kMaxDepth || ++elements > kMaxElements)
                return fail(error, QStringLiteral("document too deep or too large"));
            Node *node = nullptr;
            if (stack.empty()) {
                if (rootSeen)
                    return fail(error, QStringLiteral("more than one root"));
                rootSeen = true;
                node = root;
            } else {
                stack.back()->children.push_back(std::make_unique<Node>());
                node = stack.back()->children.back().get();
            }
            node->name = reader.name().toString();
            node->attributes = reader.attributes();
            stack.push_back(node);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty())
                stack.pop_back();
            break;
        // Text may come in pieces, for example 12 and 34 around a comment, and is joined to 1234;
        // the limit therefore applies to the sum. Pieces of pure white space, mostly indentation,
        // are skipped.
        case QXmlStreamReader::Characters:
            if (!stack.empty() && !reader.isWhitespace()) {
                QString &text = stack.back()->text;
                if (text.size() + reader.text().size() > kMaxText)
                    return fail(error, QStringLiteral("text too long"));
                text += reader.text();
            }
            break;
        default:
            break;
        }
    }
    // The loop also ends when the reader meets an error, so only this check tells a complete
    // document from a broken one.
    if (reader.hasError())
        return fail(error, QStringLiteral("malformed XML: %1").arg(reader.errorString()));
    if (!rootSeen)
        return fail(error, QStringLiteral("empty document"));
    return true;
}

// The body's content of a well-formed envelope that is no fault.
const Node *body(const QByteArray &xml, Node *root, QString *error)
{
    if (!parse(xml, root, error))
        return nullptr;
    if (root->name != QLatin1String("Envelope")) {
        fail(error, QStringLiteral("no SOAP envelope"));
        return nullptr;
    }
    const Node *b = root->child("Body");
    if (!b) {
        fail(error, QStringLiteral("no SOAP body"));
        return nullptr;
    }
    // A fault counts as failure even though the envelope is well formed. The reason is looked for
    // in the SOAP 1.2 place, then in SOAP 1.1's faultstring, then in the codes. A fault with only
    // the subcode ter:NotAuthorized thus reads "SOAP fault: ter:NotAuthorized".
    if (const Node *fault = b->child("Fault")) {
        QString reason;
        if (const Node *r = fault->child("Reason"))
            reason = r->childText("Text");
        if (reason.isEmpty())
            reason = fault->childText("faultstring");
        if (reason.isEmpty()) {
            if (const Node *code = fault->child("Code")) {
                const Node *sub = code->child("Subcode");
                reason = sub ? sub->childText("Value") : code->childText("Value");
            }
        }
        // The text comes from the camera, so its length is bounded before it goes into messages
        // and logs.
        fail(error, QStringLiteral("SOAP fault: %1").arg(reason.left(200)));
        return nullptr;
    }
    return b;
}

// Finds the element that answers one operation. A good reply to some other operation fails here,
// with the expected name in the reason. The result points into root.
const Node *response(const QByteArray &xml, Node *root, const char *name, QString *error)
{
    const Node *b = body(xml, root, error);
    if (!b)
        return nullptr;
    const Node *r = b->child(name);
    if (!r)
        fail(error, QStringLiteral("no %1 in the reply").arg(QLatin1String(name)));
    return r;
}

// Gives 0 for text that is missing, no number or out of range: "70000" with the limits 0 and 65535
// becomes 0. Callers must be able to take 0 as "unknown" or as invalid.
int number(const QString &text, int low, int high)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v >= low && v <= high ? v : 0;
}

// Replaces angle brackets, ampersands and double quotes, so that a token or user name with such
// characters cannot change the structure of the request.
QByteArray esc(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray num(double v)
{
    return QByteArray::number(v, 'f', 3);
}

// The content goes in as it is, which is what allows nesting; plain text must pass through esc
// before. The prefix in the name must be one that envelope declares.
QByteArray element(const char *qualified, const QByteArray &content)
{
    return QByteArray("<") + qualified + '>' + content + "</" + qualified + '>';
}

// The prefix is a parameter because the token element belongs to the namespace of the service
// asked: trt for media, tptz for PTZ.
QByteArray profileTokenElement(const char *prefix, const QString &token)
{
    return element((QByteArray(prefix) + ":ProfileToken").constData(), esc(token));
}

} // namespace

// Hashes the raw nonce bytes, not their Base64 form, and the creation time exactly as it is sent.
// The camera repeats the sum from the header, so a difference of one character makes it refuse the
// message.
QByteArray passwordDigest(const QByteArray &nonce, const QString &created, const QString &password)
{
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    sha1.addData(nonce);
    sha1.addData(created.toUtf8());
    sha1.addData(password.toUtf8());
    return sha1.result().toBase64();
}

// Converts to UTC before writing the Z: 14:30:05 at two hours ahead of UTC is written as
// 12:30:05Z. Fractions of a second are dropped.
QString createdText(const QDateTime &utc)
{
    return utc.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

QByteArray envelope(const QByteArray &bodyContent, const Credentials *credentials)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The service prefixes are declared once here, so the body functions can use them without
    // declaring anything.
    out += QByteArray("<s:Envelope xmlns:s=\"") + kEnvelopeNs + "\" xmlns:tds=\"" + kDeviceNs + "\" xmlns:trt=\""
           + kMediaNs + "\" xmlns:tt=\"" + kSchemaNs + "\" xmlns:tptz=\"" + kPtzNs + "\" xmlns:timg=\"" + kImagingNs
           + "\">";
    if (credentials && !credentials->user.isEmpty()) {
        // Made once and used twice, in the digest and in the Created element; both must carry the
        // same text.
        const QString created = createdText(credentials->created);
        out += QByteArray("<s:Header><wsse:Security s:mustUnderstand=\"1\" xmlns:wsse=\"") + kSecurityNs
               + "\" xmlns:wsu=\"" + kUtilityNs + "\"><wsse:UsernameToken>";
        out += element("wsse:Username", esc(credentials->user));
        out += QByteArray("<wsse:Password Type=\"") + kDigestType + "\">"
               + passwordDigest(credentials->nonce, created, credentials->password) + "</wsse:Password>";
        // The digest cannot be checked without the nonce, so it travels along, in Base64 because
        // it is raw bytes.
        out += QByteArray("<wsse:Nonce EncodingType=\"") + kBase64Type + "\">" + credentials->nonce.toBase64()
               + "</wsse:Nonce>";
        out += element("wsu:Created", created.toLatin1());
        out += "</wsse:UsernameToken></wsse:Security></s:Header>";
    }
    out += element("s:Body", bodyContent);
    out += "</s:Envelope>";
    return out;
}

// Joins the namespace of the operation's service and its name with a slash. The comparison is
// exact, and a name not in the table gives an empty array, so a new operation needs an entry here.
// Stop stands for the PTZ service's operation.
QByteArray action(const char *operation)
{
    static const struct
    {
        const char *operation;
        const char *ns;
    } kActions[] = {
        {"GetSystemDateAndTime", kDeviceNs}, {"GetCapabilities", kDeviceNs}, {"GetProfiles", kMediaNs},
        {"GetStreamUri", kMediaNs},          {"ContinuousMove", kPtzNs},     {"Stop", kPtzNs},
        {"GotoHomePosition", kPtzNs},        {"SetPreset", kPtzNs},          {"GotoPreset", kPtzNs},
        {"GetPresets", kPtzNs},
        {"Move", kImagingNs},                {"GetImagingSettings", kImagingNs}, {"SetImagingSettings", kImagingNs},
        {"GetOptions", kImagingNs},          {"GetMoveOptions", kImagingNs},
    };
    for (const auto &a : kActions) {
        if (qstrcmp(a.operation, operation) == 0)
            return QByteArray(a.ns) + '/' + operation;
    }
    return QByteArray();
}

QByteArray getSystemDateAndTime()
{
    return "<tds:GetSystemDateAndTime/>";
}

QByteArray getCapabilities(const QString &category)
{
    return element("tds:GetCapabilities", element("tds:Category", esc(category)));
}

QByteArray getProfiles()
{
    return "<trt:GetProfiles/>";
}

// Asks for RTP unicast controlled over RTSP. The setup goes before the token because the schema
// fixes the order of the elements.
QByteArray getStreamUri(const QString &profileToken)
{
    return element("trt:GetStreamUri",
                   element("trt:StreamSetup", element("tt:Stream", "RTP-Unicast")
                                                  + element("tt:Transport", element("tt:Protocol", "RTSP")))
                       + profileTokenElement("trt", profileToken));
}

QByteArray continuousMove(const QString &profileToken, double pan, double tilt, double zoom, bool movePanTilt,
                          bool moveZoom)
{
    // An axis that is not to move is left out rather than sent as zero, which would be a speed for
    // that axis too. A pan of -0.5 without tilt or zoom gives x -0.500 and y 0.000 and no Zoom
    // element.
    QByteArray velocity;
    if (movePanTilt)
        velocity += "<tt:PanTilt x=\"" + num(pan) + "\" y=\"" + num(tilt) + "\"/>";
    if (moveZoom)
        velocity += "<tt:Zoom x=\"" + num(zoom) + "\"/>";
    return element("tptz:ContinuousMove", profileTokenElement("tptz", profileToken)
                                              + element("tptz:Velocity", velocity));
}

// Both flags are written out, so that stopping the zoom alone states explicitly that pan and tilt
// go on.
QByteArray stop(const QString &profileToken, bool panTilt, bool zoom)
{
    return element("tptz:Stop", profileTokenElement("tptz", profileToken)
                                    + element("tptz:PanTilt", panTilt ? "true" : "false")
                                    + element("tptz:Zoom", zoom ? "true" : "false"));
}

QByteArray gotoHomePosition(const QString &profileToken, double speed)
{
    // One speed serves pan, tilt and zoom alike.
    return element("tptz:GotoHomePosition",
                   profileTokenElement("tptz", profileToken)
                       + element("tptz:Speed", "<tt:PanTilt x=\"" + num(speed) + "\" y=\"" + num(speed)
                                                   + "\"/><tt:Zoom x=\"" + num(speed) + "\"/>"));
}

QByteArray getPresets(const QString &profileToken)
{
    return element("tptz:GetPresets", profileTokenElement("tptz", profileToken));
}

QByteArray setPreset(const QString &profileToken, const QString &presetName, const QString &presetToken)
{
    QByteArray content = profileTokenElement("tptz", profileToken) + element("tptz:PresetName", esc(presetName));
    // An empty token means a new preset, so the element has to be absent; sent empty, it would
    // still name a preset.
    if (!presetToken.isEmpty())
        content += element("tptz:PresetToken", esc(presetToken));
    return element("tptz:SetPreset", content);
}

QByteArray gotoPreset(const QString &profileToken, const QString &presetToken, double speed)
{
    return element("tptz:GotoPreset",
                   profileTokenElement("tptz", profileToken) + element("tptz:PresetToken", esc(presetToken))
                       + element("tptz:Speed", "<tt:PanTilt x=\"" + num(speed) + "\" y=\"" + num(speed)
                                                   + "\"/><tt:Zoom x=\"" + num(speed) + "\"/>"));
}

// Imaging operations address the video source, not the media profile, so the token here is
// Profile::videoSourceToken. The sign of the speed is kept and gives the direction.
QByteArray imagingMoveFocus(const QString &videoSourceToken, double speed)
{
    return element("timg:Move",
                   element("timg:VideoSourceToken", esc(videoSourceToken))
                       + element("timg:Focus", element("tt:Continuous", element("tt:Speed", num(speed)))));
}

QByteArray getImagingSettings(const QString &videoSourceToken)
{
    return element("timg:GetImagingSettings", element("timg:VideoSourceToken", esc(videoSourceToken)));
}

QByteArray getOptions(const QString &videoSourceToken)
{
    return element("timg:GetOptions", element("timg:VideoSourceToken", esc(videoSourceToken)));
}

QByteArray getMoveOptions(const QString &videoSourceToken)
{
    return element("timg:GetMoveOptions", element("timg:VideoSourceToken", esc(videoSourceToken)));
}

QByteArray setIris(const QString &videoSourceToken, double iris, const QString &exposureMode)
{
    // Mode comes before Iris, as the schema orders them.
    const QByteArray mode = exposureMode.isEmpty() ? QByteArray() : element("tt:Mode", esc(exposureMode));
    return element("timg:SetImagingSettings",
                   element("timg:VideoSourceToken", esc(videoSourceToken))
                       + element("timg:ImagingSettings", element("tt:Exposure", mode + element("tt:Iris", num(iris)))));
}

// For operations whose answer carries nothing of interest: any body without a fault will do, and
// the name of the response is not checked.
bool readReply(const QByteArray &xml, QString *error)
{
    Node root;
    return body(xml, &root, error) != nullptr;
}

// Parses by itself instead of calling body, because body gives up the tree at a fault, and the
// fault is what is examined here. A malformed reply or one without a fault is false.
bool isNotAuthorizedFault(const QByteArray &xml)
{
    Node root;
    if (!parse(xml, &root, nullptr) || root.name != QLatin1String("Envelope"))
        return false;
    const Node *b = root.child("Body");
    const Node *fault = b ? b->child("Fault") : nullptr;
    if (!fault)
        return false;
    // The subcodes nest; each value is a qualified name.
    for (const Node *code = fault->child("Code"); code; code = code->child("Subcode")) {
        const QString value = code->childText("Value");
        // Drops the prefix: "ter:NotAuthorized" is cut after the colon. Without a colon
        // lastIndexOf gives -1, so the cut starts at 0 and keeps the whole value.
        const QString local = value.mid(value.lastIndexOf(QLatin1Char(':')) + 1);
        if (local == QLatin1String("NotAuthorized") || local == QLatin1String("FailedAuthentication"))
            return true;
    }
    // SOAP 1.1 has a single faultcode instead of nested codes.
    const QString faultCode = fault->childText("faultcode");
    if (faultCode.endsWith(QLatin1String(":FailedAuthentication")))
        return true;
    QString reason;
    if (const Node *r = fault->child("Reason"))
        reason = r->childText("Text");
    if (reason.isEmpty())
        reason = fault->childText("faultstring");
    // The last resort, for cameras that say it only in words.
    return reason.contains(QLatin1String("not authorized"), Qt::CaseInsensitive);
}

// True means that the reply was understood, not that it held a time: without a usable UTC time,
// utc is left invalid, and the caller has to check it.
bool readSystemDateAndTime(const QByteArray &xml, QDateTime *utc, QString *error)
{
    Node root;
    const Node *r = response(xml, &root, "GetSystemDateAndTimeResponse", error);
    if (!r)
        return false;
    *utc = QDateTime();
    const Node *when = r->find("UTCDateTime");
    const Node *date = when ? when->child("Date") : nullptr;
    const Node *time = when ? when->child("Time") : nullptr;
    if (date && time) {
        // A part out of range becomes 0, which makes the date invalid: month 13 turns into month
        // 0. A date such as 31 February passes the limits and is rejected by isValid.
        const QDate d(number(date->childText("Year"), 1970, 9999), number(date->childText("Month"), 1, 12),
                      number(date->childText("Day"), 1, 31));
        // A leap second arrives as 60, which QTime does not accept; the remainder turns it into 0.
        const QTime t(number(time->childText("Hour"), 0, 23), number(time->childText("Minute"), 0, 59),
                      number(time->childText("Second"), 0, 60) % 60);
        if (d.isValid() && t.isValid())
            *utc = QDateTime(d, t, Qt::UTC);
    }
    return true;
}

bool readCapabilities(const QByteArray &xml, Capabilities *capabilities, QString *error)
{
    Node root;
    const Node *r = response(xml, &root, "GetCapabilitiesResponse", error);
    if (!r)
        return false;
    const Node *caps = r->child("Capabilities");
    if (!caps)
        return fail(error, QStringLiteral("no capabilities in the reply"));
    *capabilities = Capabilities();
    // A service the camera does not list gives an empty address, not a failure; the caller decides
    // whether it can do without.
    auto xaddr = [caps](const char *service) {
        const Node *s = caps->child(service);
        return s ? s->childText("XAddr") : QString();
    };
    capabilities->device = xaddr("Device");
    capabilities->media = xaddr("Media");
    capabilities->ptz = xaddr("PTZ");
    capabilities->imaging = xaddr("Imaging");
    return true;
}

bool readProfiles(const QByteArray &xml, QList<Profile> *profiles, QString *error)
{
    Node root;
    const Node *r = response(xml, &root, "GetProfilesResponse", error);
    if (!r)
        return false;
    profiles->clear();
    for (const auto &child : r->children) {
        // Elements other than profiles are passed over; the order of the profiles stays as the
        // camera sent it.
        if (child->name != QLatin1String("Profiles"))
            continue;
        Profile p;
        p.token = child->attributes.value(QLatin1String("token")).toString();
        if (const Node *source = child->child("VideoSourceConfiguration"))
            p.videoSourceToken = source->childText("SourceToken");
        if (const Node *encoder = child->child("VideoEncoderConfiguration")) {
            if (const Node *resolution = encoder->child("Resolution")) {
                p.width = number(resolution->childText("Width"), 0, 65535);
                p.height = number(resolution->childText("Height"), 0, 65535);
            }
            if (const Node *rate = encoder->child("RateControl")) {
                bool ok = false;
                const double fps = rate->childText("FrameRateLimit").toDouble(&ok);
                // Zero stands for an unknown rate. Not-a-number fails the comparisons and ends up
                // as 0 as well.
                p.fps = ok && fps > 0 && fps <= 1000 ? fps : 0;
            }
        }
        if (const Node *audio = child->child("AudioEncoderConfiguration")) {
            p.audioEncoding = audio->childText("Encoding").left(16);
            p.audioSampleRateKhz = number(audio->childText("SampleRate"), 0, 1000);
        }
        profiles->append(p);
    }
    if (profiles->isEmpty())
        return fail(error, QStringLiteral("no profile in the reply"));
    return true;
}

bool readStreamUri(const QByteArray &xml, QString *uri, QString *error)
{
    Node root;
    const Node *r = response(xml, &root, "GetStreamUriResponse", error);
    if (!r)
        return false;
    const Node *media = r->child("MediaUri");
    *uri = media ? media->childText("Uri") : QString();
    if (uri->isEmpty())
        return fail(error, QStringLiteral("no stream address in the reply"));
    return true;
}

// Succeeds without an iris value too, and mode is filled either way. The value 0 is a valid iris,
// so only present tells whether one was reported.
bool readIris(const QByteArray &xml, double *iris, bool *present, QString *mode, QString *error)
{
    Node root;
    const Node *r = response(xml, &root, "GetImagingSettingsResponse", error);
    if (!r)
        return false;
    *present = false;
    *iris = 0;
    mode->clear();
    const Node *settings = r->child("ImagingSettings");
    const Node *exposure = settings ? settings->child("Exposure") : nullptr;
    if (exposure)
        *mode = exposure->childText("Mode").left(16);
    if (exposure && exposure->child("Iris")) {
        bool ok = false;
        const double v = exposure->childText("Iris").toDouble(&ok);
        if (ok && v > -1000 && v < 1000) {
            *iris = v;
            *present = true;
        }
    }
    return true;
}

namespace {

// A missing node, a missing limit or a reversed pair leaves the range absent. Equal limits are
// accepted; clamp then returns that one value. Its result relies on min not being above max, which
// is ensured here.
Range rangeOf(const Node *node)
{
    Range r;
    if (!node)
        return r;
    bool minOk = false;
    bool maxOk = false;
    const double low = node->childText("Min").toDouble(&minOk);
    const double high = node->childText("Max").toDouble(&maxOk);
    // Infinities are out of bounds and nan fails every comparison.
    if (minOk && maxOk && low <= high && low > -1e6 && high < 1e6) {
        r.present = true;
        r.min = low;
        r.max = high;
    }
    return r;
}

} // namespace

namespace {

// The range at path below the named response.
bool readRange(const QByteArray &xml, const char *responseName, std::initializer_list<const char *> path,
               Range *range, QString *error)
{
    Node root;
    const Node *node = response(xml, &root, responseName, error);
    if (!node)
        return false;
    // Once a step is missing, node stays null through the rest of the path and rangeOf reports no
    // range; that still counts as a successful read.
    for (const char *step : path)
        node = node ? node->child(step) : nullptr;
    *range = rangeOf(node);
    return true;
}

} // namespace

bool readIrisRange(const QByteArray &xml, Range *iris, QString *error)
{
    return readRange(xml, "GetOptionsResponse", {"ImagingOptions", "Exposure", "Iris"}, iris, error);
}

bool readFocusSpeedRange(const QByteArray &xml, Range *speed, QString *error)
{
    return readRange(xml, "GetMoveOptionsResponse", {"MoveOptions", "Continuous", "Speed"}, speed, error);
}

// An empty list is a success here, unlike in readProfiles, since a camera may have no presets yet.
bool readPresets(const QByteArray &xml, QList<Preset> *presets, QString *error)
{
    Node root;
    const Node *r = response(xml, &root, "GetPresetsResponse", error);
    if (!r)
        return false;
    presets->clear();
    for (const auto &child : r->children) {
        if (child->name != QLatin1String("Preset"))
            continue;
        Preset p;
        p.token = child->attributes.value(QLatin1String("token")).toString().left(64);
        p.name = child->childText("Name").left(64);
        // Without a token a preset could not be named in a later gotoPreset, so it is left out.
        if (!p.token.isEmpty())
            presets->append(p);
    }
    return true;
}

// Ignores case and accepts longer names that begin with MP4A: "mp4a-latm" gives 13. Anything else,
// such as G711 or an empty encoding, gives 0.
int audioTypeOf(const QString &encoding)
{
    const QString e = encoding.toUpper();
    if (e == QLatin1String("AAC") || e.startsWith(QLatin1String("MP4A")))
        return 13;
    if (e == QLatin1String("G726"))
        return 14;
    return 0;
}

} // namespace OnvifSoapCodec
