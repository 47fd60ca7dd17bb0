/*
 * Receives a project package entry by entry and installs it as a whole once it is complete.
 * packageHeader() comes first: it sets the type, on which the target folder and every later step
 * depend, and prepares the staging place. entryBegin(), entryData() and entryEnd() then write each
 * file into staging, and finish() hands the staged files to the install step for that type. A file
 * that cannot be written is noted in m_errors while reception goes on, and the package then fails
 * in finish(). abandon() resets the shared state before a new header, after finishing and on
 * destruction.
 */
#include "sync/projectpackageinstaller.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "db/databaseinstaller.h"
#include "sync/packageswap.h"
#include "sync/projectpackagecodec.h"

namespace {

// The receiving server's messages, translated in its context.
const char *const kMakeDirFailed = QT_TRANSLATE_NOOP("DataServer", "Make dir failed: ");
const char *const kOpenFailed = QT_TRANSLATE_NOOP("DataServer", "Open file failed: ");
const char *const kWriteFailed = QT_TRANSLATE_NOOP("DataServer", "Writing file failed: ");

// Translates when called, so the constants above stay plain source texts.
QString serverText(const char *text)
{
    return QCoreApplication::translate("DataServer", text);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A new, empty folder with a unique name from the template ("...XXXXXX").
QString newFolder(const QString &pattern)
{
    QTemporaryDir dir(pattern);
    if (!dir.isValid())
        return QString();
    // QTemporaryDir would otherwise delete the folder when this function returns; from here on its
    // removal is up to abandon().
    dir.setAutoRemove(false);
    return dir.path();
}

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// An entry name as senders write it: "/" between levels and no empty, "."
// or ".." level; a backslash is another system's separator, not a name.
bool isCleanEntryName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')))
        return false;
    // Empty levels are kept by split(), so "/a", "a//b" and "a/" each yield one and are refused,
    // which rules out absolute paths too.
    const QStringList levels = name.split(QLatin1Char('/'));
    for (const QString &level : levels) {
        if (level.isEmpty() || level == QLatin1String(".") || level == QLatin1String(".."))
            return false;
    }
    return true;
}

// The entry's place below the folder; empty when the name is refused: one
// that is not clean, or that holds a name the install uses for its own work
// (the next start would take such a file for an interrupted install).
QString entryPath(const QString &folder, const QString &name)
{
    return isCleanEntryName(name) && !PackageSwap::holdsInstallerName(name) ? safeJoin(folder, name) : QString();
}

} // namespace

// logDbPath is not set here, so logDb() derives it from dbPath.
ProjectPackageInstaller::Targets ProjectPackageInstaller::Targets::local()
{
    Targets t;
    t.dbPath = GlobalData::getDbPath();
    t.configPath = GlobalData::getInstance()->getProjectConfigPath();
    t.assetsPath = GlobalData::getAssetsPath();
    t.dataPath = GlobalData::getDataPath();
    return t;
}

QString ProjectPackageInstaller::Targets::logDb() const
{
    if (!logDbPath.isEmpty())
        return logDbPath;
    // The log database lies beside the main one: for "/p/db/main.db" this gives
    // "/p/db/Trivane_Log.db".
    return QFileInfo(dbPath).absolutePath() + QStringLiteral("/Trivane_Log.db");
}

void ProjectPackageInstaller::recoverInterrupted(const Targets &targets)
{
    // These are the places where makeStaging() creates its folders: inside the pictures and data
    // folders, and beside the language folder, hence the parent of configPath.
    PackageSwap::recover({targets.assetsPath, targets.dataPath}, QFileInfo(targets.configPath).absolutePath(),
                         PackageSwap::Databases{targets.dbPath, targets.logDb()});
}

void ProjectPackageInstaller::recoverLocal()
{
    Targets t;
    t.dbPath = GlobalData::getDbPath();
    t.assetsPath = GlobalData::getAssetsPath();
    t.dataPath = GlobalData::getDataPath();
    // Any language's folder: only their common parent is looked at, and the
    // interface language is read from the database this may still install.
    t.configPath = GlobalData::getDataPath() + QStringLiteral("/Project/config/zh_cn");
    recoverInterrupted(t);
}

ProjectPackageInstaller::ProjectPackageInstaller(const Targets &targets) : m_targets(targets) {}

ProjectPackageInstaller::~ProjectPackageInstaller()
{
    abandon();
}

