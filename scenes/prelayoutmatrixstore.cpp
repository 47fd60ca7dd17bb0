/*
 * Builds database rows for one output's preset layout and hands them to table objects created for
 * each call, so nothing read or written is cached here. Window inserts and updates go through
 * windowRow(), which keys the row by window id, matrix id and address; the partial updates fill
 * just the fields they are about and leave blanks in the rest. load() goes the other way, pairing
 * stored rows with the caller's sources. clearOutput() and fillOutput() combine window and audio
 * writes so that both tables describe the same state.
 */
#include "scenes/prelayoutmatrixstore.h"

#include <cstring>

#include "app/utf8text.h"
#include "db/matrixlayoutaudiostatetable.h"
#include "db/matrixlayoutwindowtable.h"
#include "db/sourcetable.h"

namespace {

constexpr int kStreamServer = 1;
constexpr int kStreamAddressRow = 2;
constexpr int kStreamAddressType = 5;

} // namespace

PreLayoutMatrixStore::PreLayoutMatrixStore(int matrixId, const QString &ip)
    : m_matrixId(matrixId), m_ip(ip), m_ipBytes(ip.toLatin1())
{
}

// The server flag is tested first and wins over the type: a source of type 5 with b_server 1 gives
// 1, type 5 without it gives 2, and type 3 without it gives 0.
int PreLayoutMatrixStore::rowSourceType(const SourceInfo &source)
{
    if (source.b_server == 1)
        return kStreamServer;
    return source.type == kStreamAddressType ? kStreamAddressRow : 0;
}

SQLiteDB::WindowInfo PreLayoutMatrixStore::windowRow(int id, const QRect &rect, int level,
                                                     const SourceInfo &source) const
{
    SQLiteDB::WindowInfo row;
    // Zeroing first gives defined values to the fields not set below and to the unused tail of
    // each text array.
    std::memset(&row, 0, sizeof row);
    row.id = id;
    row.wall_id = m_matrixId;
    copyUtf8Field(row.ip, m_ipBytes);
    row.left = rect.x();
    row.top = rect.y();
    row.width = rect.width();
    row.height = rect.height();
    row.input_id = source.dev_id;
    row.level = level;
    row.user_id = 0;
    // The byte count is that of the row's field, so the source's array must be at least as long.
    // The forced last zero ends the text even when it fills the whole array; the same holds for
    // both URLs below.
    std::memcpy(row.source_id, source.id, sizeof row.source_id);
    row.source_id[sizeof row.source_id - 1] = 0;
    row.source_type = rowSourceType(source);
    std::memcpy(row.media_url, source.media_url, sizeof row.media_url);
    row.media_url[sizeof row.media_url - 1] = 0;
    std::memcpy(row.sub_media_url, source.sub_media_url, sizeof row.sub_media_url);
    row.sub_media_url[sizeof row.sub_media_url - 1] = 0;
    row.stream_type = source.stream_type;
    row.has_audio = source.b_audio;
    return row;
}

SQLiteDB::AudioStateInfo PreLayoutMatrixStore::idleAudio(int matrixId, const QString &ip)
{
    SQLiteDB::AudioStateInfo state;
    std::memset(&state, 0, sizeof state);
    state.wall_id = matrixId;
    // -1 means no window, because 0 is a real window id (fillOutput() uses it).
    state.win_id = -1;
    state.status = 0;
    state.source_type = 0;
    state.volume = 100;
    copyUtf8Field(state.ip, ip.toLatin1());
    return state;
}

void PreLayoutMatrixStore::createWindow(int id, const QRect &rect, int level, const SourceInfo &source)
{
    const SQLiteDB::WindowInfo row = windowRow(id, rect, level, source);
    SQLiteDB::MatrixLayoutWindowTable().Create_Window(&row);
}

void PreLayoutMatrixStore::storeRect(int id, const QRect &rect)
{
    SourceInfo none;
    std::memset(&none, 0, sizeof none);
    // Level 0 and the blank source are fillers. Passed to a call that writes whole rows, this row
    // would wipe the window's level and source.
    SQLiteDB::WindowInfo row = windowRow(id, rect, 0, none);
    SQLiteDB::MatrixLayoutWindowTable().Modify_Window_Rect(&row);
}

void PreLayoutMatrixStore::storeSource(int id, const SourceInfo &source)
{
    // The null rectangle and level 0 are fillers here, as the blank source is in storeRect().
    SQLiteDB::WindowInfo row = windowRow(id, QRect(), 0, source);
    SQLiteDB::MatrixLayoutWindowTable().Modify_Window_Source(&row);
}

