#pragma once

#include <QString>
#include <QVector>

#include "db/outputtable.h"

// The stored output devices of the output management page: what adding a
// found device stores and what deleting one clears everywhere.
class OutputDeviceStore
{
public:
    enum class StoreResult { Stored, RepeatedIds, Failed };

    // The name stored for a device: its IP when the device reported none.
    static QString storedName(const QString &reportedName, const QString &ip);
    // Whether two of the devices carry the same device ID (one would
    // silently replace the other in the table).
    static bool hasRepeatedIds(const QVector<SQLiteDB::OutputInfo> &devices);
    // Stores the devices (a stored device with the same IP or the same ID is
    // replaced), unless two share an ID.
    static StoreResult store(const QVector<SQLiteDB::OutputInfo> &devices);
    // Forgets the device: wall cells bound to it keep their place with an
    // empty IP; its audio-node bindings, everything stored for it on
    // matrices and its own row go. True when every table was written.
    static bool forget(const QString &ip);
    // Tells the device to drop its wall ({"cmd":"deletewall"}, UDP 6004).
    static bool sendDeleteWall(const QString &ip);
};
