#pragma once

#include <QSize>

// The sizes at which the client's windows open the configuration dialog.
class ShellGeometry
{
public:
    // From the welcome dialog: 80 % of the screen, at least 1366 x 740.
    static QSize configSizeFromWelcome(const QSize &screen);
    // From the main window: 90 % of the screen.
    static QSize configSizeFromMain(const QSize &screen);
};
