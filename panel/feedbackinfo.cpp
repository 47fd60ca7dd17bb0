/*
 * Holds the script function bound to an element and runs it for an answer: feedbackScriptResult()
 * turns away answers of other pairs, then hands the JsManager the answer as hex text together with
 * the bound arguments.
 */
#include "panel/feedbackinfo.h"

#include <QStringList>

#include "app/hexhelpers.h"
#include "panel/feedback/feedbacktext.h"
#include "panel/jsmanager.h"

void FeedbackInfo::setFunctionName(const QString &name)
{
    storeFeedBackText(functionName, sizeof functionName, name);
}

void FeedbackInfo::setFunctionArgs(const QString &args)
{
    storeFeedBackText(functionArgs, sizeof functionArgs, args);
}

QString FeedbackInfo::functionNameText() const
{
    return feedBackText(functionName, sizeof functionName);
}

QString FeedbackInfo::functionArgsText() const
{
    return feedBackText(functionArgs, sizeof functionArgs);
}

bool feedbackScriptResult(const FeedbackInfo &info, int feedUuid, int feedEventUuid, const QByteArray &data,
                          int *result)
{
    if (info.feedbackUuid < 1 || info.feedbackEventUuid < 1)
        return false;
    if (feedUuid != info.feedbackUuid || feedEventUuid != info.feedbackEventUuid)
        return false;
    const QString name = info.functionNameText();
    // Only bindings with outArgsType 0 reach the script; these early returns leave *result
    // untouched.
    if (name.isEmpty() || info.outArgsType != 0)
        return false;

    const QString hex = byteArrayToHex(data);
    // Empty parts are kept so that arguments hold their positions: "1,,x" becomes 1, 0, 0 as
    // numbers and "1", "", "x" as strings. An empty text still gives one entry, 0 or "".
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
