#pragma once

#include <atomic>
#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

// Packs one part of the local project into a package file (the layout of
// ProjectPackageCodec), on disk and in small blocks:
// - database (type 0): the database file, as a consistent snapshot; its
//   entry carries the file's absolute path, or its bare name when the path
//   does not fit the name field (the receiver ignores it);
// - configuration (2): the files directly inside the folder, by name;
// - pictures (3), whole data folder (4): every file of the tree, deepest
//   folders first, by name ignoring case, hidden ones left out; in the data
//   folder the main database is packed as a snapshot, its journal files not.
// Names, sizes and the total are checked against the format, and files that
// cannot be read are left out, before anything is written, so a package that
// cannot be described is refused, never cut. prepare() writes the header;
// writeEntries() appends the files and tells how far the file is written,
// so that it can be sent while it grows.
class ProjectPackageBuilder
{
public:
    enum class Result {
        Ok,
        Empty,         // nothing to pack
        NothingPacked, // no listed file could be read
        NameTooLong,   // a name over ProjectPackageCodec::kMaxNameBytes
        FileTooLarge,  // a file over the i32 length
        PackageTooLarge,
        UnknownType,
        SnapshotFailed,
        OpenFailed,    // the package file
        ReadFailed,    // a file changed while it was packed
        WriteFailed,
        Stopped,
    };

    struct Item
    {
        QString path;   // what is read
        QByteArray name; // the entry's name
        qint64 size = 0;
    };

    ProjectPackageBuilder(int type, const QString &sourcePath);
    ~ProjectPackageBuilder();
    ProjectPackageBuilder(const ProjectPackageBuilder &) = delete;
    ProjectPackageBuilder &operator=(const ProjectPackageBuilder &) = delete;

    // The main database, packed as a snapshot wherever it appears
    // (GlobalData's path unless set).
    void setDatabasePath(const QString &path) { m_dbPath = path; }
    // A private folder for the snapshots.
    void setWorkFolder(const QString &folder) { m_workFolder = folder; }
    // Packing ends with Stopped soon after the flag turns false.
    void setRunningFlag(const std::atomic<bool> *running) { m_running = running; }

    // prepare() and writeEntries() in one.
    Result build(const QString &packagePath);
    // Lists and checks the files and writes the header of the package file
    // (replaced).
    Result prepare(const QString &packagePath);
    // After prepare: appends every entry, calling `written` (when given) with
    // the size of the package file's part that is complete. ReadFailed when
    // a file no longer holds the bytes it had when it was listed.
    Result writeEntries(const std::function<void(qint64)> &written = {});
    // The whole package file's size, known after prepare.
    qint64 packageSize() const;

    // After prepare: the items listed, the files packed, the bytes after the
    // header, the name of the file a failure concerns.
    const QList<Item> &items() const { return m_items; }
    int packedCount() const { return m_packed; }
    qint64 packetSize() const { return m_packetSize; }
    QString failedName() const { return m_failedName; }

private:
    Result collect();
    Result check() const;
    Result snapshotInto(Item *item);
    void dropSnapshots();
    bool stopped() const { return m_running && !*m_running; }

    int m_type;
    QString m_source;
    QString m_dbPath;
    QString m_workFolder;
    const std::atomic<bool> *m_running = nullptr;
    QByteArray m_headerName;
    QList<Item> m_items;
    QStringList m_snapshots;
    QString m_packagePath;
    int m_packed = 0;
    qint64 m_packetSize = 0;
    mutable QString m_failedName;
};
