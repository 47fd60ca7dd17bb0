// Feeds page-file texts to the command-list readers: the root object as one
// element, and every object of its "Control" array as another, as the page
// host reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/untrustedjson.h"
#include "panel/commands/cmdlistreader.h"

namespace {

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// Aborts at the first node that breaks a rule. The matrix flag relaxes one of them: dataType may
// be nonzero only in lists from the matrix reader.
void check(const QVector<CmdMessageNode> &list, bool matrix)
{
    for (const CmdMessageNode &n : list) {
        // strnlen returns the full field size only when it finds no zero byte inside the field, so
        // equality means the text runs to the very end.
        if (strnlen(n.ip, sizeof n.ip) == sizeof n.ip || strnlen(n.httpUrl, sizeof n.httpUrl) == sizeof n.httpUrl)
            abort(); // a text field not terminated
        if (n.dataLen != n.data.size())
            abort();
        if (n.pauseMs > CmdMessageNode::kMaxPauseMs)
            abort();
        // The port bound applies to Udp and Tcp nodes alone; for other protocols the port is not
        // checked.
        if ((n.protocol == CmdMessageNode::Udp || n.protocol == CmdMessageNode::Tcp) && n.port > 65535)
            abort();
        if (!matrix && n.dataType != 0)
            abort();
    }
}

void readElement(const QJsonObject &element)
{
    QVector<CmdMessageNode> on;
    QVector<CmdMessageNode> off;
    readCmdLists(element, on, off);
    // This reader gets the same two vectors as the one before, so the checks below see what they
    // hold after both calls.
    readSelectCmdLists(element, on, off);
    check(on, false);
    check(off, false);
    QVector<CmdMessageNode> matrixOn;
    QVector<CmdMessageNode> matrixOff;
    readMatrixCmdLists(element, matrixOn, matrixOff);
    check(matrixOn, true);
    check(matrixOff, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A function-local static runs its initialiser once, so the handler is installed on the first
    // input and not again for later ones.
    static const bool quiet = [] {
        qInstallMessageHandler(quietMessages);
        return true;
    }();
    Q_UNUSED(quiet);
    const QJsonDocument doc = parseUntrustedJson(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!doc.isObject())
        return 0;
    const QJsonObject root = doc.object();
    readElement(root);
    // A missing "Control" or one that is not an array converts to an empty array, and the loop
    // does nothing.
    for (const QJsonValue &element : root.value(QLatin1String("Control")).toArray()) {
        if (element.isObject())
            readElement(element.toObject());
    }
    return 0;
}
