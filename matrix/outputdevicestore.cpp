/*
 * Writes found output devices to the database and removes them from it again. Both store and
 * forget go through several checks or tables and fold the outcome into one result, which the
 * caller has to act on.
 */
#include "matrix/outputdevicestore.h"

#include <QJsonObject>
#include <QSet>

#include "db/matrixoutputtable.h"
#include "db/wallaudionodetable.h"
#include "db/wallnodetable.h"
#include "wallnodes/nodecommandsender.h"

QString OutputDeviceStore::storedName(const QString &reportedName, const QString &ip)
{
    if (reportedName.isEmpty() || reportedName == QLatin1String("N/A"))
        return ip;
    return reportedName;
}

bool OutputDeviceStore::hasRepeatedIds(const QVector<SQLiteDB::OutputInfo> &devices)
{
    QSet<int> seen;
    // Only the given devices are compared, not the stored ones: IDs 3, 7, 3 are refused at the
    // third.
    for (const SQLiteDB::OutputInfo &device : devices) {
        if (seen.contains(device.id))
            return true;
        seen.insert(device.id);
    }
    return false;
}

OutputDeviceStore::StoreResult OutputDeviceStore::store(const QVector<SQLiteDB::OutputInfo> &devices)
{
    if (hasRepeatedIds(devices))
        return StoreResult::RepeatedIds;
    // An empty list also counts as stored, so a caller that announces changes must test for it.
    if (devices.isEmpty())
        return StoreResult::Stored;
    return SQLiteDB::OutputTable().inserNodeList(devices) == 0 ? StoreResult::Stored : StoreResult::Failed;
}

bool OutputDeviceStore::forget(const QString &ip)
{
    const QByteArray text = ip.toLatin1();
    const char *address = text.constData();
    bool ok = SQLiteDB::WallNodeTable().unbindNodeByIP(address) == 0;
    // The call stands left of `&& ok`, so a failure in one table does not keep the later ones from
    // being cleared.
    ok = SQLiteDB::WallAudioNodeTable().deleteByIP(address) == 0 && ok;
    ok = SQLiteDB::MatrixOutputTable().deleteNode(address) == 0 && ok;
    ok = SQLiteDB::OutputTable().deleteNode(address) == 0 && ok;
    return ok;
}

bool OutputDeviceStore::sendDeleteWall(const QString &ip)
{
    return sendUdpJsonMessage(ip, QJsonObject{{QStringLiteral("cmd"), QStringLiteral("deletewall")}});
}
