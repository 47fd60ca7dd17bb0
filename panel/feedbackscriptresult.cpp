#include "panel/feedbackscriptresult.h"

#include <QStringList>

#include "app/hexhelpers.h"
#include "panel/jsmanager.h"

namespace {
// One answer reaches every bound element in turn, and the elements of one pair
// mostly share their function and arguments: the texts made of the last ones
// are kept, so each element pays little more than its script call.
struct LastConversion
{
    QByteArray data;
    QString hex;
    QByteArray name;
    QString nameText;
    QByteArray args;
    QStringList parts;
    QList<int> numbers;
};

QByteArray fieldBytes(const char *field, std::size_t size)
{
    return QByteArray::fromRawData(field, int(qstrnlen(field, uint(size))));
}
} // namespace

bool feedbackScriptResult(const FeedbackInfo &info, int feedUuid, int feedEventUuid, const QByteArray &data,
                          int *result)
{
    if (info.feedbackUuid < 1 || info.feedbackEventUuid < 1)
        return false;
    if (feedUuid != info.feedbackUuid || feedEventUuid != info.feedbackEventUuid)
        return false;
    if (info.functionName[0] == '\0' || info.outArgsType != 0)
        return false;

    thread_local LastConversion last;
    const QByteArray name = fieldBytes(info.functionName, sizeof info.functionName);
    if (name != last.name) {
        last.name = QByteArray(name.constData(), name.size()); // a copy: the field is the element's
        last.nameText = info.functionNameText();
    }
    if (data != last.data || last.hex.isNull()) {
        last.data = data;
        last.hex = byteArrayToHex(data);
    }
    const QByteArray args = fieldBytes(info.functionArgs, sizeof info.functionArgs);
    if (args != last.args || last.parts.isEmpty()) {
        last.args = QByteArray(args.constData(), args.size());
        last.parts = info.functionArgsText().split(QLatin1Char(','), Qt::KeepEmptyParts);
        last.numbers.clear();
        last.numbers.reserve(last.parts.size());
        for (const QString &part : qAsConst(last.parts))
            last.numbers << part.toInt(); // not a number: 0
    }
    JsManager *js = JsManager::getInstance();
    if (info.inArgsType == 0)
        return js->callWithIntArgs(last.nameText, last.hex, last.numbers, result);
    return js->callWithStringArgs(last.nameText, last.hex, last.parts, result);
}
