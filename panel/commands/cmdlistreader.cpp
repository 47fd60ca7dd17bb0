/*
 * Turns the command arrays of a page element's JSON object into lists of CmdMessageNode. The
 * public readers differ only in their keys and in the conversion they ask for; each calls readList
 * once per key, which walks the array in order and passes every object in it to readEntry. That
 * checks the JSON types, fills the fixed fields, applies the limits and converts the data last, so
 * a refused entry is never converted. No state is kept between calls, and reading into a filled
 * list adds to its end.
 */
#include "panel/commands/cmdlistreader.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include "app/hexhelpers.h"

namespace {

constexpr int kHexDataType = 0;
constexpr int kTextDataType = 1;
constexpr int kMaxPort = 65535;

enum class Conversion { Convert, KeepText };

// The index is the entry's zero-based place in the JSON array, skipped entries included, so it can
// be looked up in the page file.
void warn(const QJsonObject &element, const QString &key, int index, const QString &why)
{
    qWarning().noquote() << QStringLiteral("Command list \"%1\" of element \"%2\": entry %3 skipped, %4")
                                .arg(key, element.value(QLatin1String("name")).toString())
                                .arg(index)
                                .arg(why);
}

// False when the entry is not sent; `node` is then unspecified.
bool readEntry(const QJsonObject &element, const QString &key, int index, const QJsonObject &entry,
               Conversion conversion, CmdMessageNode *node)
{
    const QJsonValue ip = entry.value(QLatin1String("ip"));
    const QJsonValue data = entry.value(QLatin1String("data"));
    const QJsonValue protocol = entry.value(QLatin1String("protocol"));
    const QJsonValue port = entry.value(QLatin1String("port"));
    const QJsonValue ms = entry.value(QLatin1String("ms"));
    if (!ip.isString() || !data.isString() || !protocol.isDouble() || !port.isDouble() || !ms.isDouble())
        return false;

    // toInt gives 0 for a number that is not a whole int: port 80.5 becomes 0, and the sender
    // later passes over a UDP or TCP entry with that port.
    node->protocol = protocol.toInt(0);
    node->port = port.toInt(0);
    node->pauseMs = ms.toInt(0);
    node->httpMethod = entry.value(QLatin1String("http_method")).toInt(0);
    node->httpContentType = entry.value(QLatin1String("http_content_type")).toInt(0);

    const QByteArray url = entry.value(QLatin1String("http_url")).toString().toUtf8();
    // The field needs one byte for its terminator, so 255 bytes fit and 256 are refused. A missing
    // URL reads as empty and passes, and the check applies whatever the protocol.
    if (url.size() >= CmdMessageNode::kHttpUrlSize) {
        // Cut to the field, the address would name another resource.
        warn(element, key, index, QStringLiteral("its URL is longer than %1 bytes").arg(CmdMessageNode::kHttpUrlSize - 1));
        return false;
    }
    node->setHttpUrl(url);
    // No dotted address is longer than the field, so a cut one is never valid.
    node->setIp(ip.toString().toUtf8());

    // HTTP entries are left out because their port is not used for sending. Ports of 0 or less
    // pass here and are dropped by the sender.
    if ((node->protocol == CmdMessageNode::Udp || node->protocol == CmdMessageNode::Tcp) && node->port > kMaxPort) {
        // A socket would take the port modulo 65536: another service.
        warn(element, key, index, QStringLiteral("port %1 is out of range").arg(node->port));
        return false;
    }
    // An overlong pause is shortened and the entry kept: 75000 becomes 60000. Negative values stay
    // as they are, since the sender treats them as no pause.
    if (node->pauseMs > CmdMessageNode::kMaxPauseMs) {
        qWarning().noquote() << QStringLiteral("Command list \"%1\" of element \"%2\": pause of entry %3 cut from %4 to %5 ms")
                                    .arg(key, element.value(QLatin1String("name")).toString())
                                    .arg(index)
                                    .arg(node->pauseMs)
                                    .arg(CmdMessageNode::kMaxPauseMs);
        node->pauseMs = CmdMessageNode::kMaxPauseMs;
    }

    const QJsonValue dataType = entry.value(QLatin1String("data_type"));
    // Text is the default: a missing data_type, or one written as a string such as "0", is not a
    // number and so does not select hexadecimal.
    const int type = dataType.isDouble() ? dataType.toInt(0) : kTextDataType;
    const QString text = data.toString();
    if (conversion == Conversion::KeepText) {
        node->data = text.toUtf8();
        // Only kept text records its type, for the later conversion; in the other branches the
        // data is already final and the field stays 0.
        node->dataType = type;
    } else if (type == kHexDataType) {
        // Read as page files have always been read: one byte per part, its
        // low 8 bits; a part that is no number adds nothing. Said, not refused.
        QStringList skipped;
        QStringList cut;
        node->data = hexStringToByteArray(text, &skipped, &cut);
        // The warning does not drop the entry. Even one that reads as no bytes is appended, and
        // the sender then passes over it if it is UDP or TCP.
        if (!skipped.isEmpty() || !cut.isEmpty())
            qWarning().noquote() << QStringLiteral("Command list \"%1\" of element \"%2\": entry %3 reads as %4%5%6")
                                        .arg(key, element.value(QLatin1String("name")).toString())
                                        .arg(index)
                                        .arg(node->data.isEmpty() ? QStringLiteral("no bytes")
                                                                  : QString::fromLatin1(node->data.toHex(' ')))
                                        .arg(skipped.isEmpty() ? QString()
                                                               : QStringLiteral(", skipping \"%1\"")
                                                                     .arg(skipped.join(QStringLiteral("\", \""))))
                                        .arg(cut.isEmpty() ? QString()
                                                           : QStringLiteral(", \"%1\" cut to its low byte")
                                                                 .arg(cut.join(QStringLiteral("\", \""))));
    } else {
        // Every type number other than 0 ends here, not just 1.
        node->data = text.toUtf8();
    }
    // For kept text this is the length before the placeholders are filled in. The sender sends at
    // most dataLen bytes, so whoever converts the data later has to set the length again or a
    // longer result is cut.
    node->dataLen = node->data.size();
    return true;
}

void readList(const QJsonObject &element, const QString &key, Conversion conversion, QVector<CmdMessageNode> &list)
{
    const QJsonValue value = element.value(key);
    if (!value.isArray())
        return;
    const QJsonArray entries = value.toArray();
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonValue entry = entries.at(i);
        if (!entry.isObject())
            continue;
        // A fresh node for each entry, because a refused one may be half filled and must not leak
        // its values into the next.
        CmdMessageNode node;
        if (readEntry(element, key, i, entry.toObject(), conversion, &node))
            list.append(node);
    }
}

} // namespace

void readCmdLists(const QJsonObject &element, QVector<CmdMessageNode> &onList, QVector<CmdMessageNode> &offList)
{
    readList(element, QStringLiteral("on_cmd_data_list"), Conversion::Convert, onList);
    readList(element, QStringLiteral("off_cmd_data_list"), Conversion::Convert, offList);
}

void readSelectCmdLists(const QJsonObject &element, QVector<CmdMessageNode> &selectList,
                        QVector<CmdMessageNode> &unselectList)
{
    readList(element, QStringLiteral("select_cmd_data_list"), Conversion::Convert, selectList);
    readList(element, QStringLiteral("unselect_cmd_data_list"), Conversion::Convert, unselectList);
}

// Reads the same keys as readCmdLists, so the choice of reader alone decides the form of the data:
// here the hexadecimal text "AA 01" stays five characters.
void readMatrixCmdLists(const QJsonObject &element, QVector<CmdMessageNode> &onList,
                        QVector<CmdMessageNode> &offList)
{
    readList(element, QStringLiteral("on_cmd_data_list"), Conversion::KeepText, onList);
    readList(element, QStringLiteral("off_cmd_data_list"), Conversion::KeepText, offList);
}
