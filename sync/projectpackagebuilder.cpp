#include "sync/projectpackagebuilder.h"

#include <algorithm>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/filehelpers.h"
#include "app/globaldata.h"
#include "db/databaseinstaller.h"
#include "sync/packprojectname.h"
#include "sync/projectpackagecodec.h"

namespace {
const qint64 kCopyBlock = 65536;
const qint64 kMaxI32 = 0x7fffffff;
} // namespace

ProjectPackageBuilder::ProjectPackageBuilder(int type, const QString &sourcePath)
    : m_type(type), m_source(sourcePath), m_dbPath(GlobalData::getDbPath())
{
}

ProjectPackageBuilder::~ProjectPackageBuilder()
{
    for (const QString &snapshot : qAsConst(m_snapshots))
        removeFile(snapshot);
}

ProjectPackageBuilder::Result ProjectPackageBuilder::build(const QString &packagePath)
{
    m_items.clear();
    m_packed = 0;
    m_packetSize = 0;
    m_failedName.clear();
    Result r = collect();
    if (r == Result::Ok)
        r = m_items.isEmpty() ? Result::Empty : check();
    if (r == Result::Ok) {
        removeFile(packagePath);
        r = write(packagePath);
    }
    for (const QString &snapshot : qAsConst(m_snapshots))
        removeFile(snapshot);
    m_snapshots.clear();
    return r;
}

ProjectPackageBuilder::Result ProjectPackageBuilder::snapshotInto(Item *item)
{
    if (m_workFolder.isEmpty())
        return Result::SnapshotFailed;
    const QString copy = m_workFolder + QStringLiteral("/snapshot-") + QString::number(m_snapshots.size())
        + QStringLiteral(".db");
    m_snapshots.append(copy);
    QString why;
    if (!DatabaseInstaller::snapshot(item->path, copy, &why)) {
        qWarning().noquote() << "文件打开失败" << item->path << why;
        m_failedName = item->path;
        return Result::SnapshotFailed;
    }
    item->path = copy;
    item->size = QFileInfo(copy).size();
    return Result::Ok;
}

ProjectPackageBuilder::Result ProjectPackageBuilder::collect()
{
    const QFileInfo source(m_source);
    const QString mainDb = QFileInfo(m_dbPath).absoluteFilePath();
    switch (m_type) {
    case ProjectPackageCodec::kTypeDatabase: {
        m_headerName = source.fileName().toUtf8();
        if (!source.isFile())
            return Result::Ok;
        Item item;
        item.path = source.filePath();
        item.name = source.absoluteFilePath().toUtf8();
        if (item.name.size() > ProjectPackageCodec::kMaxNameBytes)
            item.name = source.fileName().toUtf8();
        const Result r = snapshotInto(&item);
        if (r != Result::Ok)
            return r;
        m_items.append(item);
        return Result::Ok;
    }
    case ProjectPackageCodec::kTypeConfig: {
        m_headerName = source.fileName().toUtf8();
        if (!source.isDir())
            return Result::Ok;
        const QFileInfoList files = QDir(m_source).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &file : files)
            m_items.append(Item{file.filePath(), file.fileName().toUtf8(), file.size()});
        return Result::Ok;
    }
    case ProjectPackageCodec::kTypePictures:
    case ProjectPackageCodec::kTypeData: {
        m_headerName.clear();
        if (!source.isDir())
            return Result::Ok;
        QList<QFileInfo> files;
        listFilesRecursive(m_source, files);
        const QString base = source.absoluteFilePath();
        const QStringList journals = {mainDb + QStringLiteral("-journal"), mainDb + QStringLiteral("-wal"),
                                      mainDb + QStringLiteral("-shm")};
        for (const QFileInfo &file : qAsConst(files)) {
            const QString absolute = file.absoluteFilePath();
            if (journals.contains(absolute))
                continue;
            Item item{file.filePath(), relativeFilePath(base, file).toUtf8(), file.size()};
            if (absolute == mainDb) {
                const Result r = snapshotInto(&item);
                if (r != Result::Ok)
                    return r;
            }
            m_items.append(item);
        }
        return Result::Ok;
    }
    default:
        return Result::UnknownType;
    }
}

ProjectPackageBuilder::Result ProjectPackageBuilder::check() const
{
    if (m_headerName.size() > ProjectPackageCodec::kMaxNameBytes) {
        m_failedName = QString::fromUtf8(m_headerName);
        return Result::NameTooLong;
    }
    qint64 total = 0;
    for (const Item &item : m_items) {
        if (item.name.size() > ProjectPackageCodec::kMaxNameBytes) {
            m_failedName = QString::fromUtf8(item.name);
            return Result::NameTooLong;
        }
        if (item.size > kMaxI32) {
            m_failedName = QString::fromUtf8(item.name);
            return Result::FileTooLarge;
        }
        total += ProjectPackageCodec::kEntryHeadSize + item.size;
        if (total > kMaxI32)
            return Result::PackageTooLarge;
    }
    return Result::Ok;
}

ProjectPackageBuilder::Result ProjectPackageBuilder::write(const QString &packagePath)
{
    QFile package(packagePath);
    qWarning().noquote() << "dirName " << packagePath;
    if (!package.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "文件打开失败" << packagePath << package.errorString();
        return Result::OpenFailed;
    }
    if (!package.seek(ProjectPackageCodec::kHeaderSize))
        return Result::WriteFailed;
    QByteArray block(int(kCopyBlock), Qt::Uninitialized);
    for (const Item &item : qAsConst(m_items)) {
        QFile file(item.path);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "file.open fail: " << QFileInfo(item.path).absoluteFilePath();
            continue;
        }
        if (package.write(ProjectPackageCodec::encodeEntryHead(item.name, qint32(item.size)))
            != ProjectPackageCodec::kEntryHeadSize)
            return Result::WriteFailed;
        qint64 left = item.size;
        while (left > 0) {
            if (stopped())
                return Result::Stopped;
            const qint64 n = file.read(block.data(), std::min(kCopyBlock, left));
            if (n <= 0) {
                qWarning().noquote() << "the file changed while it was packed:" << item.path;
                m_failedName = QString::fromUtf8(item.name);
                return Result::ReadFailed;
            }
            if (package.write(block.constData(), n) != n)
                return Result::WriteFailed;
            left -= n;
        }
        m_packetSize += ProjectPackageCodec::kEntryHeadSize + item.size;
        ++m_packed;
    }
    if (m_packed == 0)
        return Result::NothingPacked;
    PackProjectName header;
    header.name = m_headerName;
    header.type = m_type;
    header.fileCount = m_packed;
    header.packetSize = qint32(m_packetSize);
    if (!package.seek(0) || package.write(ProjectPackageCodec::encodeHeader(header)) != ProjectPackageCodec::kHeaderSize
        || !package.flush())
        return Result::WriteFailed;
    package.close();
    return Result::Ok;
}
