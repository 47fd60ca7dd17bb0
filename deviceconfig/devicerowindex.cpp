/*
 * Keeps lookup tables from device ID, IP and MAC with IP to row keys, so a new row's collisions
 * are found by hash lookups instead of a scan. add() fills the tables, and only clear() empties
 * them.
 */
#include "deviceconfig/devicerowindex.h"

#include <algorithm>

void DeviceRowIndex::clear()
{
    m_identities.clear();
    m_byId.clear();
    m_byIp.clear();
    m_byMacIp.clear();
    m_marked.clear();
    m_ids.clear();
}

QString DeviceRowIndex::identityKey(const Identity &identity)
{
    // Unit separators keep texts from running into the numbers.
    return identity.mac + QChar(0x1F) + identity.ip + QChar(0x1F) + QString::number(identity.devModel)
        + QChar(0x1F) + QString::number(identity.devType) + QChar(0x1F) + QString::number(identity.deviceId);
}

// add() does not make this check itself, so a caller that wants no duplicate rows asks here first.
bool DeviceRowIndex::contains(const Identity &identity) const
{
    return m_identities.contains(identityKey(identity));
}

QList<int> DeviceRowIndex::add(int key, const Identity &identity)
{
    // Both lists are copied before the new key goes in, so a row never collides with itself. With
    // row 1 (ID 5, IP A) and row 2 (ID 6, IP B), adding ID 5 with IP B returns 1, 2.
    QVector<int> others = m_byId.value(identity.deviceId);
    const QVector<int> sameIp = m_byIp.value(identity.ip);
    if (others.isEmpty()) {
        others = sameIp;
    } else if (!sameIp.isEmpty()) {
        // A row sharing both ID and IP is in both lists but must be returned once.
        QSet<int> seen(others.begin(), others.end());
        for (int k : sameIp) {
            if (!seen.contains(k))
                others.append(k);
        }
    }
    // Keys grow with every added row, so their order is the order of adding.
    std::sort(others.begin(), others.end());
    m_identities.insert(identityKey(identity));
    m_byId[identity.deviceId].append(key);
    m_byIp[identity.ip].append(key);
    m_byMacIp[identity.mac + QChar(0x1F) + identity.ip].append(key);
    m_ids.insert(key);
    return QList<int>(others.begin(), others.end());
}

bool DeviceRowIndex::mark(int key)
{
    if (m_marked.contains(key))
        return false;
    m_marked.insert(key);
    return true;
}

QVector<int> DeviceRowIndex::keysOf(const QString &mac, const QString &ip) const
{
    return m_byMacIp.value(mac + QChar(0x1F) + ip);
}
