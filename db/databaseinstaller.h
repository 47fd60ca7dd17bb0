#pragma once

#include <QString>
#include <QStringList>

// Whole main-database files: the ones that arrive from elsewhere (a
// management node, a project package) and the copy of the local one that is
// sent away.
//
// An arriving file is never trusted. It lies beside the main file (a file
// elsewhere is copied there first), is synced to disk, and is checked on a
// read-only connection in defensive mode that runs no function a schema
// names: the SQLite header, PRAGMA quick_check, the program's core tables of
// that file, and no trigger or view (the shipped schemas have none, and one
// would run with the program's rights on its next write).
// Only then, under the main database's lock, a main file takes over the
// local administrator and peer settings (InstallationIdentity), the old main
// file is kept as the backup copy ("Trivane.db" -> "Trivane_bak.db") and the
// new one renamed over it in one step. Every failure leaves the main file as
// it was.
namespace DatabaseInstaller {

// Which of the program's two database files a file is to replace.
enum class Kind { Main, Log };

// "<folder>/Trivane_bak.db" for "<folder>/Trivane.db".
QString backupPathFor(const QString &mainPath);

// The tables a file must hold to be taken as the program's main (or log)
// database (the ones the program creates when missing are not among them).
const QStringList &requiredTables(Kind kind = Kind::Main);

// The checks above; false with the reason in `error`.
bool check(const QString &path, QString *error = nullptr, Kind kind = Kind::Main);

// Checks `incoming` and puts it in place of `mainPath` as described above.
// A file in the main file's folder is renamed (it is gone afterwards); one
// from elsewhere is copied and stays.
bool install(const QString &incoming, const QString &mainPath, QString *error = nullptr, Kind kind = Kind::Main);

// A consistent copy of the main database at `copyPath` (replaced), made with
// SQLite's online backup while no database operation of this process runs.
// False when the database cannot be opened or copied; no copy is left then.
bool snapshot(const QString &mainPath, const QString &copyPath, QString *error = nullptr);

} // namespace DatabaseInstaller
