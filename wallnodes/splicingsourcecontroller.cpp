/*
 * Keeps the splicing sources of user 0 in the source table: lists them, adds one with its cells
 * and deletes one. The add path checks name and grid, fetches a free multicast address, then
 * builds the record and its cells and hands both to a single table call, repeating with a later
 * key while that call reports a taken id. The record's id links the parts, as each cell carries it
 * as source_id.
 */
#include "wallnodes/splicingsourcecontroller.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "app/hexhelpers.h"
#include "app/timehelpers.h"
#include "db/recordfield.h"

namespace {

// Two sources added within one millisecond still get different keys.
qint64 nextKeyMsecs()
{
    static std::atomic<qint64> last{0};
    // With last at 1000 and the clock still at 1000 the caller gets 1001; a clock set back also
    // goes on counting from last. When another thread changes last first, the failed exchange
    // reloads previous and the loop chooses again.
    qint64 now = getCurrentMSecs();
    qint64 previous = last.load();
    for (;;) {
        const qint64 next = std::max(now, previous + 1);
        if (last.compare_exchange_weak(previous, next))
            return next;
    }
}

// How often an id that is taken is tried again with a later key.
constexpr int kIdAttempts = 8;

} // namespace

SplicingSourceController::SplicingSourceController(SQLiteDB::MulticastRange range) : m_range(range) {}

bool SplicingSourceController::sources(QList<DataSSV_Source_DevInfo> *out) const
{
    return SQLiteDB::SourceTable().getAllBySourceType(*out, kSourceType, kUserId) == 0;
}

void SplicingSourceController::buildSourceRecord(DataSSV_Source_DevInfo *out, int devId, const QString &name,
                                                 qint64 msecs)
{
    const QString key = md5Hex(name + QString::number(msecs));
    // Whatever is not assigned below stays zero; width, height and the multicast address are
    // filled in by add().
    std::memset(out, 0, sizeof *out);
    const QByteArray mainUrl = QStringLiteral("encodersplicing:%1/stream=0").arg(key).toUtf8();
    SQLiteDB::setField(out->media_url, mainUrl);
    SQLiteDB::setField(out->sub_media_url, QStringLiteral("encodersplicing:%1/stream=1").arg(key).toUtf8());
    SQLiteDB::setField(out->name, name.toUtf8());
    out->dev_id = devId;
    out->type = kSourceType;
    out->port = 0;
    out->m_multicast_port = kMainMulticastPort;
    out->sub_width = 1280;
    out->sub_height = 720;
    out->encode_type = 0;
    out->fps = 60;
    out->b_bframe = 0;
    out->ref_frame = 1;
    out->b_audio = 1;
    out->audio_type = 0;
    out->audio_width = 1;
    out->audio_mode = 1;
    out->audio_sample_rate = 48000;
    out->audio_frame_cnt = 480;
    // The id depends on nothing but name and msecs, so a retry needs a new time to get a new id.
    SQLiteDB::setField(out->id, md5Hex(QString::fromUtf8(mainUrl)).toUtf8());
}

QList<SQLiteDB::SplicingCellInfo> SplicingSourceController::initialCells(const char *sourceId, int rows, int cols)
{
    QList<SQLiteDB::SplicingCellInfo> cells;
    cells.reserve(rows * cols);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            SQLiteDB::SplicingCellInfo cell;
            std::memset(&cell, 0, sizeof cell);
            SQLiteDB::setField(cell.source_id, QByteArray(sourceId));
            cell.row = i;
            cell.col = j;
            // Row 1, column 2 lands at left 3840, top 1080.
            cell.left = j * kCellWidth;
            cell.top = i * kCellHeight;
            cell.width = kCellWidth;
            cell.height = kCellHeight;
            cells.append(cell);
        }
    }
    return cells;
}

std::string SplicingSourceController::nextMulticastIp() const
{
    return SQLiteDB::SourceTable().nextSplicingMulticastIp(m_range).toStdString();
}

SplicingSourceController::AddResult SplicingSourceController::add(const QString &name, int rows, int cols,
                                                                  DataSSV_Source_DevInfo *added)
{
    if (name.isEmpty())
        return AddResult::EmptyName;
    // Cut, a name could end inside a character; it is refused instead.
    const QByteArray nameBytes = name.toUtf8();
    // The limit counts UTF-8 bytes: 21 three-byte characters (63) pass, 22 (66) do not.
    if (nameBytes.size() > kMaxNameBytes || nameBytes.contains('\0'))
        return AddResult::NameTooLong;
    if (rows < 1 || rows > kMaxSide || cols < 1 || cols > kMaxSide)
        return AddResult::BadRowsOrCols;
    // One address serves all attempts, since a retry changes only the key.
    const std::string address = nextMulticastIp();
    if (address.empty())
        return AddResult::NoFreeAddress;

    SQLiteDB::SourceTable table;
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        DataSSV_Source_DevInfo record;
        buildSourceRecord(&record, 0, name, nextKeyMsecs());
        // The check above keeps both counts within 1 to 99, so the cast to 16 bits loses nothing.
        record.width = uint16_t(rows);
        record.height = uint16_t(cols);
        SQLiteDB::setField(record.m_multicast_ip, QByteArray::fromStdString(address));
        const int rc = table.addSplicing(&record, kUserId, initialCells(record.id, rows, cols), m_range);
        if (rc == 0) {
            if (added)
                *added = record;
            return AddResult::Added;
        }
        // Another installation made a source with this key: a later
        // millisecond gives another.
        if (rc != 2)
            break;
    }
    // Reached at once for a code other than 0 and 2, or after eight taken ids in a row; added is
    // then untouched.
    return AddResult::Failed;
}

bool SplicingSourceController::remove(const QString &id)
{
    const QByteArray bytes = id.toUtf8();
    return !bytes.isEmpty() && SQLiteDB::SourceTable().del(bytes.constData()) == 0;
}
