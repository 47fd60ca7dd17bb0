#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "db/sourceinfo.h"
#include "db/sourcesplicingtable.h"

// One graphics-card splicing source's cells as stored: which encoder fills
// each cell and where each cell lies in the source's picture. Every binding
// change is also told to the encoder concerned with "setvencsplice", naming
// the source's multicast address and switching the encoder's part in it on
// or off (through the node command sender; no answer is read).
class SplicingGridController
{
public:
    static constexpr int kSourceType = 93;
    static constexpr int kMaxSide = 99;

    static QJsonObject setVencSplice(const QString &castAddress, int enable);

    // Reads the source and its cells; false, keeping nothing, when there is
    // no such source.
    bool load(const QString &sourceId);
    bool hasSource() const { return m_hasSource; }
    // A loaded splicing source whose rows and columns are within 1 to
    // kMaxSide.
    bool hasGrid() const;
    QString sourceId() const { return m_sourceId; }
    const SourceInfo &source() const { return m_source; }
    // The source's rows and columns (its `width` and `height`).
    int rows() const { return m_source.width; }
    int cols() const { return m_source.height; }
    // The source's main multicast address, which the encoders are told.
    QString castAddressText() const { return QString::fromUtf8(m_source.m_multicast_ip); }
    // As read by load, by row, then column.
    const QList<SQLiteDB::SplicingCellInfo> &cells() const { return m_cells; }

    // The source id of the first encoder with the IP; empty when none.
    static QString encoderIdOf(const QString &ip);
    // Stores that the cell shows the encoder at `ip`, then tells the encoder
    // to join. False, nothing stored or sent, when no encoder has the IP or
    // the store failed.
    bool bindCell(int row, int col, const QString &ip);
    // Frees every cell of the source that shows the encoder and tells it to
    // leave (also when nothing was stored for it). False when the store
    // failed; the encoder is told all the same.
    bool unbind(const QString &ip);
    bool sendSplice(const QString &ip, int enable) const;
    // Stores every cell's rectangle (found by row and column) in one
    // transaction; false when nothing was stored.
    bool storeLayout(const QList<SQLiteDB::SplicingCellInfo> &cells) const;

private:
    QString m_sourceId;
    bool m_hasSource = false;
    SourceInfo m_source{};
    QList<SQLiteDB::SplicingCellInfo> m_cells;
    // The encoder source stored for each encoder IP shown in a cell.
    QHash<QString, QString> m_encoderIds;
};
