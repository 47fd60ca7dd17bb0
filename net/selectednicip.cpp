/*
 * Stores the given text unchecked in two globals, without locking.
 */
#include "net/selectednicip.h"

#include "app/globaldata.h"

QString selectedNicIp;

void chooseLocalNic(const QString &ip)
{
    selectedNicIp = ip;
    GlobalData::getInstance()->m_localCommIp = ip;
}
