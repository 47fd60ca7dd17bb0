#include "sync/syncfilework.h"

SyncFileWork::SyncFileWork(const QString &dbPath, const QString &tempDbPath)
    : m_dbPath(dbPath), m_tempDbPath(tempDbPath)
{
}

void SyncFileWork::setAddress(const QString &ip)
{
    m_ip = ip;
}

void SyncFileWork::doWork(int mode)
{
    switch (mode) {
    case 0:
        emit signalSendWorkState(kFailedBeforeTransfer);
        break;
    case 1:
    case 2:
        emit signalRecvWorkState(kFailedBeforeTransfer);
        break;
    default:
        break;
    }
}
