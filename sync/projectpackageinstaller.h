#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include "sync/projectpackagesink.h"

// Writes the files of an arriving project package into the local folders.
// Nothing lands there while the package arrives: every entry is checked
// (safeJoin against its target; a name the install uses for its own work,
// such as a staging folder, manifest, swap marker or backup, refuses the
// package) and streamed into a staging place on the
// target's own file system, and only a package that arrived whole is put in
// place (finish):
// - database (type 0): the one entry is installed over the main database
//   through DatabaseInstaller (checked, the old file kept as the backup);
// - configuration (2): the staged folder replaces the language folder in one
//   swap (PackageSwap), and only when every file was written; the old folder
//   goes, and the new one keeps its modes;
// - pictures (3) and the whole data folder (4): all files or none
//   (PackageSwap), each keeping the mode of the file it replaces. In the
//   database folder only the main and the log database are installed, each
//   through the checked install; any other file there is skipped.
// A crash while files are put in place is completed or undone at the next
// start (recoverInterrupted).
// The messages are the receiving server's (translation context DataServer).
class ProjectPackageInstaller : public ProjectPackageSink
{
public:
    struct Targets
    {
        QString dbPath;
        QString configPath;
        QString assetsPath;
        QString dataPath;
        // Beside the main database unless set.
        QString logDbPath;
        QString logDb() const;
        // The program's own folders (GlobalData), the language folder by the
        // current interface language.
        static Targets local();
    };

    // At start-up: completes or undoes a package install a crash stopped, and
    // removes what half-arrived packages left.
    static void recoverInterrupted(const Targets &targets);
    // The same for the program's own folders, before anything reads them.
    static void recoverLocal();

    explicit ProjectPackageInstaller(const Targets &targets);
    ~ProjectPackageInstaller() override;
    ProjectPackageInstaller(const ProjectPackageInstaller &) = delete;
    ProjectPackageInstaller &operator=(const ProjectPackageInstaller &) = delete;

    bool packageHeader(const PackProjectName &header, QString *error) override;
    bool entryBegin(int index, const PackFileEntry &entry, QString *error) override;
    bool entryData(const char *data, int size, QString *error) override;
    bool entryEnd(QString *error) override;

    // After a complete package: puts the staged files in place. Each file
    // that could not be written or placed adds a line to errors(); true
    // when every file is in place.
    bool finish();
    // Drops what was staged; the local folders stay as they were.
    void abandon();
    const QStringList &errors() const { return m_errors; }

private:
    struct Staged
    {
        QString name;
        QString path;
        qint64 length = 0;
        bool written = false;
    };

    QString targetFolder() const;
    bool makeStaging(QString *error);
    bool finishDatabase();
    bool finishConfig();
    bool finishFiles();
    void fileFailed(const QString &text, const QString &name);

    Targets m_targets;
    int m_type = -1;
    QString m_staging;
    QList<Staged> m_staged;
    QFile m_file;
    bool m_writing = false;
    QStringList m_errors;
};
