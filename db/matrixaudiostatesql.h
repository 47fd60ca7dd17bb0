#pragma once

// The statements on "dp_matrix_audiostate" that the live and the preset-layout
// matrix audio-state tables both run; their values are named as the
// AudioStateInfo fields.
namespace SQLiteDB::MatrixAudioStateSql {

inline constexpr char kExists[] =
    "SELECT 1 FROM `dp_matrix_audiostate` WHERE `wall_id` = :wall_id and `ip` = :ip limit 1";
inline constexpr char kUpdateMute[] =
    "update `dp_matrix_audiostate` set `mute` = :mute where `wall_id` = :wall_id and `ip` = :ip";
inline constexpr char kUpdateVolume[] =
    "update `dp_matrix_audiostate` set `volume` = :volume where `wall_id` = :wall_id and `ip` = :ip";

} // namespace SQLiteDB::MatrixAudioStateSql
