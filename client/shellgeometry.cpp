/*
 * Derives dialog sizes from the screen in whole pixels: 1600 x 900 gives 1366 x 740 from the
 * welcome dialog and 1440 x 810 from the main window.
 */
#include "client/shellgeometry.h"

#include <algorithm>

QSize ShellGeometry::configSizeFromWelcome(const QSize &screen)
{
    return QSize(std::max(1366, screen.width() * 8 / 10), std::max(740, screen.height() * 8 / 10));
}

QSize ShellGeometry::configSizeFromMain(const QSize &screen)
{
    return QSize(screen.width() * 9 / 10, screen.height() * 9 / 10);
}
