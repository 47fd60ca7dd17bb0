// Feeds project packages to the receiving side as a sender would: the
// reader with the real installer behind it, into folders of a temporary
// tree, and finishes what arrives whole. Whatever the bytes, nothing may be
// written outside the target folders (a sentinel beside them must stay).
//
// Input: byte 0 chooses the size of the pieces the bytes arrive in (its
// value + 1); the rest is what the sender sends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sync/projectpackageinstaller.h"
#include "sync/projectpackagereader.h"

namespace {

QString g_root;
ProjectPackageInstaller::Targets g_targets;
const QByteArray kSentinel("stay");
const qint64 kMaxPacket = 1 << 20;
const int kMaxFiles = 256;

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

QString path(const char *relative)
{
    return g_root + QLatin1Char('/') + QLatin1String(relative);
}

void resetTree()
{
    QDir(path("tree")).removeRecursively();
    for (const char *folder : {"tree/data/assets", "tree/data/database", "tree/data/Project/config/zh_cn"})
        QDir().mkpath(path(folder));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    qInstallMessageHandler(quietMessages);
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    g_root = dir.path();
    g_targets.dbPath = path("tree/data/database/Trivane.db");
    g_targets.configPath = path("tree/data/Project/config/zh_cn");
    g_targets.assetsPath = path("tree/data/assets");
    g_targets.dataPath = path("tree/data");
    QFile sentinel(path("sentinel"));
    if (!sentinel.open(QIODevice::WriteOnly) || sentinel.write(kSentinel) != kSentinel.size())
        std::abort();
    sentinel.close();
    static QCoreApplication app(*argc, *argv);
    resetTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int piece = int(data[0]) + 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const int length = int(size - 1);
    {
        ProjectPackageInstaller installer(g_targets);
        ProjectPackageReader reader(&installer, kMaxPacket, kMaxFiles);
        for (int at = 0; at < length && !reader.isComplete() && !reader.hasFailed(); at += piece) {
            const int n = std::min(piece, length - at);
            if (reader.feed(bytes + at, n) > n)
                std::abort();
        }
        if (reader.isComplete())
            installer.finish();
    }
    QFile sentinel(path("sentinel"));
    if (!sentinel.open(QIODevice::ReadOnly) || sentinel.readAll() != kSentinel)
        std::abort();
    const QStringList top = QDir(g_root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (top != QStringList({QStringLiteral("sentinel"), QStringLiteral("tree")}))
        std::abort();
    if (QDir(path("tree")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != QStringList{"data"})
        std::abort();
    resetTree();
    return 0;
}
