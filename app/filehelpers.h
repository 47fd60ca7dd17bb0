#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

// File and folder operations. Failures are logged with the path concerned and
// reported through the result. Symbolic links are never followed: a link is
// removed or listed as itself, never descended into.

// Copies raw bytes; false when a file does not open, a write fails, or source
// and destination are the same file (opening the destination would empty it).
bool copyFile(const QString &source, const QString &destination);

// Writes what the system still holds of the file (or of the folder's entries:
// a rename in it) to the disk; false when that fails.
bool syncFileToDisk(const QString &path);
bool syncFolderToDisk(const QString &folder);

// Asks the system to start writing this part of an open file to the disk
// without waiting for it, so that a later syncFileToDisk has less left to
// wait for. Does nothing where the system has no such call.
void startWriteBack(int fd, qint64 offset, qint64 length);

// Copies up to `length` bytes from the current position of one open file
// to the current position of another, in the kernel where the system can
// (no copy through this process), else through a buffer. Returns the bytes
// copied (fewer at the source's end), or -1 on an error.
qint64 copyFileBytes(int fromFd, int toFd, qint64 length);

// Gives the existing file a second name (a hard link); false when the file
// system cannot, or the new name is taken.
bool linkFile(const QString &existing, const QString &newName);

// Renames over an existing file in one step (the old name is never missing
// in between); false when the system refuses.
bool replaceFile(const QString &source, const QString &destination);

// Creates every missing level of the folder path; true when all exist.
bool generateDirectorys(const QString &path);

// Removes the folder with everything in it; false at the first failure.
bool removeDir(const QString &path);

// Removes everything in the folder, keeping the folder itself.
bool clearDir(const QString &path);

// Deletes the file when it exists; always true.
bool removeFile(const QString &path);

// Appends the files of the folder and of its sub-folders, deepest levels first.
void listFilesRecursive(const QString &folder, QList<QFileInfo> &files);

// The file's absolute path after the base folder and one separator, or its
// name when the base is empty or not part of the path.
QString relativeFilePath(const QString &base, const QFileInfo &file);

// `relative` joined under `base` (cleaned): empty when it is empty, absolute
// (also "C:..." or "\\..."), climbs with "..", would leave the base, or when a
// level below the base that exists already is a symbolic link (the last one
// included; the base itself may be one). Every path named by stored or
// received data goes through it.
QString safeJoin(const QString &base, const QString &relative);
