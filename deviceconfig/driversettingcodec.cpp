/*
 * Builds the driver commands as compact JSON and sorts a reply into a Reply by its "cmd" text. No
 * state is kept between calls, so a reply is read on its own, without regard to which query went
 * out. The has flags let a caller tell a member that was missing from one that was empty.
 */
#include "deviceconfig/driversettingcodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "app/jsonhelpers.h"

namespace {
const QLatin1String kCmd("cmd");
const QLatin1String kGetDrivers("getdrivers");
const QLatin1String kGetCurDriver("getcurdriver");
const QLatin1String kGetBoardInfo("getboardinfo");
const QLatin1String kSetCurDriver("setcurdriver");
const QLatin1String kDac("dac");
const QLatin1String kMiniScreen("miniscreen");
const QLatin1String kIc("ic");
const QLatin1String kVendor("vendor");
const QLatin1String kHardVersion("hardversion");

QByteArray command(QLatin1String name)
{
    return QJsonDocument(QJsonObject {{kCmd, name}}).toJson(QJsonDocument::Compact);
}

// The result tells whether the key holds an array, not whether a name was found:
// [{"ic":"A"},{"ic":5},7] returns true and yields just "A". Names are appended, so the caller
// passes an empty list.
bool readIcList(const QJsonObject &reply, QLatin1String key, QStringList *list)
{
    const QJsonValue value = reply.value(key);
    if (!value.isArray())
        return false;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        if (!object.value(kIc).isString())
            continue;
        list->append(object.value(kIc).toString());
    }
    return true;
}

// The two members are judged separately; one may be missing while the other is still used.
void readPair(const QJsonObject &reply, QLatin1String first, QLatin1String second, DriverSettingCodec::Reply *out)
{
    out->hasFirst = getJsonString(reply, first, &out->first) == kJsonOk;
    out->hasSecond = getJsonString(reply, second, &out->second) == kJsonOk;
}
} // namespace

QList<QByteArray> DriverSettingCodec::queries()
{
    return {command(kGetDrivers), command(kGetCurDriver), command(kGetBoardInfo)};
}

QByteArray DriverSettingCodec::applyCommand(const QString &dac, const QString &miniScreen)
{
    if (dac.isEmpty() || miniScreen.isEmpty())
        return QByteArray();
    const QJsonObject object {{kCmd, kSetCurDriver}, {kDac, dac}, {kMiniScreen, miniScreen}};
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // The size counts UTF-8 bytes, not characters, so names outside ASCII use up the limit sooner.
    // 511 bytes still go out; 512 give an empty result.
    if (text.size() > kApplyMaxBytes)
        return QByteArray();
    return text;
}

DriverSettingCodec::Reply DriverSettingCodec::parseReply(const QJsonObject &reply)
{
    Reply out;
    QString cmd;
    // A text that matches none of the three names leaves the kind at Other and the has flags
    // false.
    getJsonString(reply, kCmd, &cmd);
    if (cmd == kGetDrivers) {
        out.kind = Reply::Kind::DriverList;
        out.hasDacList = readIcList(reply, kDac, &out.dacList);
        out.hasMiniScreenList = readIcList(reply, kMiniScreen, &out.miniScreenList);
    } else if (cmd == kGetCurDriver) {
        out.kind = Reply::Kind::CurrentDriver;
        readPair(reply, kDac, kMiniScreen, &out);
    } else if (cmd == kGetBoardInfo) {
        out.kind = Reply::Kind::BoardInfo;
        readPair(reply, kVendor, kHardVersion, &out);
    }
    return out;
}
