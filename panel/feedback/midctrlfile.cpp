/*
 * Parses the definitions in two levels: parse() walks the definitions and hands the "cmds" array
 * of each to readCmds(), which appends the commands that are complete. load() only reads the bytes
 * and passes them on, so an unreadable file and unsuitable content both end in an empty list.
 */
#include "panel/feedback/midctrlfile.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/untrustedjson.h"
#include "app/feedbacktext.h"

namespace {
bool isNumber(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).isDouble();
}

bool isString(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).isString();
}

int number(const QJsonObject &o, const char *key)
{
    return feedBackWholeInt(o.value(QLatin1String(key)));
}

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

void readCmds(const QJsonArray &array, MidCtrlInfo *info)
{
    for (const QJsonValue &value : array) {
        if (!value.isObject())
            continue;
        const QJsonObject o = value.toObject();
        // The types are tested before anything is converted, because text() would turn a missing
        // or mistyped string into an empty one and the command would look complete.
        if (!isNumber(o, "uuid") || !isString(o, "name") || !isString(o, "data") || !isNumber(o, "data_type")
            || !isNumber(o, "ms") || !isNumber(o, "send_type"))
            continue;
        MidCtrlCmd cmd;
        cmd.uuid = number(o, "uuid");
        cmd.setName(text(o, "name"));
        // A cut query would ask the box something else than the file says.
        if (!cmd.setData(text(o, "data"))) {
            qWarning("%s: the query of command %d of definition %d is longer than %d bytes; the command is skipped",
                     MidCtrlFile::kFileName, cmd.uuid, info->uuid, MidCtrlCmd::kDataSize - 1);
            continue;
        }
        cmd.data_type = number(o, "data_type");
        cmd.ms = number(o, "ms");
        cmd.send_type = number(o, "send_type");
        // Commands with the same uuid are all kept in file order; findCmd() returns the first
        // match, so the earliest entry wins.
        info->cmds.append(cmd);
    }
}
} // namespace

QVector<MidCtrlInfo> MidCtrlFile::parse(const QByteArray &json)
{
    QVector<MidCtrlInfo> list;
    const QJsonDocument doc = parseUntrustedJson(json, nullptr, RepeatedJsonKeys::LastPlainValue);
    if (doc.isNull() || doc.isEmpty() || !doc.isObject())
        return list;
    const QJsonValue root = doc.object().value(QLatin1String("MidCtrls"));
    if (!root.isArray())
        return list;
    for (const QJsonValue &value : root.toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject o = value.toObject();
        if (!isNumber(o, "uuid") || !isString(o, "ip") || !isNumber(o, "port") || !isNumber(o, "protocol"))
            continue;
        MidCtrlInfo info;
        info.uuid = number(o, "uuid");
        info.setIp(text(o, "ip"));
        info.protocol = number(o, "protocol");
        info.port = number(o, "port");
        // The name is optional: a definition without one, or with one that is no string, keeps an
        // empty name and is still listed.
        if (isString(o, "name"))
            info.setName(text(o, "name"));
        const QJsonValue cmds = o.value(QLatin1String("cmds"));
        // Without a "cmds" array the definition stays in the list with no commands, and findCmd()
        // on it gives null.
        if (cmds.isArray())
            readCmds(cmds.toArray(), &info);
        list.append(info);
    }
    return list;
}

QVector<MidCtrlInfo> MidCtrlFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return parse(file.readAll());
}
