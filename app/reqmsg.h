#pragma once

#include <QByteArray>
#include <QMetaType>

// A typed payload passed by value between a worker thread and its page.
struct ReqMsg
{
    int type = 0;
    QByteArray data;
};
Q_DECLARE_METATYPE(ReqMsg)
