#include "panel/feedbackinfo.h"

#include <cstring>

#include <QStringList>

#include "app/hexhelpers.h"
#include "panel/jsmanager.h"

namespace {
// Cuts at a character boundary so the stored text stays valid UTF-8.
void storeUtf8(char *dest, std::size_t size, const QString &text)
{
    std::memset(dest, 0, size);
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > int(size) - 1) {
        int n = int(size) - 1;
        while (n > 0 && (static_cast<unsigned char>(bytes.at(n)) & 0xC0) == 0x80)
            --n;
        bytes.truncate(n);
    }
    std::memcpy(dest, bytes.constData(), std::size_t(bytes.size()));
}

QString readUtf8(const char *text, std::size_t size)
{
    return QString::fromUtf8(text, int(qstrnlen(text, uint(size))));
}
} // namespace

void FeedbackInfo::setFunctionName(const QString &name)
{
    storeUtf8(functionName, sizeof functionName, name);
}

void FeedbackInfo::setFunctionArgs(const QString &args)
{
    storeUtf8(functionArgs, sizeof functionArgs, args);
}

QString FeedbackInfo::functionNameText() const
{
    return readUtf8(functionName, sizeof functionName);
}

QString FeedbackInfo::functionArgsText() const
{
    return readUtf8(functionArgs, sizeof functionArgs);
}

bool feedbackScriptResult(const FeedbackInfo &info, int feedUuid, int feedEventUuid, const QByteArray &data,
                          int *result)
{
    if (info.feedbackUuid < 1 || info.feedbackEventUuid < 1)
        return false;
    if (feedUuid != info.feedbackUuid || feedEventUuid != info.feedbackEventUuid)
        return false;
    const QString name = info.functionNameText();
    if (name.isEmpty() || info.outArgsType != 0)
        return false;

    const QString hex = byteArrayToHex(data);
    const QStringList parts = info.functionArgsText().split(QLatin1Char(','), Qt::KeepEmptyParts);
    JsManager *js = JsManager::getInstance();
    if (info.inArgsType == 0) {
        QList<int> numbers;
        numbers.reserve(parts.size());
        for (const QString &part : parts)
            numbers << part.toInt(); // not a number: 0
        return js->callWithIntArgs(name, hex, numbers, result);
    }
    return js->callWithStringArgs(name, hex, parts, result);
}
