-- The main database "Trivane.db" as it ships with the program. The build turns
-- this text into the file (db/CMakeLists.txt); no binary database is kept.
--
-- Rules followed throughout:
-- * Types: "integer" for every integer column (the 64-bit source sort too),
--   "text" for texts. Where a column's type is not known from its use, it is
--   text and says so.
-- * Column order is part of the schema: some readers take whole rows by
--   position (dp_wall_node, dp_matrix, dp_sourcegroup, dp_power, dp_ir).
-- * Every column that some INSERT leaves out has a DEFAULT, so that such rows
--   read back as 0 or an empty text rather than NULL.
-- * The schema stays permissive: these files travel between installations and
--   statements are forwarded to peers, so there are no UNIQUE or FOREIGN KEY
--   constraints. Primary keys exist only where the writers replace rows by id
--   anyway, or where the database must assign the id.
-- * The columns that the start-up upgrade adds to older files are declared here
--   as the upgrade adds them ("<type> NOT NULL DEFAULT 0"), except that the
--   text ones default to an empty text (the upgrade can only write 0; a row
--   that an older file already held then reads "0").
-- * The five tables that the upgrade creates when missing (dp_ir,
--   dp_source_splicing, dp_power, dp_place_source, dp_place_sourcegroup) use
--   exactly the upgrade's CREATE statements, so an upgraded file and a shipped
--   one hold the same definition.

BEGIN;

-- Walls -----------------------------------------------------------------------

CREATE TABLE `dp_wall` (
    `id` integer PRIMARY KEY,
    `name` text DEFAULT '',
    `sort` integer DEFAULT 0,
    `gen_time` integer DEFAULT 0,
    `screen_type` integer DEFAULT 0,
    `layout_split_mode` integer DEFAULT 0,
    `rows` integer DEFAULT 0,
    `cols` integer DEFAULT 0,
    `unitw` integer DEFAULT 0,
    `unith` integer DEFAULT 0,
    `hz` integer DEFAULT 0,
    `timing` integer DEFAULT 0,
    `ledw` integer DEFAULT 0,
    `ledh` integer DEFAULT 0,
    `place_id` integer DEFAULT 0,
    `grid_standard` integer DEFAULT 0,
    `grid_row` integer DEFAULT 0,
    `grid_col` integer DEFAULT 0,
    `grid_mode` integer DEFAULT 0,
    `grid_tw` integer DEFAULT 0,
    `grid_th` integer DEFAULT 0,
    `audio_mode` integer DEFAULT 0,
    `node_type` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `node_r_level` integer DEFAULT 0,
    `open_protocol` integer DEFAULT 0,
    `rotation` integer DEFAULT 0,
    `pic_mode` integer DEFAULT 0,
    `pic_path` text DEFAULT '',
    `client_pic_path` text DEFAULT '',
    `free_open_mode` integer DEFAULT 0,
    `overlay_mode` integer DEFAULT 0,
    `edge_left` integer NOT NULL DEFAULT 0,
    `edge_top` integer NOT NULL DEFAULT 0,
    `edge_right` integer NOT NULL DEFAULT 0,
    `edge_bottom` integer NOT NULL DEFAULT 0,
    `kvm_mode` integer NOT NULL DEFAULT 0
);

-- Background pictures of a wall. Only emptied (by wall id) by the program; its
-- other columns are unknown.
CREATE TABLE `dp_wallpic` (
    `wall_id` integer DEFAULT 0
);

-- Cells of a wall, read by position in this order.
CREATE TABLE `dp_wall_node` (
    `ip` text DEFAULT '',
    `wall_id` integer DEFAULT 0,
    `row` integer DEFAULT 0,
    `col` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `unit_w` integer NOT NULL DEFAULT 0,
    `unit_h` integer NOT NULL DEFAULT 0,
    `edge_left` integer NOT NULL DEFAULT 0,
    `edge_top` integer NOT NULL DEFAULT 0,
    `edge_right` integer NOT NULL DEFAULT 0,
    `edge_bottom` integer NOT NULL DEFAULT 0
);

CREATE TABLE `dp_wall_audio_node` (
    `ip` text DEFAULT '',
    `wall_id` integer DEFAULT 0
);

