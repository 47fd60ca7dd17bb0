#include "app/logmessageclient.h"

LogMessageClient *LogMessageClient::getInstance()
{
    static LogMessageClient *instance = new LogMessageClient;
    return instance;
}
