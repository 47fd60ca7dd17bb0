// Writes the sample project's page files into <config folder>/<language>.
#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "panel/page/samplepanel.h"

// Exits with 2 on a wrong argument count and with 1 at the first language that fails; the
// languages before it stay written and those after it are not attempted.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <project config folder>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const QString &language : SamplePanel::languages()) {
        if (!SamplePanel::write(root.filePath(language), language)) {
            std::fprintf(stderr, "cannot write the sample pages of %s\n", qPrintable(language));
            return 1;
        }
    }
    return 0;
}
