#pragma once

#include <QJsonObject>
#include <QObject>

#include "panel/feedback/feedbackreader.h"
#include "app/feedbackinfo.h"
#include "panel/feedbackmanager.h"

// How every element creator binds a page element to central-control
// feedback: the element keeps a copy of its binding, hears every answer of
// the manager (its slot filters them) and the pair is bound at the manager,
// also when the element has no binding (the manager then only logs it).
//
// Element is any class with setFeedbackInfo(const FeedBackBinding &) and the
// slot onFeedBackByteArray(int, int, const QByteArray &). A null manager is
// FeedBackManager::getInstance().
template <class Element>
void attachFeedBack(Element *element, const FeedBackBinding &binding, FeedBackManager *manager = nullptr)
{
    if (!manager)
        manager = FeedBackManager::getInstance();
    element->setFeedbackInfo(binding);
    QObject::connect(manager, &FeedBackManager::signalFeedBackByteArray, element, &Element::onFeedBackByteArray);
    manager->startWork(binding.feedbackUuid, binding.feedbackEventUuid);
}

// The same straight from the element's object of the page file.
template <class Element>
void attachFeedBack(Element *element, const QJsonObject &elementObject, FeedBackManager *manager = nullptr)
{
    FeedBackBinding binding;
    readFeedBack(elementObject, &binding);
    attachFeedBack(element, binding, manager);
}
