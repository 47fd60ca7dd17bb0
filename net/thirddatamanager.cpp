#include "net/thirddatamanager.h"

ThirdDataManager *ThirdDataManager::getInstance()
{
    static ThirdDataManager *instance = new ThirdDataManager;
    return instance;
}

void ThirdDataManager::startUdpServer()
{
}
