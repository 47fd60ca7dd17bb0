#include "deviceconfig/devicenamesync.h"

#include "db/outputtable.h"
#include "db/sourcetable.h"

void syncDeviceNameToDatabase(const QString &ip, const QString &name, int devType)
{
    if (name.isEmpty())
        return;
    const QByteArray ipText = ip.toUtf8();
    const QByteArray stored = name == QLatin1String("N/A") ? ipText : name.toUtf8();
    // The results are not examined: a device without a source or output row
    // simply has nothing to rename.
    if (devType == 1)
        SQLiteDB::SourceTable().updateSourceNameByIP(ipText.constData(), stored.constData());
    else if (devType & 2)
        SQLiteDB::OutputTable().updateNodeNameByIP(ipText.constData(), stored.constData());
}