CREATE TABLE `dp_wall_window` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `user_id` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `input_id` integer DEFAULT 0,
    `level` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_type` integer DEFAULT 0,
    `media_url` text DEFAULT '',
    `sub_media_url` text DEFAULT '',
    `stream_type` integer DEFAULT 0,
    `has_audio` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

CREATE TABLE `dp_wall_layout_window` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `user_id` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `input_id` integer DEFAULT 0,
    `level` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_type` integer DEFAULT 0,
    `media_url` text DEFAULT '',
    `sub_media_url` text DEFAULT '',
    `stream_type` integer DEFAULT 0,
    `has_audio` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

-- Windows put aside while a wall's windows are hidden; no Part lists its
-- columns: those of the matrix twin without the output address.
CREATE TABLE `dp_wall_hide_window` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `user_id` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `input_id` integer DEFAULT 0,
    `level` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_type` integer DEFAULT 0,
    `media_url` text DEFAULT '',
    `sub_media_url` text DEFAULT '',
    `stream_type` integer DEFAULT 0,
    `has_audio` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT '',
    `scene_id` integer DEFAULT 0
);

-- A window id of -1 means no window; 100 is the volume of a new audio state.
CREATE TABLE `dp_wall_audiostate` (
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `win_id` integer DEFAULT -1,
    `volume` integer DEFAULT 100,
    `mute` integer DEFAULT 0,
    `delay` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_url` text DEFAULT '',
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

CREATE TABLE `dp_wall_layout_audiostate` (
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `win_id` integer DEFAULT -1,
    `volume` integer DEFAULT 100,
    `mute` integer DEFAULT 0,
    `delay` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_url` text DEFAULT '',
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

-- No Part lists its columns: those of the matrix twin without the address.
CREATE TABLE `dp_wall_hide_audiostate` (
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `win_id` integer DEFAULT -1,
    `volume` integer DEFAULT 100,
    `mute` integer DEFAULT 0,
    `delay` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_url` text DEFAULT '',
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT '',
    `scene_id` integer DEFAULT 0
);

-- Preset layouts of a wall. Only emptied by the program; its columns are unknown.
CREATE TABLE `dp_wall_layout` (
    `wall_id` integer DEFAULT 0
);

CREATE TABLE `dp_wall_scene` (
    `id` integer DEFAULT 0,
    `user_id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `sort` integer DEFAULT 0,
    `name` text DEFAULT ''
);

CREATE TABLE `dp_wall_scene_window` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `user_id` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `input_id` integer DEFAULT 0,
    `level` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_type` integer DEFAULT 0,
    `media_url` text DEFAULT '',
    `sub_media_url` text DEFAULT '',
    `stream_type` integer DEFAULT 0,
    `has_audio` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT '',
    `scene_id` integer DEFAULT 0
);

CREATE TABLE `dp_wall_scene_audiostate` (
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `win_id` integer DEFAULT -1,
    `volume` integer DEFAULT 100,
    `mute` integer DEFAULT 0,
    `delay` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_url` text DEFAULT '',
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT '',
    `scene_id` integer DEFAULT 0
);

CREATE TABLE `dp_wall_plan` (
    `id` integer DEFAULT 0,
    `user_id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `name` text DEFAULT ''
);

-- Steps of a plan, read back in insertion (rowid) order.
CREATE TABLE `dp_wall_plan_scene` (
    `wall_id` integer DEFAULT 0,
    `plan_id` integer DEFAULT 0,
    `scene_id` integer DEFAULT 0,
    `time` integer DEFAULT 0
);

CREATE TABLE `dp_wall_osd` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `x` integer DEFAULT 0,
    `y` integer DEFAULT 0,
    `font_size` integer DEFAULT 0,
    `font_id` integer DEFAULT 0,
    `action` integer DEFAULT 0,
    `direction` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `speed` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `opacity` integer DEFAULT 0,
    `bold` integer NOT NULL DEFAULT 0,
    `content` text DEFAULT '',
    `color` text DEFAULT '',
    `bg_color` text DEFAULT ''
);

