#pragma once

#include "db/datassvsourcedevinfo.h"
#include "db/sourceinfo.h"

// How the source readers turn the columns of "dp_source" (and of its copy in
// the log database) into records. Each reader selects the columns by name in
// the order given here, so the stored column order never matters.

// The full row but gen_time, in the order of DataSSV_Source_DevInfo; the
// log database's copy lacks the last two.
#define SOURCE_DEVINFO_COLUMNS                                                                                       \
    "`id`,`dev_id`,`name`,`type`,`ip`,`port`,`m_multicast_ip`,`m_multicast_port`,`s_multicast_ip`,"                  \
    "`s_multicast_port`,`media_url`,`sub_media_url`,`width`,`height`,`sub_width`,`sub_height`,`encode_type`,`fps`,"  \
    "`b_bframe`,`ref_frame`,`b_audio`,`audio_type`,`audio_width`,`audio_mode`,`audio_sample_rate`,"                  \
    "`audio_frame_cnt`,`group_id`,`sort`"
#define SOURCE_DEVINFO_SERVER_COLUMNS ",`b_server`,`server_ip`"

// The columns of a SourceInfo: the first fifteen are read by every reader, the
// last two by those of the source table itself.
#define SOURCE_INFO_COLUMNS(p)                                                                                       \
    p "`dev_id`, " p "`ip`, " p "`name`, " p "`id`, " p "`type`, " p "`media_url`, " p "`sub_media_url`, " p         \
      "`b_audio`, " p "`width`, " p "`height`, " p "`sub_width`, " p "`sub_height`, " p "`fps`, " p "`b_server`, " p \
      "`server_ip`"
#define SOURCE_INFO_MULTICAST_COLUMNS(p) ", " p "`m_multicast_ip`, " p "`group_id`"

namespace SQLiteDB {

class SqlStatement;

namespace SourceRow {

// Clears the record and fills it from the columns above; withServer reads the
// two last ones too.
void readDevInfo(const SqlStatement &st, DataSSV_Source_DevInfo *info, bool withServer);
// Clears the record and fills it from the first fifteen columns, and from the
// two multicast ones when withMulticast; the next column index is returned.
int readSourceInfo(const SqlStatement &st, SourceInfo *info, bool withMulticast);

} // namespace SourceRow

} // namespace SQLiteDB
