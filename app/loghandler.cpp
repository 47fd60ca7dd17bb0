#include "app/loghandler.h"

#include <cstdio>

#include <QtGlobal>

void installLogHandler()
{
}

void ffmpegLogCallback(void *avcl, int level, const char *fmt, va_list vl)
{
    Q_UNUSED(avcl)
    Q_UNUSED(level)
    Q_UNUSED(fmt)
    Q_UNUSED(vl)
}