CREATE TABLE `dp_wall_osd_mark` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `x` integer DEFAULT 0,
    `y` integer DEFAULT 0,
    `font_size` integer DEFAULT 0,
    `font_id` integer DEFAULT 0,
    `action` integer DEFAULT 0,
    `direction` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `speed` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `content` text DEFAULT '',
    `color` text DEFAULT '',
    `bg_color` text DEFAULT ''
);

CREATE TABLE `dp_wall_grid` (
    `wall_id` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0
);

CREATE TABLE `dp_user_wall` (
    `user_id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0
);

-- Split layouts ---------------------------------------------------------------

CREATE TABLE `dp_grid` (
    `id` integer PRIMARY KEY,
    `name` text DEFAULT '',
    `grid_standard` integer DEFAULT 0,
    `grid_row` integer DEFAULT 0,
    `grid_col` integer DEFAULT 0,
    `grid_mode` integer DEFAULT 0,
    `grid_tw` integer DEFAULT 0,
    `grid_th` integer DEFAULT 0,
    `sort` integer DEFAULT 0,
    `wall_type` integer DEFAULT 0
);

CREATE TABLE `dp_grid_layout` (
    `grid_id` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0
);

CREATE TABLE `dp_grid_mark` (
    `grid_id` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `font` integer DEFAULT 0,
    `opacity` integer DEFAULT 0,
    `text` text DEFAULT '',
    `fcolor` text DEFAULT '',
    `bcolor` text DEFAULT ''
);

-- Devices ---------------------------------------------------------------------

-- Known output devices; the writers keep one row per ip and per id.
CREATE TABLE `dp_output_id` (
    `id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `name` text DEFAULT '',
    `dev_type` integer DEFAULT 0,
    `dev_model` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `state` integer DEFAULT 0,
    `hz` integer DEFAULT 0
);

-- Input ids per device, keyed by ip. Nothing inserts into it; only ip is used.
CREATE TABLE `dp_input_id` (
    `ip` text DEFAULT '',
    `input_id` integer DEFAULT 0
);

-- Commands queued for nodes. Only emptied by the program; its columns are unknown.
CREATE TABLE `dp_node_cmd` (
    `ip` text DEFAULT ''
);

-- Matrices --------------------------------------------------------------------

-- Read with SELECT * in this order.
CREATE TABLE `dp_matrix` (
    `id` integer PRIMARY KEY,
    `name` text DEFAULT '',
    `sort` integer DEFAULT 0,
    `place_id` integer DEFAULT 0,
    `row` integer DEFAULT 0,
    `col` integer DEFAULT 0,
    `audio_mode` integer DEFAULT 0,
    `protocol` integer DEFAULT 0
);

-- The row id is assigned by the database.
CREATE TABLE `dp_matrix_outputs` (
    `id` integer PRIMARY KEY AUTOINCREMENT,
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `channel` integer DEFAULT 0,
    `sort` integer DEFAULT 0,
    `grid_mode_name` text DEFAULT '',
    `grid_standard` integer DEFAULT 0,
    `grid_row` integer DEFAULT 0,
    `grid_col` integer DEFAULT 0,
    `grid_mode` integer DEFAULT 0,
    `grid_tw` integer DEFAULT 0,
    `grid_th` integer DEFAULT 0,
    `audio_mode` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `open_protocol` integer DEFAULT 0,
    `rotation` integer DEFAULT 0,
    `pic_path` text DEFAULT '',
    `client_pic_path` text DEFAULT '',
    `free_open_mode` integer DEFAULT 0,
    `overlay_mode` integer DEFAULT 0,
    `kvm_mode` integer NOT NULL DEFAULT 0
);

CREATE TABLE `dp_matrix_outputs_grid` (
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `channel` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0
);

CREATE TABLE `dp_matrix_window` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `user_id` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `input_id` integer DEFAULT 0,
    `level` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_type` integer DEFAULT 0,
    `media_url` text DEFAULT '',
    `sub_media_url` text DEFAULT '',
    `stream_type` integer DEFAULT 0,
    `has_audio` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

CREATE TABLE `dp_matrix_layout_window` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `user_id` integer DEFAULT 0,
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `input_id` integer DEFAULT 0,
    `level` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_type` integer DEFAULT 0,
    `media_url` text DEFAULT '',
    `sub_media_url` text DEFAULT '',
    `stream_type` integer DEFAULT 0,
    `has_audio` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

