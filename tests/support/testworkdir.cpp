/*
 * Gives a test a temporary folder that serves as current directory and HOME, so relative paths and
 * home lookups land inside it. The constructor builds the folder tree and switches over, and the
 * destructor switches back. Both settings belong to the whole process, so objects with overlapping
 * lifetimes must be destroyed in reverse order. The copy methods fill the folder with writable
 * copies of shipped files.
 */
#include "tests/support/testworkdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Parents are created along the way, so the deepest folders are enough here. The last entry also
// creates the folder HOME points to.
const char *const kTree[] = {
    "Resources/assets/etc",        "Resources/assets/font",          "Resources/assets/lang",
    "Resources/data/database",     "Resources/data/assets/qss",      "Resources/data/assets/img/yuv",
    "home/Documents/Trivane",
};
}

TestWorkDir::TestWorkDir()
{
    // Saved before the validity check because the destructor restores both values even when the
    // temporary folder could not be made.
    m_oldCwd = QDir::currentPath();
    m_oldHome = qgetenv("HOME");
    if (!m_dir.isValid())
        return;
    for (const char *sub : kTree)
        QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
    qputenv("HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
    QDir::setCurrent(m_dir.path());
}

TestWorkDir::~TestWorkDir()
{
    QDir::setCurrent(m_oldCwd);
    qputenv("HOME", m_oldHome);
}

QString TestWorkDir::filePath(const QString &relative) const
{
    return m_dir.filePath(relative);
}

bool TestWorkDir::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString full = filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure too.
    return file.write(content) == content.size();
}

QByteArray TestWorkDir::readFile(const QString &relative) const
{
    QFile file(filePath(relative));
    // An unreadable file gives the same empty result as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TestWorkDir::copyShippedDatabases() const
{
    const QString from = QStringLiteral(TRIVANE_SHIPPED_DATA_DIR "/database/");
    bool any = false;
    for (const char *name : {"Trivane.db", "Trivane_Log.db"}) {
        const QString src = from + QString::fromLatin1(name);
        const QString dst = filePath(QStringLiteral("Resources/data/database/") + QString::fromLatin1(name));
        // QFile::copy() refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(dst);
        if (!QFile::copy(src, dst))
            return false;
        // The copy inherits the source's permissions, which may be read-only.
        QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner);
        any = true;
    }
    return any;
}

bool TestWorkDir::copyRunFile(const QString &relative) const
{
    const QString dst = filePath(relative);
    QDir().mkpath(QFileInfo(dst).absolutePath());
    QFile::remove(dst);
    // The working data's files come from the shipped defaults.
    const QString data = QStringLiteral("Resources/data/");
    // For example, Resources/data/assets/qss/x.qss is taken from assets/qss/x.qss under the
    // shipped data folder, while other paths keep their full form under the run folder.
    const QString src = relative.startsWith(data)
        ? QStringLiteral(TRIVANE_SHIPPED_DATA_DIR "/") + relative.mid(data.size())
        : QStringLiteral(TRIVANE_RUN_DIR "/") + relative;
    if (!QFile::copy(src, dst))
        return false;
    return QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner);
}
