#pragma once

#include <QByteArray>
#include <QtGlobal>

// The 72-byte head of one file in a project package: its path relative to
// the packed folder ("/" between levels, UTF-8) and the length of the data
// that follows.
struct PackFileEntry
{
    QByteArray name;
    qint32 length = 0;
};
