#pragma once

#include <QString>

// The commands the operator allowed page buttons to start on this machine.
// They live in the local settings file only: the database and the page files
// come from peers and project packages, which must not be able to allow a
// program by themselves. A command is allowed by its exact text, so a
// changed command is asked about again.
class CommandApprovals
{
public:
    explicit CommandApprovals(const QString &iniPath = QStringLiteral("config.ini"));

    bool isAllowed(const QString &command) const;
    void allow(const QString &command);

private:
    QString m_iniPath;
};
