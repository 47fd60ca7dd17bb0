#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Putting a staged project package in place so that a crash at any moment
// leaves every file set either as it was or as the package has it.
//
// Files: the staging folder gets a manifest (written beside, synced, then
// renamed into place: from then on the package counts as arrived whole).
// Each file is then renamed over its target, the replaced file kept in the
// staging folder until the end; a failure puts back what was placed. The
// databases come last, through the checked install. At start-up a staging
// folder with a manifest is completed, one without is removed.
//
// A folder (the language folder): a marker beside it names the staged and
// the old folder before the two renames, so that start-up completes the
// swap when the new folder is there, or undoes it.
namespace PackageSwap {

enum class Kind { File, MainDb, LogDb };

struct Entry
{
    Kind kind = Kind::File;
    QString staged; // a name inside the staging folder
    QString target; // absolute
};

// Where the databases are installed (the log database beside the main one
// unless set).
struct Databases
{
    QString mainDb;
    QString logDb;
};

// Writes the manifest: files first, then the log and the main database.
bool commit(const QString &staging, QVector<Entry> entries, QString *error);
// Places every entry of the manifest not placed yet. With `undoOnFailure`
// the first failure puts back what this call placed (a running program);
// without, it goes on with the rest (start-up). Each failure is logged with
// its reason and adds its target to `failedTargets`; true when all is in place.
bool apply(const QString &staging, const Databases &databases, bool undoOnFailure, QStringList *failedTargets);

// Replaces `folder` by the complete `staging` folder. The new folder keeps
// the replaced one's mode, and every file of it that replaces a file of the
// same name that one's mode.
bool swapFolder(const QString &staging, const QString &folder, QString *error);

// At start-up: completes or removes the staging folders (".package-*") in
// each of `packageFolders`, completes or undoes interrupted swaps of the
// folders in `swapParent` (and removes their left-overs), and removes the
// half-received database files beside the main database. It acts only on
// what this program writes: a manifest whose every entry is a number it
// staged and a target inside the folder that holds the staging folder (the
// databases only by their two paths, through the checked install), and a
// marker naming the staging and old folder beside the one swapped. Anything
// else is removed unapplied, with a log line.
void recover(const QStringList &packageFolders, const QString &swapParent, const Databases &databases);

// Whether one level of a path is a name the install gives its own work:
// staging folders, manifests, swap markers, set-aside folders, database
// backups and files on their way in (also with the ".new" of a file being
// written). A package entry holding one is refused: the next start would
// take it for an interrupted install.
bool isInstallerName(const QString &level);
// The same for any level of a "/"-separated relative path.
bool holdsInstallerName(const QString &relative);

} // namespace PackageSwap
