#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "db/outputtable.h"
#include "db/wallaudionodetable.h"

// The audio nodes of one wall: the output devices that play its sound. Reads
// which devices may become one (a device plays the audio of at most one wall,
// and a matrix output or a node of another wall's cells never does), and
// binds and unbinds a node, storing the change and telling the node at once
// through the node command sender. No answer is read.
class WallAudioNodeController
{
public:
    explicit WallAudioNodeController(int wallId);

    int wallId() const { return m_wallId; }

    // Reads the three lists again; a list whose read fails is empty.
    void load();
    // Audio nodes of any wall, matrix outputs and nodes of other walls' cells.
    const QVector<SQLiteDB::OutputInfo> &usedDevices() const { return m_used; }
    // Every other output device, this wall's cell nodes among them.
    const QVector<SQLiteDB::OutputInfo> &freeDevices() const { return m_free; }
    const QVector<SQLiteDB::WallAudioNodeInfo> &audioNodes() const { return m_audioNodes; }

    // Makes the node an audio node of the wall. The pair is stored unless the
    // node already plays some wall's audio or is a matrix output; then the
    // node gets "deletewall" (unless it is a cell node of this wall),
    // "bindaudio" and the audio frame, in that order. False, sending nothing,
    // when the pair could not be stored.
    bool bind(const QString &ip) const;
    // Takes the node out of the wall's audio nodes and sends "unbindaudio".
    // False, sending nothing, when the row could not be removed.
    bool unbind(const QString &ip) const;

    // Stores (ip, wallId) as an audio node; the audio node table's result
    // (7 for an address too long to store).
    static int storeAudioNode(int wallId, const QString &ip);
    // The control frame that ends a binding: F5 03 07 01 01 5F.
    static QByteArray audioNodeFrame();

private:
    int m_wallId;
    QVector<SQLiteDB::OutputInfo> m_used;
    QVector<SQLiteDB::OutputInfo> m_free;
    QVector<SQLiteDB::WallAudioNodeInfo> m_audioNodes;
};
