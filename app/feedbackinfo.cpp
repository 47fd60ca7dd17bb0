/*
 * Converts a binding's two fixed-size text fields to and from QString, and passes answers to one
 * evaluator shared by the whole process.
 */
#include "app/feedbackinfo.h"

#include <atomic>

#include "app/feedbacktext.h"

namespace {
std::atomic<FeedbackEvaluator> g_evaluator{nullptr};
} // namespace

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

void setFeedbackEvaluator(FeedbackEvaluator evaluator)
{
    g_evaluator.store(evaluator);
}

bool evaluateFeedback(const FeedbackInfo &info, int feedUuid, int feedEventUuid, const QByteArray &data,
                      int *result)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // it. Without an evaluator the result is false and *result stays unwritten.
    const FeedbackEvaluator evaluator = g_evaluator.load();
    return evaluator && evaluator(info, feedUuid, feedEventUuid, data, result);
}
