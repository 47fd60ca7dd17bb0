#pragma once

#include <QByteArray>
#include <QtGlobal>

// The 76-byte head of a project package: what was packed (informational),
// the package type, how many entries follow and how many bytes they take.
struct PackProjectName
{
    QByteArray name;
    qint32 type = 0;
    qint32 fileCount = 0;
    qint32 packetSize = 0;
};
