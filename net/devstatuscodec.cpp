/*
 * Builds the two status queries as compact JSON and reads the answers back out of raw datagrams.
 * Both parsers hand the bytes to parseObject(), which accepts nothing but a JSON object, and match
 * the answer's command against the one the query carried before they take figures from it. Nothing
 * is remembered between calls, so an answer is not tied to a particular query.
 */
#include "net/devstatuscodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/jsonhelpers.h"
#include "app/untrustedjson.h"

namespace {
const QString kCmd = QStringLiteral("cmd");
const QString kCode = QStringLiteral("code");
const QString kGetVencAttr = QStringLiteral("getvencattr");
const QString kGetProtocol = QStringLiteral("getprotocol");
const QString kVencAttr = QStringLiteral("vencattr");
const QString kProtocol = QStringLiteral("protocol");

QByteArray command(const QString &cmd)
{
    return QJsonDocument(QJsonObject{{kCmd, cmd}}).toJson(QJsonDocument::Compact);
}

// Writes *object only on success. An array such as [1] is valid JSON but is refused here.
bool parseObject(const QByteArray &text, QJsonObject *object)
{
    const QJsonDocument doc = parseUntrustedJson(text);
    if (!doc.isObject())
        return false;
    *object = doc.object();
    return true;
}
} // namespace

QByteArray DevStatusCodec::buildEncoderAttrQuery()
{
    return command(kGetVencAttr);
}

QByteArray DevStatusCodec::buildProtocolQuery()
{
    return command(kGetProtocol);
}

// *node is reset first and filled only from complete elements, so a false return leaves it at its
// defaults.
bool DevStatusCodec::parseEncoderAttrReply(const QByteArray &datagram, AllVencAttrNode *node)
{
    *node = AllVencAttrNode();
    // Devices may pad their text with zero bytes.
    const int end = datagram.indexOf('\0');
    QJsonObject object;
    if (!parseObject(end < 0 ? datagram : datagram.left(end), &object))
        return false;
    int code = 0;
    getJsonInt(object, kCode, &code); // missing or not a number counts as 0
    if (code != 0)
        return false;
    QString cmd;
    if (getJsonString(object, kCmd, &cmd) != kJsonOk || cmd != kGetVencAttr)
        return false;
    const QJsonValue attrs = object.value(kVencAttr);
    if (!attrs.isArray())
        return false;
    bool found = false;
    const QJsonArray array = attrs.toArray();
    for (const QJsonValue &v : array) {
        if (!v.isObject())
            continue;
        const QJsonObject e = v.toObject();
        int id = 0, width = 0, height = 0, fps = 0;
        // An element lacking one of the four numbers is skipped; the others still count.
        if (getJsonInt(e, QStringLiteral("id"), &id) != kJsonOk || getJsonInt(e, QStringLiteral("width"), &width) != kJsonOk
            || getJsonInt(e, QStringLiteral("height"), &height) != kJsonOk
            || getJsonInt(e, QStringLiteral("fps"), &fps) != kJsonOk)
            continue;
        // Set for every complete element: an answer holding only id 2 returns true with both
        // streams at their defaults. When an id repeats, the later element wins.
        found = true;
        if (id == 0) {
            node->mainWidth = width;
            node->mainHeight = height;
            node->mainFps = fps;
        } else if (id == 1) {
            node->subWidth = width;
            node->subHeight = height;
            node->subFps = fps;
        }
    }
    return found;
}

bool DevStatusCodec::parseProtocolReply(const QByteArray &datagram, int *protocol)
{
    // The object has to start at the first byte; leading whitespace is refused before any parsing.
    if (datagram.isEmpty() || datagram.at(0) != '{')
        return false;
    QJsonObject object;
    if (!parseObject(datagram, &object))
        return false;
    QString cmd;
    getJsonString(object, kCmd, &cmd);
    if (cmd != kGetProtocol)
        return false;
    int value = 0;
    getJsonInt(object, kProtocol, &value);
    *protocol = value;
    return true;
}
