/*
 * Holds one splicing source as read from the database and carries binding changes to two places,
 * the stored cells and the encoder. load fills the source, its cells and a map from encoder IP to
 * stored encoder id; bindCell and unbind keep that map in step with the store, while the cell list
 * stays as load read it. Load a source first, because the stores and the commands take their
 * source id and multicast address from it.
 */
#include "wallnodes/splicinggridcontroller.h"

#include <cstring>

#include "db/recordfield.h"
#include "db/sourcetable.h"
#include "wallnodes/nodecommandsender.h"

QJsonObject SplicingGridController::setVencSplice(const QString &castAddress, int enable)
{
    return QJsonObject{{"cmd", "setvencsplice"}, {"castaddr", castAddress}, {"enable", enable}};
}

bool SplicingGridController::load(const QString &sourceId)
{
    m_sourceId = sourceId;
    m_hasSource = false;
    // Zeroed so that after a failed load rows() and cols() give 0 and hasGrid is false.
    std::memset(&m_source, 0, sizeof m_source);
    m_cells.clear();
    m_encoderIds.clear();
    const QByteArray id = sourceId.toUtf8();
    SourceInfo source;
    if (id.isEmpty() || SQLiteDB::SourceTable().getOne(id.constData(), &source) != 0)
        return false;
    m_source = source;
    m_hasSource = true;
    SQLiteDB::SourceSplicingTable().getList(id.constData(), m_cells);
    for (const SQLiteDB::SplicingCellInfo &cell : qAsConst(m_cells)) {
        // Cells without an IP or an encoder id are left out of the map. When several cells share
        // an IP, the id of the last one stays.
        if (cell.ip[0] && cell.sub_source_id[0])
            m_encoderIds.insert(QString::fromUtf8(cell.ip), QString::fromUtf8(cell.sub_source_id));
    }
    return true;
}

// The type is checked as well as the range, since width and height mean rows and columns only for
// a splicing source.
bool SplicingGridController::hasGrid() const
{
    return m_hasSource && m_source.type == kSourceType && rows() >= 1 && rows() <= kMaxSide && cols() >= 1
           && cols() <= kMaxSide;
}

QString SplicingGridController::encoderIdOf(const QString &ip)
{
    if (ip.isEmpty())
        return QString();
    QList<SourceInfo> encoders;
    SQLiteDB::SourceTable().getAllEncoder(encoders);
    for (const SourceInfo &encoder : qAsConst(encoders)) {
        if (QString::fromUtf8(encoder.ip) == ip)
            return QString::fromUtf8(encoder.id);
    }
    return QString();
}

bool SplicingGridController::bindCell(int row, int col, const QString &ip)
{
    // The cell keeps the encoder's own id: its row in the source table is
    // what finds the encoder again when the grid is read next.
    const QString encoderId = encoderIdOf(ip);
    if (encoderId.isEmpty() || !m_hasSource)
        return false;
    const QByteArray encoderBytes = encoderId.toUtf8();
    const QByteArray sourceBytes = m_sourceId.toUtf8();
    // The store comes first: if it fails, neither the map nor the encoder hears of the binding.
    // The result speaks for the store, not for the command sent after it.
    if (SQLiteDB::SourceSplicingTable().setCellSubSource(encoderBytes.constData(), sourceBytes.constData(), row, col)
        != 0)
        return false;
    m_encoderIds.insert(ip, encoderId);
    sendSplice(ip, 1);
    return true;
}

bool SplicingGridController::unbind(const QString &ip)
{
    bool stored = true;
    // take removes the entry and gives an empty string when there is none; the store is then
    // skipped and counts as done.
    const QString encoderId = m_encoderIds.take(ip);
    if (!encoderId.isEmpty()) {
        const QByteArray encoderBytes = encoderId.toUtf8();
        const QByteArray sourceBytes = m_sourceId.toUtf8();
        stored = SQLiteDB::SourceSplicingTable().clearSubSource(encoderBytes.constData(), sourceBytes.constData()) == 0;
        // Put back after a failed store, so that a later unbind can try again.
        if (!stored)
            m_encoderIds.insert(ip, encoderId);
    }
    sendSplice(ip, 0);
    return stored;
}

bool SplicingGridController::sendSplice(const QString &ip, int enable) const
{
    return sendUdpJsonMessage(ip, setVencSplice(castAddressText(), enable));
}

bool SplicingGridController::storeLayout(const QList<SQLiteDB::SplicingCellInfo> &cells) const
{
    if (!m_hasSource || cells.isEmpty())
        return false;
    // Works on a copy because each cell must carry the source's id, which the caller need not fill
    // in. One id that setField refuses ends the call before the table is touched.
    QList<SQLiteDB::SplicingCellInfo> rows = cells;
    const QByteArray id = m_sourceId.toUtf8();
    for (SQLiteDB::SplicingCellInfo &cell : rows) {
        if (!SQLiteDB::setField(cell.source_id, id))
            return false;
    }
    return SQLiteDB::SourceSplicingTable().updateCells(rows) == 0;
}
