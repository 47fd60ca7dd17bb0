#pragma once

#include <QJsonObject>

#include "app/feedbackinfo.h"

// Reads the "feedback" key of a page element into a binding that the caller
// zeroed. The binding is filled only when "feedback" is an object with all six
// keys of their types; otherwise it stays as it was.
void readFeedBack(const QJsonObject &element, FeedBackBinding *binding);
