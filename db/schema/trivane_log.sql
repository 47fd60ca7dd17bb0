-- The log database "Trivane_Log.db" as it ships with the program: the
-- operation log and the camera list of the camera manager. The build turns
-- this text into the file (db/CMakeLists.txt). Conventions as in trivane.sql.

BEGIN;

-- The row id is assigned by the database. gen_time is in seconds since
-- 1970-01-01 00:00 UTC.
CREATE TABLE `dp_op_log` (
    `id` integer PRIMARY KEY AUTOINCREMENT,
    `userid` integer DEFAULT 0,
    `type` integer DEFAULT 0,
    `action` text DEFAULT '',
    `gen_time` integer DEFAULT 0,
    `client_ip` text DEFAULT ''
);

-- The first 29 columns of dp_source, in the same order and with the same types.
CREATE TABLE `dp_temp_source` (
    `id` text PRIMARY KEY,
    `dev_id` integer DEFAULT 0,
    `name` text DEFAULT '',
    `type` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `port` integer DEFAULT 0,
    `m_multicast_ip` text DEFAULT '',
    `m_multicast_port` integer DEFAULT 0,
    `s_multicast_ip` text DEFAULT '',
    `s_multicast_port` integer DEFAULT 0,
    `media_url` text DEFAULT '',
    `sub_media_url` text DEFAULT '',
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `sub_width` integer DEFAULT 0,
    `sub_height` integer DEFAULT 0,
    `encode_type` integer DEFAULT 0,
    `fps` integer DEFAULT 0,
    `b_bframe` integer DEFAULT 0,
    `ref_frame` integer DEFAULT 0,
    `b_audio` integer DEFAULT 0,
    `audio_type` integer DEFAULT 0,
    `audio_width` integer DEFAULT 0,
    `audio_mode` integer DEFAULT 0,
    `audio_sample_rate` integer DEFAULT 0,
    `audio_frame_cnt` integer DEFAULT 0,
    `gen_time` text DEFAULT '',
    `group_id` integer DEFAULT 0,
    `sort` integer DEFAULT 0
);

COMMIT;
