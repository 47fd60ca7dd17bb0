/*
 * Turns the "feedback" object of a page element into a binding. The types of all six keys are
 * tested before the first field is written, so a bad object never leaves the binding half filled.
 */
#include "panel/feedback/feedbackreader.h"

#include <QJsonValue>

#include "app/feedbacktext.h"

void readFeedBack(const QJsonObject &element, FeedBackBinding *binding)
{
    if (!binding)
        return;
    // value() gives Undefined for a missing key, which fails isObject() just as a wrong type does.
    const QJsonValue value = element.value(QLatin1String("feedback"));
    if (!value.isObject())
        return;
    const QJsonObject o = value.toObject();
    const QJsonValue name = o.value(QLatin1String("function_name"));
    const QJsonValue args = o.value(QLatin1String("function_args"));
    const QJsonValue uuid = o.value(QLatin1String("feedback_uuid"));
    const QJsonValue eventUuid = o.value(QLatin1String("feedback_event_uuid"));
    const QJsonValue inType = o.value(QLatin1String("in_args_type"));
    const QJsonValue outType = o.value(QLatin1String("out_args_type"));
    if (!name.isString() || !args.isString() || !uuid.isDouble() || !eventUuid.isDouble() || !inType.isDouble()
        || !outType.isDouble())
        return;
    // isDouble() holds for 3 as well as 3.5, so the conversion to int is left to
    // feedBackWholeInt().
    binding->feedbackUuid = feedBackWholeInt(uuid);
    binding->feedbackEventUuid = feedBackWholeInt(eventUuid);
    binding->inArgsType = feedBackWholeInt(inType);
    binding->outArgsType = feedBackWholeInt(outType);
    binding->setFunctionName(name.toString());
    binding->setFunctionArgs(args.toString());
}
