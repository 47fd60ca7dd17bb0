#pragma once

#include <cstdint>

#include <QByteArray>
#include <QMetaType>
#include <QString>

// The central-control feedback binding of a page element, copied whole into
// the element by the page builder. Ids below 1 mean "not bound".
struct FeedbackInfo
{
    int32_t feedbackUuid = 0;       // feedback definition ("feedback_uuid")
    int32_t feedbackEventUuid = 0;  // its query ("feedback_event_uuid")
    int32_t inArgsType = 0;         // 0: functionArgs are integers, otherwise texts
    int32_t outArgsType = 0;        // the element acts only when it is 0
    char functionName[128] = {};    // UTF-8, zero-terminated
    char functionArgs[256] = {};    // comma-separated, UTF-8, zero-terminated

    // Stores the texts as UTF-8, cut to fit and always terminated.
    void setFunctionName(const QString &name);
    void setFunctionArgs(const QString &args);
    QString functionNameText() const;
    QString functionArgsText() const;
};
static_assert(sizeof(FeedbackInfo) == 400, "FeedbackInfo is copied whole");
Q_DECLARE_METATYPE(FeedbackInfo)

// The record as the page builders name it.
using FeedBackBinding = FeedbackInfo;

// How every bound element turns an answer into a number: true, with *result
// written, when the answer belongs to the binding and the function named
// there gave a number for it. The page script engine installs the rule when
// it starts; until then no answer changes an element.
using FeedbackEvaluator = bool (*)(const FeedbackInfo &info, int feedUuid, int feedEventUuid,
                                   const QByteArray &data, int *result);
void setFeedbackEvaluator(FeedbackEvaluator evaluator);
bool evaluateFeedback(const FeedbackInfo &info, int feedUuid, int feedEventUuid, const QByteArray &data,
                      int *result);
