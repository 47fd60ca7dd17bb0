#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

// What the device table needs to know about its rows without reading cells:
// which replies it holds already and which rows share a device ID or an IP.
// Rows are named by a key given when they are added (stable across sorting)
// and are only ever removed all at once, as the table is.
class DeviceRowIndex
{
public:
    struct Identity
    {
        QString mac;
        QString ip;
        int devModel = 0;
        int devType = 0;
        int deviceId = 0;
    };

    void clear();
    int rowCount() const { return m_ids.size(); }

    // A row with the same MAC, IP, model, type and ID exists.
    bool contains(const Identity &identity) const;

    // Adds a row; returns the keys of the rows it collides with (same device
    // ID or same IP), in the order they were added.
    QList<int> add(int key, const Identity &identity);

    // The rows of one device address (MAC and IP), in the order they were added.
    QVector<int> keysOf(const QString &mac, const QString &ip) const;

    // Marks a row as part of a conflict; true when it was not marked before.
    bool mark(int key);
    bool isMarked(int key) const { return m_marked.contains(key); }
    int markedCount() const { return m_marked.size(); }

private:
    static QString identityKey(const Identity &identity);

    QSet<QString> m_identities;
    QHash<int, QVector<int>> m_byId;
    QHash<QString, QVector<int>> m_byIp;
    QHash<QString, QVector<int>> m_byMacIp;
    QSet<int> m_marked;
    QSet<int> m_ids;
};
