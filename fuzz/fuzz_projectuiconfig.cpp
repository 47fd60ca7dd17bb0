// Feeds project UI files to their reader, over a page folder holding a few
// page files, with a file outside the folder that no page may name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "client/projectuiconfig.h"

namespace {

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

QString pageFolder()
{
    static QTemporaryDir *root = nullptr;
    if (!root) {
        qInstallMessageHandler(quietMessages);
        root = new QTemporaryDir;
        QDir(root->path()).mkpath(QStringLiteral("pages/sub"));
        for (const char *name : {"pages/p1.json", "pages/p2.json", "pages/sub/p3.json", "outside.json"}) {
            QFile file(root->filePath(QString::fromLatin1(name)));
            if (!file.open(QIODevice::WriteOnly))
                abort();
            file.write("{}");
        }
    }
    return root->filePath(QStringLiteral("pages"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = pageFolder();
    const QString prefix = QDir(folder).absolutePath() + QLatin1Char('/');
    const QVector<PageInfo> pages =
        ProjectUiConfig::parse(QByteArray(reinterpret_cast<const char *>(data), int(size)), folder);
    for (const PageInfo &page : pages) {
        const size_t length = strnlen(page.pageFile, sizeof page.pageFile);
        if (length == sizeof page.pageFile)
            abort(); // not terminated
        const QString path = QString::fromUtf8(page.pageFile, int(length));
        if (!path.startsWith(prefix) || !QFileInfo(path).isFile())
            abort(); // a page outside the folder, or no file
        if (page.mainPage != 0 && page.mainPage != 1)
            abort();
    }
    return 0;
}
