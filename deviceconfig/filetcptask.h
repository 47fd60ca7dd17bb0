#pragma once

#include <QMetaType>
#include <QString>

// One queued upload of FileTcpThread: the message code (FileTransCodec) that
// names the file on the device, and the local file to send.
struct FileTcpTask
{
    quint32 code = 0;
    QString path;
};
Q_DECLARE_METATYPE(FileTcpTask)
