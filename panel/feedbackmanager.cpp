#include "panel/feedbackmanager.h"

FeedBackManager *FeedBackManager::getInstance()
{
    static FeedBackManager *instance = new FeedBackManager;
    return instance;
}

FeedBackManager::FeedBackManager() = default;
