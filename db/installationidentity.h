#pragma once

#include <QString>

// What makes an installation this one and never comes with a whole database
// from elsewhere (a management node, a project package): the administrator's
// record (user 0 with its password and its rights rows) and the settings that
// name the peers it talks to ("manager_ip" of section "config"). Everything
// else of the arriving file (other users, walls, sources, scenes) travels.
namespace InstallationIdentity {

// Writes the local records into `arriving`, which has passed the checks of
// DatabaseInstaller (so no trigger of it runs). Rows of the arriving file
// that would stand for them go: its user 0, any other account named "admin"
// with its rights rows, its "manager_ip". Without a local file the
// administrator is the shipped one, without a password yet. Nothing is
// written when the arriving file holds the local records already. False,
// with the reason, when the local file cannot be read or the arriving one
// cannot be written; the arriving file is then as it was.
bool keepLocal(const QString &localPath, const QString &arriving, bool *changed, QString *error);

} // namespace InstallationIdentity