-- The columns of dp_matrix_scene_window (the copies carry scene_id 0).
CREATE TABLE `dp_matrix_hide_window` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `scene_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `input_id` integer DEFAULT 0,
    `level` integer DEFAULT 0,
    `user_id` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_type` integer DEFAULT 0,
    `media_url` text DEFAULT '',
    `sub_media_url` text DEFAULT '',
    `stream_type` integer DEFAULT 0,
    `has_audio` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

CREATE TABLE `dp_matrix_audiostate` (
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `win_id` integer DEFAULT -1,
    `volume` integer DEFAULT 100,
    `mute` integer DEFAULT 0,
    `delay` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_url` text DEFAULT '',
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

-- Its columns are implied by its users: those of dp_matrix_audiostate.
CREATE TABLE `dp_matrix_layout_audiostate` (
    `wall_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `win_id` integer DEFAULT -1,
    `volume` integer DEFAULT 100,
    `mute` integer DEFAULT 0,
    `delay` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_url` text DEFAULT '',
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

CREATE TABLE `dp_matrix_hide_audiostate` (
    `wall_id` integer DEFAULT 0,
    `scene_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `win_id` integer DEFAULT -1,
    `volume` integer DEFAULT 100,
    `mute` integer DEFAULT 0,
    `delay` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_url` text DEFAULT '',
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

CREATE TABLE `dp_matrix_scene` (
    `id` integer DEFAULT 0,
    `name` text DEFAULT '',
    `user_id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `sort` integer DEFAULT 0
);

CREATE TABLE `dp_matrix_scene_window` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `scene_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `left` integer DEFAULT 0,
    `top` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `input_id` integer DEFAULT 0,
    `level` integer DEFAULT 0,
    `user_id` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_type` integer DEFAULT 0,
    `media_url` text DEFAULT '',
    `sub_media_url` text DEFAULT '',
    `stream_type` integer DEFAULT 0,
    `has_audio` integer DEFAULT 0,
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

CREATE TABLE `dp_matrix_scene_audiostate` (
    `wall_id` integer DEFAULT 0,
    `scene_id` integer DEFAULT 0,
    `ip` text DEFAULT '',
    `win_id` integer DEFAULT -1,
    `volume` integer DEFAULT 100,
    `mute` integer DEFAULT 0,
    `delay` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_url` text DEFAULT '',
    `protocol` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

CREATE TABLE `dp_matrix_plan` (
    `id` integer DEFAULT 0,
    `name` text DEFAULT '',
    `user_id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `status` integer DEFAULT 0
);

-- Steps of a plan, read back in insertion (rowid) order.
CREATE TABLE `dp_matrix_plan_scene` (
    `wall_id` integer DEFAULT 0,
    `plan_id` integer DEFAULT 0,
    `scene_id` integer DEFAULT 0,
    `time` integer DEFAULT 0
);

CREATE TABLE `dp_matrix_output_osd` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `x` integer DEFAULT 0,
    `y` integer DEFAULT 0,
    `font_size` integer DEFAULT 0,
    `font_id` integer DEFAULT 0,
    `action` integer DEFAULT 0,
    `direction` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `speed` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `opacity` integer DEFAULT 0,
    `bold` integer NOT NULL DEFAULT 0,
    `ip` text DEFAULT '',
    `content` text DEFAULT '',
    `color` text DEFAULT '',
    `bg_color` text DEFAULT ''
);