// Valid only after packageHeader() has set m_type. For a database it is the folder that holds the
// file, not the file's path.
QString ProjectPackageInstaller::targetFolder() const
{
    switch (m_type) {
    case ProjectPackageCodec::kTypeDatabase: return QFileInfo(m_targets.dbPath).path();
    case ProjectPackageCodec::kTypeConfig: return m_targets.configPath;
    case ProjectPackageCodec::kTypePictures: return m_targets.assetsPath;
    case ProjectPackageCodec::kTypeData: return m_targets.dataPath;
    default: return QString();
    }
}

bool ProjectPackageInstaller::packageHeader(const PackProjectName &header, QString *error)
{
    // Whatever an earlier package left staged or recorded is dropped first, so that its files and
    // errors cannot mix with the new ones.
    abandon();
    m_type = header.type;
    qDebug("get projectMessage :");
    qDebug("name :%s", header.name.constData());
    qDebug("file numbers :%d", header.fileCount);
    qDebug("file packetSize :%d", header.packetSize);
    // Must come before targetFolder(), which has only an empty path for an unknown type.
    if (!ProjectPackageCodec::isKnownType(m_type)) {
        setError(error, QCoreApplication::translate("DataServer", "未知的文件包类型：%1").arg(m_type));
        return false;
    }
    const QString folder = targetFolder();
    if (m_type == ProjectPackageCodec::kTypeDatabase) {
        // m_staging holds the path of a single database file; a second entry would overwrite it
        // and the first file would no longer be cleaned up.
        if (header.fileCount != 1) {
            setError(error, QStringLiteral("file error, db file is not 1"));
            return false;
        }
        if (!generateDirectorys(folder)) {
            setError(error, QStringLiteral("genarate db path error, db file is not 1"));
            return false;
        }
    } else if (!generateDirectorys(folder)) {
        qDebug().noquote() << folder;
        setError(error, serverText(kMakeDirFailed) + folder);
        return false;
    }
    // The language folder is replaced by a sibling, so its parent must exist.
    const QStorageInfo storage(folder);
    // A negative bytesAvailable() means the free space is unknown, and the check is then skipped.
    // packetSize also counts the 72-byte entry heads, which are not stored.
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < qint64(header.packetSize)) {
        setError(error, QCoreApplication::translate("DataServer", "磁盘空间不足：文件包需要 %1 字节，%2 只有 %3 字节")
                            .arg(header.packetSize)
                            .arg(folder)
                            .arg(storage.bytesAvailable()));
        return false;
    }
    return makeStaging(error);
}

bool ProjectPackageInstaller::makeStaging(QString *error)
{
    const QString folder = targetFolder();
    switch (m_type) {
    case ProjectPackageCodec::kTypeDatabase:
        // The one file is staged beside the main database when it begins, so
        // that installing it is a rename.
        return true;
    case ProjectPackageCodec::kTypeConfig: {
        const QFileInfo lang(folder);
        // For a language folder "config/zh_cn" the staging folder is "config/.zh_cn.package-" and
        // a unique ending. It is a sibling because finishConfig() exchanges the whole folder.
        m_staging = newFolder(lang.path() + QStringLiteral("/.") + lang.fileName() + QStringLiteral(".package-XXXXXX"));
        break;
    }
    default:
        m_staging = newFolder(folder + QStringLiteral("/.package-XXXXXX"));
        break;
    }
    if (m_staging.isEmpty()) {
        setError(error, serverText(kMakeDirFailed) + folder);
        return false;
    }
    return true;
}

