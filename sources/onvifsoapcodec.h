#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The SOAP 1.2 messages the camera client exchanges with a camera's device,
// media, PTZ and imaging services: request envelopes (with a WS-Security
// UsernameToken whose password travels only as its digest) and readers of
// the replies. Replies are read with QXmlStreamReader; a document with a DTD
// is refused, so no entity of the sender's is ever expanded. Elements are
// matched by their local names, whatever prefixes the camera uses.
namespace OnvifSoapCodec {

struct Credentials
{
    QString user;
    QString password;
    QByteArray nonce;  // raw bytes; 16 random ones per message
    QDateTime created; // UTC, in the camera's clock when known
};

// Base64(SHA-1(nonce + created + password)), created written as in the
// token ("yyyy-MM-ddThh:mm:ssZ").
QByteArray passwordDigest(const QByteArray &nonce, const QString &created, const QString &password);
QString createdText(const QDateTime &utc);

// A whole envelope around one body element; with credentials, the header
// carries the UsernameToken (empty user: no header).
QByteArray envelope(const QByteArray &body, const Credentials *credentials);

// The SOAP action of each operation (also the body's element name).
QByteArray action(const char *operation);

// Bodies. Texts are escaped.
QByteArray getSystemDateAndTime();
QByteArray getCapabilities(const QString &category); // "Media", "PTZ", "Imaging", "All"
QByteArray getProfiles();
QByteArray getStreamUri(const QString &profileToken);
// Velocities and speeds in the generic spaces, -1..1.
QByteArray continuousMove(const QString &profileToken, double pan, double tilt, double zoom, bool movePanTilt,
                          bool moveZoom);
QByteArray stop(const QString &profileToken, bool panTilt, bool zoom);
QByteArray gotoHomePosition(const QString &profileToken, double speed);
QByteArray getPresets(const QString &profileToken);
// Stores the position under presetName; with a presetToken, over that
// preset, else as a new one (the camera chooses its token).
QByteArray setPreset(const QString &profileToken, const QString &presetName, const QString &presetToken);
QByteArray gotoPreset(const QString &profileToken, const QString &presetToken, double speed);
QByteArray imagingMoveFocus(const QString &videoSourceToken, double speed);
QByteArray getImagingSettings(const QString &videoSourceToken);
// The ranges of the imaging settings and of the focus moves.
QByteArray getOptions(const QString &videoSourceToken);
QByteArray getMoveOptions(const QString &videoSourceToken);
// The iris in the exposure mode given (as the camera reported it; none
// when empty), so that setting it never switches the exposure mode.
QByteArray setIris(const QString &videoSourceToken, double iris, const QString &exposureMode);

// Readers. Each is false with a reason for malformed XML, a DTD, a document
// that is no SOAP envelope with a body, a SOAP fault (its reason in the
// text), or a reply that lacks what the reader needs.
bool readReply(const QByteArray &xml, QString *error);
// Whether xml is a SOAP fault that refuses the sender (ONVIF's
// ter:NotAuthorized, WS-Security's FailedAuthentication, or a reason saying
// so), as a camera answers a token it does not accept.
bool isNotAuthorizedFault(const QByteArray &xml);
bool readSystemDateAndTime(const QByteArray &xml, QDateTime *utc, QString *error);

struct Capabilities
{
    QString device;
    QString media;
    QString ptz;
    QString imaging;
};
bool readCapabilities(const QByteArray &xml, Capabilities *capabilities, QString *error);

struct Profile
{
    QString token;
    QString videoSourceToken;
    int width = 0;
    int height = 0;
    double fps = 0;
    QString audioEncoding; // "G711", "G726", "AAC" or empty
    int audioSampleRateKhz = 0;
};
// At least one profile.
bool readProfiles(const QByteArray &xml, QList<Profile> *profiles, QString *error);
bool readStreamUri(const QByteArray &xml, QString *uri, QString *error);
// present is false when the camera reports no iris value; mode is the
// exposure mode reported ("AUTO", "MANUAL"), empty when none.
bool readIris(const QByteArray &xml, double *iris, bool *present, QString *mode, QString *error);

// A closed range a camera reports; present is false when it reports none
// (or one that is no range of finite numbers).
struct Range
{
    bool present = false;
    double min = 0;
    double max = 0;
    double clamp(double v) const { return v < min ? min : v > max ? max : v; }
};
// The iris range of a GetOptions reply (none when the camera's iris cannot
// be set).
bool readIrisRange(const QByteArray &xml, Range *iris, QString *error);
// The speed range of continuous focus moves of a GetMoveOptions reply (none
// when the camera has no continuous focus move).
bool readFocusSpeedRange(const QByteArray &xml, Range *speed, QString *error);

struct Preset
{
    QString token;
    QString name;
};
bool readPresets(const QByteArray &xml, QList<Preset> *presets, QString *error);

// The audio codec code of a profile's encoding.
int audioTypeOf(const QString &encoding);

} // namespace OnvifSoapCodec
