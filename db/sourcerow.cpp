/*
 * Turns the current row of a select into a source record, by column position. Each reader zeroes
 * the record, then walks the columns with a running index, so the select list and the reader must
 * change together. Optional columns sit at the end and are read only when the caller says that its
 * query has them.
 */
#include "db/sourcerow.h"

#include <cstring>

#include "db/sqlstatement.h"

namespace SQLiteDB {

namespace SourceRow {

// Reads columns 0 to 27, and with withServer also 28 and 29. Inserting a column in the middle
// shifts all later ones.
void readDevInfo(const SqlStatement &st, DataSSV_Source_DevInfo *info, bool withServer)
{
    // Without withServer, b_server and server_ip keep these zeros.
    std::memset(info, 0, sizeof *info);
    int c = 0;
    st.copyColumn(c++, info->id);
    info->dev_id = st.columnInt(c++);
    st.copyColumn(c++, info->name);
    info->type = uint16_t(st.columnInt(c++));
    st.copyColumn(c++, info->ip);
    info->port = st.columnInt(c++);
    st.copyColumn(c++, info->m_multicast_ip);
    info->m_multicast_port = st.columnInt(c++);
    st.copyColumn(c++, info->s_multicast_ip);
    info->s_multicast_port = st.columnInt(c++);
    st.copyColumn(c++, info->media_url);
    st.copyColumn(c++, info->sub_media_url);
    info->width = uint16_t(st.columnInt(c++));
    info->height = uint16_t(st.columnInt(c++));
    info->sub_width = uint16_t(st.columnInt(c++));
    info->sub_height = uint16_t(st.columnInt(c++));
    // From here to audio_mode the values are cut to 8 bits, so they must lie within 0 to 255; a
    // stored 300 would come out as 44.
    info->encode_type = uint8_t(st.columnInt(c++));
    info->fps = uint8_t(st.columnInt(c++));
    info->b_bframe = uint8_t(st.columnInt(c++));
    info->ref_frame = uint8_t(st.columnInt(c++));
    info->b_audio = uint8_t(st.columnInt(c++));
    info->audio_type = uint8_t(st.columnInt(c++));
    info->audio_width = uint8_t(st.columnInt(c++));
    info->audio_mode = uint8_t(st.columnInt(c++));
    // Read as 64 bits before the cast, as these two are unsigned 32-bit fields.
    info->audio_sample_rate = uint32_t(st.columnInt64(c++));
    info->audio_frame_cnt = uint32_t(st.columnInt64(c++));
    info->group_id = st.columnInt(c++);
    info->sort = st.columnInt64(c++);
    if (withServer) {
        info->b_server = uint8_t(st.columnInt(c++));
        st.copyColumn(c++, info->server_ip);
    }
}

// Returns the index of the first column not read, 15 without and 17 with the multicast part, so a
// caller can append columns of its own to the query.
int readSourceInfo(const SqlStatement &st, SourceInfo *info, bool withMulticast)
{
    // stream_type and time are not read here and stay 0, as do m_multicast_ip and group_id without
    // withMulticast.
    std::memset(info, 0, sizeof *info);
    int c = 0;
    info->dev_id = st.columnInt(c++);
    st.copyColumn(c++, info->ip);
    st.copyColumn(c++, info->name);
    st.copyColumn(c++, info->id);
    info->type = st.columnInt(c++);
    st.copyColumn(c++, info->media_url);
    st.copyColumn(c++, info->sub_media_url);
    info->b_audio = st.columnInt(c++);
    info->width = st.columnInt(c++);
    info->height = st.columnInt(c++);
    info->sub_width = st.columnInt(c++);
    info->sub_height = st.columnInt(c++);
    info->fps = st.columnInt(c++);
    info->b_server = uint8_t(st.columnInt(c++));
    st.copyColumn(c++, info->server_ip);
    if (withMulticast) {
        st.copyColumn(c++, info->m_multicast_ip);
        info->group_id = st.columnInt(c++);
    }
    return c;
}

} // namespace SourceRow

} // namespace SQLiteDB
