/*
 * Turns one received datagram into a typed command by looking its "cmd" text up in a constant
 * table, whose rows give the kind and the keys the object must hold. Decoding narrows step by
 * step: first byte, cut at a zero byte, JSON parse, table lookup, presence of the keys, types of
 * the keys. A failure before the last step leaves the kind None, a failure of the last step makes
 * it Invalid. A separate function turns the same bytes into text for the log. No state is kept
 * between calls.
 */
#include "net/thirdcontrolcodec.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>

#include "app/untrustedjson.h"
#include "app/urlredaction.h"

namespace {
// The key list has no length: the loops over it stop at nullptr, so a new list must end with one.
struct CommandRow
{
    const char *cmd;
    ThirdControlCommand::Kind kind;
    const char *const *keys;
};

const char *const kSceneKeys[] = {"wallid", "walltype", "id", nullptr};
const char *const kWidgetKeys[] = {"name", "page", nullptr};
const char *const kVideoKeys[] = {"name", "page", "url", nullptr};
const char *const kPageKeys[] = {"page", nullptr};

// Eight of the texts share the kind SetWidget, so a receiver can tell them apart only by "cmd" in
// the object passed along.
const CommandRow kCommands[] = {
    {"callscene", ThirdControlCommand::CallScene, kSceneKeys},
    {"ele_select", ThirdControlCommand::SetWidget, kWidgetKeys},
    {"ele_unselect", ThirdControlCommand::SetWidget, kWidgetKeys},
    {"ele_hide", ThirdControlCommand::SetWidget, kWidgetKeys},
    {"ele_show", ThirdControlCommand::SetWidget, kWidgetKeys},
    {"text_append", ThirdControlCommand::SetWidget, kWidgetKeys},
    {"text_set", ThirdControlCommand::SetWidget, kWidgetKeys},
    {"text_delete", ThirdControlCommand::SetWidget, kWidgetKeys},
    {"text_clear", ThirdControlCommand::SetWidget, kWidgetKeys},
    {"video_change_source", ThirdControlCommand::ChangeVideo, kVideoKeys},
    {"page_change", ThirdControlCommand::ChangePage, kPageKeys},
};

bool hasAllKeys(const QJsonObject &object, const char *const *keys)
{
    for (; *keys; ++keys) {
        // A key holding null still counts as present, so "page": null gets past this check and is
        // refused by the type check instead.
        if (!object.contains(QLatin1String(*keys)))
            return false;
    }
    return true;
}

// The receivers read the scene keys as numbers and the element keys as texts;
// any other type would reach them as 0 or "" and address another scene or no
// element at all.
bool keysHaveTheirTypes(const QJsonObject &object, ThirdControlCommand::Kind kind, const char *const *keys)
{
    for (; *keys; ++keys) {
        const QJsonValue value = object.value(QLatin1String(*keys));
        if (kind == ThirdControlCommand::CallScene ? !value.isDouble() : !value.isString())
            return false;
    }
    return true;
}
} // namespace

ThirdControlCommand ThirdControlCodec::decode(const QByteArray &datagram)
{
    ThirdControlCommand result;
    // The empty test must come first, as at(0) needs a byte to read. A leading space also ends
    // here, although JSON itself would allow it.
    if (datagram.isEmpty() || datagram.at(0) != '{')
        return result;

    // Senders written in C pass their buffer with its terminating zero (and
    // whatever follows it); the command ends there.
    const int zero = datagram.indexOf('\0');
    // For {"a":1} followed by a zero and three more bytes, 11 in all, indexOf gives 7 and left(7)
    // keeps just the object.
    const QByteArray text = zero < 0 ? datagram : datagram.left(zero);

    const QJsonDocument doc = parseUntrustedJson(text);
    if (doc.isNull() || !doc.isObject())
        return result;

    const QJsonObject object = doc.object();
    // A missing "cmd" or one that is not a text becomes an empty string, which equals no row, so
    // the loop runs out and the kind stays None.
    const QString cmd = object.value(QLatin1String("cmd")).toString();
    for (const CommandRow &row : kCommands) {
        if (cmd != QLatin1String(row.cmd))
            continue;
        if (!hasAllKeys(object, row.keys))
            return result;
        if (!keysHaveTheirTypes(object, row.kind, row.keys)) {
            result.kind = ThirdControlCommand::Invalid;
            return result;
        }
        result.kind = row.kind;
        result.object = object;
        if (row.kind == ThirdControlCommand::CallScene) {
            // toInt() gives 0 for a number that is not whole, such as 1.5; the object keeps the
            // number as it was sent.
            result.wallType = object.value(QLatin1String("walltype")).toInt();
            result.wallId = object.value(QLatin1String("wallid")).toInt();
        }
        return result;
    }
    return result;
}

QString ThirdControlCodec::loggable(const QByteArray &datagram)
{
    // The size is passed along so that a zero byte inside the datagram does not end the text.
    const QString text = redactedPrefix(QString::fromUtf8(datagram.constData(), datagram.size()), kLoggedBytes);
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // A line feed (0x0a) becomes the four characters \x0a, padded to two hex digits.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    // Measured in bytes of the datagram, not characters of the text: 512 bytes add nothing, 600
    // bytes add "... (600 bytes)".
    if (datagram.size() > kLoggedBytes)
        shown += QStringLiteral("... (%1 bytes)").arg(datagram.size());
    return shown;
}