void PreLayoutMatrixStore::storeStreamType(int id, int streamType)
{
    SourceInfo none;
    std::memset(&none, 0, sizeof none);
    // windowRow() takes the stream type from the source, so the blank source has to carry it.
    none.stream_type = streamType;
    SQLiteDB::WindowInfo row = windowRow(id, QRect(), 0, none);
    SQLiteDB::MatrixLayoutWindowTable().Modify_Window_Stream_Type(&row);
}

void PreLayoutMatrixStore::deleteWindow(int id)
{
    SQLiteDB::MatrixLayoutWindowTable().Delete_Window(id, m_matrixId, m_ipBytes.constData());
}

void PreLayoutMatrixStore::clearWindows()
{
    SQLiteDB::MatrixLayoutWindowTable().Clear_Wall_Windows(m_matrixId, m_ipBytes.constData());
}

void PreLayoutMatrixStore::storeAudio(const SQLiteDB::AudioStateInfo &state)
{
    SQLiteDB::MatrixLayoutAudioStateTable().updateStatus(&state);
}

void PreLayoutMatrixStore::storeVolume(const SQLiteDB::AudioStateInfo &state)
{
    SQLiteDB::MatrixLayoutAudioStateTable().updateVolume(&state);
}

void PreLayoutMatrixStore::storeMute(const SQLiteDB::AudioStateInfo &state)
{
    SQLiteDB::MatrixLayoutAudioStateTable().updateMute(&state);
}

bool PreLayoutMatrixStore::readAudio(SQLiteDB::AudioStateInfo *state)
{
    return SQLiteDB::MatrixLayoutAudioStateTable().getOne(m_matrixId, m_ipBytes.constData(), state) == 0;
}

void PreLayoutMatrixStore::clearOutput()
{
    clearWindows();
    storeAudio(idleAudio(m_matrixId, m_ip));
}

void PreLayoutMatrixStore::fillOutput(const SourceInfo &source, int width, int height)
{
    // Clearing first frees id 0 for the new window and removes windows that would otherwise stay
    // beside it.
    clearOutput();
    createWindow(0, QRect(0, 0, width, height), 0, source);
    SQLiteDB::AudioStateInfo state = idleAudio(m_matrixId, m_ip);
    // This must match the id passed to createWindow() above, as it ties the sound to that window.
    state.win_id = 0;
    state.status = 1;
    state.source_type = source.type;
    copyUtf8Field(state.source_id, fieldText(source.id));
    copyUtf8Field(state.source_url, fieldText(source.media_url));
    copyUtf8Field(state.source_name, fieldText(source.name));
    copyUtf8Field(state.m_multicast_ip, fieldText(source.m_multicast_ip));
    storeAudio(state);
}

QVector<PreLayoutMatrixStore::Stored> PreLayoutMatrixStore::load(const QList<SourceInfo> &sources, int *keptHidden)
{
    QVector<SQLiteDB::WindowInfo> rows;
    SQLiteDB::MatrixLayoutWindowTable().Get_Windows(m_matrixId, m_ipBytes.constData(), rows);
    QVector<Stored> shown;
    int kept = 0;
    // The rows are already in memory, so deleting from the table inside the loop is harmless. With
    // three rows, one source listed, one only in the database and one gone, a single window is
    // returned, keptHidden is 1 and one row is deleted.
    for (const SQLiteDB::WindowInfo &row : qAsConst(rows)) {
        const QString id = fieldText(row.source_id);
        const SourceInfo *found = findSourceById(sources, id);
        if (found) {
            Stored item;
            item.row = row;
            item.source = *found;
            // The window's own stored stream replaces the one in the source list, so a reload
            // keeps the stream chosen for that window.
            item.source.stream_type = row.stream_type;
            shown.append(item);
            continue;
        }
        // Only a source the database no longer has takes its window along;
        // a list not loaded yet must not wipe the layout.
        bool stored = true;
        const QByteArray key = id.toUtf8();
        // Deletion needs both a successful query (0) and a clear "not stored"; a failed query
        // counts the window as kept.
        if (SQLiteDB::SourceTable().hasSource(key.constData(), &stored) == 0 && !stored)
            deleteWindow(row.id);
        else
            ++kept;
    }
    if (keptHidden)
        *keptHidden = kept;
    return shown;
}
