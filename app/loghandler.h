#pragma once

#include <cstdarg>

// Installs the diagnostic log handler (lines appended under "trivane_log"
// beside the executable).
void installLogHandler();

// Handed to av_log_set_callback: routes FFmpeg's messages into the log.
void ffmpegLogCallback(void *avcl, int level, const char *fmt, va_list vl);
