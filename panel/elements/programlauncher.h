#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Where page buttons hand web addresses and programs to the desktop. The
// program uses the desktop's URL handler and a detached start without a
// shell; tests put a recorder in its place.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher();

    virtual void openUrl(const QUrl &url);
    virtual void startDetached(const QString &program, const QStringList &arguments);

    // The launcher in use; setting null restores the desktop's.
    static ProgramLauncher *instance();
    static void setInstance(ProgramLauncher *launcher);
};
