/*
 * Keeps what a package reader delivers in memory for a test to compare. An entry runs from
 * entryBegin() through entryData() to entryEnd(), and `open` says whether data is accepted.
 * `names`, `plainNames` and `data` grow together, so one index means the same entry in each.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "sync/projectpackagesink.h"

// Records what a ProjectPackageReader hands on: the header, and per entry
// its name and the bytes it got. Refuses the entry named `refuse`.
class RecordingPackageSink : public ProjectPackageSink
{
public:
    bool packageHeader(const PackProjectName &h, QString *) override
    {
        header = h;
        headers << QStringLiteral("%1 %2 %3 %4").arg(QString::fromUtf8(h.name)).arg(h.type).arg(h.fileCount).arg(h.packetSize);
        return true;
    }
    bool entryBegin(int index, const PackFileEntry &entry, QString *error) override
    {
        // A refused entry is left out of the lists, so they hold accepted entries only.
        if (entry.name == refuse) {
            *error = QStringLiteral("refused");
            return false;
        }
        names << QString::number(index) + QLatin1Char(' ') + QString::fromUtf8(entry.name);
        plainNames << QString::fromUtf8(entry.name);
        data << QByteArray();
        open = true;
        return true;
    }
    bool entryData(const char *bytes, int size, QString *) override
    {
        // Data outside an entry is refused, which also keeps last() from being called on an empty
        // list. Empty blocks are refused too.
        if (!open || size <= 0)
            return false;
        data.last().append(bytes, size);
        return true;
    }
    bool entryEnd(QString *) override
    {
        open = false;
        ++ended;
        return true;
    }

    // An empty default would match, and so refuse, an entry with an empty name.
    QByteArray refuse = "\x01";
    PackProjectName header;
    QStringList headers;
    QStringList names;      // "<index> <name>"
    QStringList plainNames; // "<name>"
    QList<QByteArray> data;
    // Stays below names.size() when an accepted entry never reached its end.
    int ended = 0;
    bool open = false;
};
