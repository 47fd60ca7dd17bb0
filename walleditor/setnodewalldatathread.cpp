#include "walleditor/setnodewalldatathread.h"

#include <QDebug>

SetNodeWallDataThread::SetNodeWallDataThread(QObject *parent) : QThread(parent) {}

SetNodeWallDataThread::~SetNodeWallDataThread()
{
    requestInterruption();
    wait();
}

void SetNodeWallDataThread::startThread()
{
    if (isRunning())
        return;
    m_pushed = false;
    start(QThread::InheritPriority);
}

void SetNodeWallDataThread::run()
{
    m_pushed = false;
    qInfo("SetNodeWallDataThread: pushing the stored walls to their nodes is not available in this build; "
          "nothing was sent");
    emit finish();
}