// Returns false only for a refused name. A file that cannot be opened is recorded and still
// appended, which keeps positions in m_staged in step with the entries. index must be that
// position, counted from 0, since finishFiles() uses the staged file's name to find the entry
// again.
bool ProjectPackageInstaller::entryBegin(int index, const PackFileEntry &entry, QString *error)
{
    Staged staged;
    staged.name = QString::fromUtf8(entry.name);
    staged.length = entry.length;
    if (m_type == ProjectPackageCodec::kTypeDatabase) {
        // The sender's own path of its database: informational.
        QTemporaryFile file(m_targets.dbPath + QStringLiteral(".package-XXXXXX"));
        // The temporary file object only reserves a unique name. It closes at the end of this
        // block but leaves the file, which m_file then reopens and truncates.
        file.setAutoRemove(false);
        if (file.open())
            staged.path = file.fileName();
        // Lets abandon() delete the file if the package does not get as far as being installed.
        m_staging = staged.path;
    } else {
        // Configuration files are staged under their final names, so the name is checked against
        // the staging folder. Other files are staged under a number and the name is checked
        // against the folder they will be placed in.
        const QString checked = entryPath(m_type == ProjectPackageCodec::kTypeConfig ? m_staging : targetFolder(), staged.name);
        if (checked.isEmpty()) {
            setError(error, QCoreApplication::translate("DataServer", "不安全的文件名：%1").arg(staged.name));
            return false;
        }
        if (m_type == ProjectPackageCodec::kTypeConfig) {
            staged.path = checked;
            if (!generateDirectorys(QFileInfo(checked).path()))
                staged.path.clear();
        } else {
            // Entry 7, "a/b.png", is staged simply as "7", so no subfolders are needed here.
            staged.path = m_staging + QLatin1Char('/') + QString::number(index);
        }
    }
    m_file.setFileName(staged.path);
    m_writing = !staged.path.isEmpty() && m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!m_writing)
        fileFailed(serverText(kOpenFailed), staged.name);
    m_staged.append(staged);
    return true;
}

// The first failed write closes the file and clears m_writing, so later blocks of the entry are
// skipped and the error is recorded once. Returning true keeps the reception going.
bool ProjectPackageInstaller::entryData(const char *data, int size, QString *)
{
    if (m_writing && m_file.write(data, size) != size) {
        m_file.close();
        m_writing = false;
        fileFailed(serverText(kWriteFailed), m_staged.last().name);
    }
    return true;
}

bool ProjectPackageInstaller::entryEnd(QString *)
{
    // The open or write failure is already in m_errors; the entry stays unwritten.
    if (!m_writing)
        return true;
    m_writing = false;
    // Buffered bytes may fail only now. The result is kept because the file is closed before it is
    // judged, and error() is read after close() to catch a failure there as well.
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError) {
        fileFailed(serverText(kWriteFailed), m_staged.last().name);
        return true;
    }
    m_staged.last().written = true;
    return true;
}

void ProjectPackageInstaller::fileFailed(const QString &text, const QString &name)
{
    m_errors.append(text + name);
}

bool ProjectPackageInstaller::finish()
{
    bool ok = false;
    switch (m_type) {
    case ProjectPackageCodec::kTypeDatabase: ok = finishDatabase(); break;
    case ProjectPackageCodec::kTypeConfig: ok = finishConfig(); break;
    case ProjectPackageCodec::kTypePictures:
    case ProjectPackageCodec::kTypeData: ok = finishFiles(); break;
    default: break;
    }
    // abandon() clears m_errors too, so the list is saved and put back for the caller to read.
    const QStringList errors = m_errors;
    abandon();
    m_errors = errors;
    return ok && m_errors.isEmpty();
}

bool ProjectPackageInstaller::finishDatabase()
{
    // A failed write has left its message already; a package without its entry ends here with no
    // message.
    if (m_staged.size() != 1 || !m_staged.first().written)
        return false;
    const Staged &db = m_staged.first();
    qDebug().noquote() << "---------->" << m_targets.dbPath;
    QString why;
    if (!DatabaseInstaller::install(db.path, m_targets.dbPath, &why)) {
        qWarning().noquote() << "the received database is not installed:" << why;
        m_errors.append(QCoreApplication::translate("DataServer", "数据库文件未被采用：") + why);
        return false;
    }
    // The staged file has been installed, so abandon(), which finish() calls next, must no longer
    // act on its path.
    m_staging.clear();
    qDebug("write name;%s , length %lld \n", qPrintable(db.name), db.length);
    return true;
}

bool ProjectPackageInstaller::finishConfig()
{
    // The folder is exchanged as a whole, so a single missing file would vanish from the
    // configuration; any error therefore keeps the old folder.
    if (!m_errors.isEmpty())
        return false;
    const QString lang = m_targets.configPath;
    QString why;
    if (!PackageSwap::swapFolder(m_staging, lang, &why)) {
        m_errors.append(serverText(kWriteFailed) + lang);
        return false;
    }
    m_staging.clear();
    for (const Staged &s : qAsConst(m_staged))
        qDebug("write name;%s , length %lld \n", qPrintable(s.name), s.length);
    return true;
}