CREATE TABLE `dp_matrix_output_osd_mark` (
    `id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0,
    `x` integer DEFAULT 0,
    `y` integer DEFAULT 0,
    `font_size` integer DEFAULT 0,
    `font_id` integer DEFAULT 0,
    `action` integer DEFAULT 0,
    `direction` integer DEFAULT 0,
    `status` integer DEFAULT 0,
    `speed` integer DEFAULT 0,
    `width` integer DEFAULT 0,
    `height` integer DEFAULT 0,
    `content` text DEFAULT '',
    `color` text DEFAULT '',
    `bg_color` text DEFAULT ''
);

-- Preset layouts of a matrix. Only emptied by the program; its columns are unknown.
CREATE TABLE `dp_matrix_layout` (
    `wall_id` integer DEFAULT 0
);

-- The matrix id is stored in wall_id.
CREATE TABLE `dp_user_matrix` (
    `user_id` integer DEFAULT 0,
    `wall_id` integer DEFAULT 0
);

-- Sources ---------------------------------------------------------------------

-- The id is the lower-case hexadecimal MD5 digest of a text.
CREATE TABLE `dp_source` (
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
    `sort` integer DEFAULT 0,
    `b_server` integer DEFAULT 0,
    `server_ip` text DEFAULT ''
);

-- A new source's proposed address is looked up among the stored ones.
CREATE INDEX `idx_source_multicast` ON `dp_source` (`m_multicast_ip`);

-- At most one row: the last multicast address handed out.
CREATE TABLE `dp_max_multicast` (
    `ip` text DEFAULT ''
);

CREATE TABLE `dp_recycle_multicast` (
    `ip` text DEFAULT ''
);

CREATE TABLE `dp_source_extension` (
    `id` text DEFAULT '',
    `rel_pos_x` integer DEFAULT 0,
    `rel_pos_y` integer DEFAULT 0,
    `rel_mode` integer NOT NULL DEFAULT 0,
    `rel_ip` text NOT NULL DEFAULT ''
);

CREATE TABLE `dp_source_ipc_extension` (
    `id` text DEFAULT '',
    `web_svc` text DEFAULT '',
    `media_svc` text DEFAULT '',
    `ptz_url` text DEFAULT '',
    `image_url` text DEFAULT ''
);

-- Entries of a polling source, one per (source_id, sub_source_id).
CREATE TABLE `dp_source_plan` (
    `source_id` text DEFAULT '',
    `sub_source_id` text DEFAULT '',
    `time` integer DEFAULT 0,
    `sort` integer DEFAULT 0
);

-- Cells of a splicing source (the upgrade's statement).
CREATE TABLE "dp_source_splicing" (
  "source_id" text(33) NOT NULL,
  "sub_source_id" text(33) NOT NULL,
  "row" integer NOT NULL DEFAULT 10,
  "col" integer NOT NULL DEFAULT 0,
  "left" integer NOT NULL DEFAULT 0,
  "top" integer NOT NULL DEFAULT 0,
  "width" integer NOT NULL DEFAULT 3840,
  "height" integer NOT NULL DEFAULT 2160
);

-- Read by position in this order. Nothing writes path; its type is not known
-- from its use, so it is text.
CREATE TABLE `dp_sourcegroup` (
    `id` integer PRIMARY KEY,
    `name` text DEFAULT '',
    `parent_id` integer DEFAULT 0,
    `path` text DEFAULT '',
    `sort` integer DEFAULT 0,
    `gen_time` integer DEFAULT 0,
    `update_time` integer DEFAULT 0
);

CREATE TABLE `dp_user_source` (
    `user_id` integer DEFAULT 0,
    `source_id` text DEFAULT '',
    `source_name` text DEFAULT '',
    `trans_type` integer DEFAULT 0
);

-- Rights and place links are tested before every insert and go with their
-- source: looked up by source id.
CREATE INDEX `idx_user_source_source` ON `dp_user_source` (`source_id`);

CREATE TABLE `dp_user_sourcegroup` (
    `user_id` integer DEFAULT 0,
    `group_id` integer DEFAULT 0
);

-- Places ----------------------------------------------------------------------

CREATE TABLE `dp_place` (
    `id` integer PRIMARY KEY,
    `name` text DEFAULT '',
    `sort` integer DEFAULT 0,
    `gen_time` integer DEFAULT 0,
    `update_time` integer DEFAULT 0
);

-- The upgrade's statements.
CREATE TABLE "dp_place_source" (
  "place_id" integer(16) NOT NULL,
  "source_id" text(64) NOT NULL
);

CREATE INDEX `idx_place_source_source` ON `dp_place_source` (`source_id`);

CREATE TABLE "dp_place_sourcegroup" (
  "place_id" integer(16) NOT NULL,
  "group_id" INTEGER NOT NULL
);

CREATE TABLE `dp_user_place` (
    `user_id` integer DEFAULT 0,
    `place_id` integer DEFAULT 0
);

-- Users -----------------------------------------------------------------------

-- A new account's id is 1 + the highest id; on an empty table that is NULL, and
-- only a rowid alias then gives it 1. The login times stay NULL until the
-- first and second login.
CREATE TABLE `dp_user` (
    `id` integer PRIMARY KEY,
    `name` text DEFAULT '',
    `pwd` text DEFAULT '',
    `gen_time` text DEFAULT '',
    `login_time` text DEFAULT NULL,
    `last_login_time` text DEFAULT NULL,
    `login_cnt` integer DEFAULT 0,
    `token` text DEFAULT ''
);

-- Login sessions. Only emptied by the program; its columns are unknown.
CREATE TABLE `dp_login_state` (
    `user_id` integer DEFAULT 0
);

-- Timed tasks and infrared codes (the upgrade's statements) --------------------

CREATE TABLE  if not exists 'dp_power' (
  'id' integer NOT NULL,
  'name' text NOT NULL DEFAULT '',
  'ip' text NOT NULL DEFAULT '',
  'mouth' text NOT NULL,
  'week' text NOT NULL DEFAULT '',
  'time' text NOT NULL DEFAULT '',
  'mode' integer NOT NULL DEFAULT 0,
  'sort' integer NOT NULL DEFAULT 0,
  'status' integer NOT NULL DEFAULT 0,
  'action' integer NOT NULL DEFAULT 0,
  'excute_data_time' text NOT NULL DEFAULT '',
  PRIMARY KEY ('id')
);

CREATE TABLE "dp_ir" (
  "id" integer NOT NULL,
  "name" text NOT NULL DEFAULT '',
  "carrierfrequency" integer NOT NULL DEFAULT 38000,
  "data" text NOT NULL DEFAULT '',
  "sort" integer NOT NULL DEFAULT 0,
  PRIMARY KEY ("id")
);

-- Settings and panel values ---------------------------------------------------

-- One row per (name, key), kept so by the writers.
CREATE TABLE `dp_sys_config` (
    `name` text DEFAULT '',
    `key` text DEFAULT '',
    `value` text DEFAULT ''
);

-- One row per (element_name, page_name), kept so by the writer.
CREATE TABLE `dp_thirdparty_data` (
    `groupId` integer DEFAULT 0,
    `element_type` integer DEFAULT 0,
    `element_name` text DEFAULT '',
    `data` text DEFAULT '',
    `page_name` text NOT NULL DEFAULT ''
);

-- Initial rows ----------------------------------------------------------------

-- The administrator that new walls, matrices and places are linked to: user
-- id 0, the id the client, the splicing sources and "all sources" take for the
-- administrator. Its password is empty, which no stored password form (48
-- hexadecimal characters) ever equals: nobody can log in as admin until a
-- password is set. Accounts added later count on from 1.
INSERT INTO `dp_user` (`id`, `name`, `pwd`, `gen_time`, `login_cnt`, `token`)
    VALUES (0, 'admin', '', '', 0, '');

-- The default split layouts, and the mark that they exist, so that the
-- settings start-up leaves them alone (as after restoring the data).
INSERT INTO `dp_grid` (`id`, `name`, `grid_standard`, `grid_row`, `grid_col`, `grid_mode`, `grid_tw`, `grid_th`, `sort`, `wall_type`) VALUES
    (1, '1x1', 1, 1, 1, 0, 3840, 2160, 0, 0),
    (2, '1x2', 1, 1, 2, 0, 3840, 2160, 0, 0),
    (3, '1x3', 1, 1, 3, 0, 3840, 2160, 0, 0),
    (4, '2x2', 1, 2, 2, 0, 3840, 2160, 0, 0),
    (5, '2x3', 1, 2, 3, 0, 3840, 2160, 0, 0),
    (6, '2x4', 1, 2, 4, 0, 3840, 2160, 0, 0),
    (7, '3x3', 1, 3, 3, 0, 3840, 2160, 0, 0),
    (8, '4x4', 1, 4, 4, 0, 3840, 2160, 0, 0);

INSERT INTO `dp_sys_config` (`name`, `key`, `value`) VALUES ('sys_setting', 'init_grid', '1');

COMMIT;
