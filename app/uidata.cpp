#include "app/uidata.h"

UIData *UIData::getInstance()
{
    static UIData *instance = new UIData;
    return instance;
}

UIData::UIData() = default;
