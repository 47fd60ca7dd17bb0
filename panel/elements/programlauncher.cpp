/*
 * Passes web addresses and program starts to the desktop through one replaceable launcher.
 * setInstance stores a borrowed pointer that nothing here deletes, so a replacement must stay
 * alive until another launcher or null is set.
 */
#include "panel/elements/programlauncher.h"

#include <QDesktopServices>
#include <QProcess>

namespace {
ProgramLauncher *&current()
{
    static ProgramLauncher *launcher = nullptr;
    return launcher;
}
} // namespace

ProgramLauncher::~ProgramLauncher() = default;

void ProgramLauncher::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void ProgramLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    QProcess::startDetached(program, arguments);
}

ProgramLauncher *ProgramLauncher::instance()
{
    static ProgramLauncher desktop;
    return current() ? current() : &desktop;
}

void ProgramLauncher::setInstance(ProgramLauncher *launcher)
{
    current() = launcher;
}