// All or nothing: every file is checked and listed first, and only then
// placed; a failure while placing puts back what was placed.
bool ProjectPackageInstaller::finishFiles()
{
    if (!m_errors.isEmpty())
        return false;
    const QString target = targetFolder();
    // Both database paths are made absolute because they are compared as text with e.target, which
    // is absolute too.
    const QString mainDb = absolute(m_targets.dbPath);
    const QString logDb = absolute(m_targets.logDb());
    // The final slash matters for the prefix test: with the database in "/p/db", a file in
    // "/p/db2" must not match.
    const QString dbFolder = QFileInfo(mainDb).absolutePath() + QLatin1Char('/');
    QVector<PackageSwap::Entry> entries;
    // The entries put in place, by their index: only they are reported written.
    QVector<int> placed;
    for (int i = 0; i < m_staged.size(); ++i) {
        const Staged &s = m_staged.at(i);
        // No errors are recorded at this point, so an unwritten entry is one whose end was not
        // reached.
        if (!s.written)
            return false;
        // Checked again: a link may have appeared since the entry arrived.
        const QString dest = entryPath(target, s.name);
        qDebug().noquote() << "---------->" << dest;
        if (dest.isEmpty()) {
            fileFailed(serverText(kOpenFailed), s.name);
            return false;
        }
        PackageSwap::Entry e;
        // Only the bare number is kept, relative to m_staging.
        e.staged = QFileInfo(s.path).fileName();
        e.target = absolute(dest);
        if (e.target.startsWith(dbFolder)) {
            // The database folder takes the two databases, each checked;
            // backups, journals and anything else there are not installed.
            if (e.target == mainDb) {
                e.kind = PackageSwap::Kind::MainDb;
            } else if (e.target == logDb) {
                e.kind = PackageSwap::Kind::LogDb;
            } else {
                qWarning().noquote() << "project package: not installed (only the databases go to their folder):"
                                     << s.name;
                // Skipping is not an error: the other files are still installed, and this one
                // stays behind in the staging folder.
                continue;
            }
            QString why;
            const auto kind = e.kind == PackageSwap::Kind::LogDb ? DatabaseInstaller::Kind::Log
                                                                 : DatabaseInstaller::Kind::Main;
            // Done before commit(), so a rejected database stops the package while the target
            // files are still untouched.
            if (!DatabaseInstaller::check(s.path, &why, kind)) {
                qWarning().noquote() << "the received database is not installed:" << s.name << why;
                m_errors.append(QCoreApplication::translate("DataServer", "数据库文件未被采用：") + why);
                return false;
            }
        }
        entries.append(e);
        placed.append(i);
    }
    QString why;
    if (!PackageSwap::commit(m_staging, entries, &why)) {
        m_errors.append(serverText(kWriteFailed) + why);
        return false;
    }
    QStringList failures;
    if (!PackageSwap::apply(m_staging, PackageSwap::Databases{m_targets.dbPath, m_targets.logDb()}, true,
                            &failures)) {
        for (const QString &f : qAsConst(failures)) {
            QString name = f;
            for (int i = 0; i < entries.size(); ++i) {
                // Failures are matched by target path and reported under the sender's name. The
                // staged number is used, not the position in entries, because skipped files shift
                // the latter: if entry 3 was skipped, entries.at(3) is staged as "4". Text that
                // matches no target is reported as it is.
                if (entries.at(i).target == f)
                    name = m_staged.value(entries.at(i).staged.toInt()).name;
            }
            m_errors.append(serverText(kWriteFailed) + name);
        }
        return false;
    }
    for (int i : qAsConst(placed))
        qDebug("write name;%s , length %lld \n", qPrintable(m_staged.at(i).name), m_staged.at(i).length);
    return true;
}

// May be called repeatedly, since an empty m_staging skips the removal. The file is closed first
// because some systems refuse to delete an open one.
void ProjectPackageInstaller::abandon()
{
    if (m_file.isOpen())
        m_file.close();
    m_writing = false;
    if (!m_staging.isEmpty()) {
        const QFileInfo info(m_staging);
        // m_staging is a folder for most types but a single file for a database. A symbolic link
        // is removed itself, without descending into the folder it points to.
        if (info.isDir() && !info.isSymLink())
            removeDir(m_staging);
        else
            QFile::remove(m_staging);
    }
    m_staging.clear();
    m_staged.clear();
    m_errors.clear();
}
