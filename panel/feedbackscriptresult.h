#pragma once

#include <QByteArray>

#include "app/feedbackinfo.h"

// The rule by which every bound element turns an answer into a number: true,
// with *result written, when the answer belongs to the binding and the script
// function named there returned a number for it (JsManager::getInstance).
// JsManager installs it as the elements' FeedbackEvaluator.
bool feedbackScriptResult(const FeedbackInfo &info, int feedUuid, int feedEventUuid, const QByteArray &data,
                          int *result);
