// Feeds page files to the page-file reader and every element of them to the
// readers of the shared keys and key groups. Pictures must resolve inside the
// page folder and the design size must never be small enough to divide by 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include "panel/page/elementtype.h"
#include "panel/page/pagefilereader.h"
#include "panel/page/pagekeyreader.h"

namespace {

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

QString pageFolder()
{
    static QTemporaryDir *root = nullptr;
    if (!root) {
        qInstallMessageHandler(quietMessages);
        root = new QTemporaryDir;
    }
    return root->path();
}

void checkPicture(const QString &folder, const QString &path)
{
    if (!path.isEmpty() && !path.startsWith(folder + QLatin1Char('/')))
        abort();
    if (path.mid(folder.size() + 1).contains(QLatin1Char('/')))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = pageFolder();
    const PageFile page =
        PageFileReader::parse(QByteArray(reinterpret_cast<const char *>(data), int(size)), folder, 1920, 1040);
    if (page.pageWidth <= 0 || page.pageHeight <= 0)
        abort();
    checkPicture(folder, page.bkImagePath);
    const PageKeyReader reader(page.pageWidth, page.pageHeight, 1920, 1040, folder);
    for (const QJsonObject &element : page.elements) {
        getElementType(element.value(QStringLiteral("type")).toString());
        const CommonKeys keys = reader.readCommonKeys(element);
        checkPicture(folder, keys.normalImagePath);
        checkPicture(folder, keys.pressImagePath);
        StyleKeys style;
        reader.readItemStyle(element, &style);
        checkPicture(folder, style.normalImagePath);
        SearchStyleKeys search;
        reader.readSearchStyle(element, &search);
        SliderKeys slider;
        reader.readSliderKeys(element, &slider);
        checkPicture(folder, slider.activeThumbPic);
        GridLayoutKeys grid;
        reader.readGridLayout(element, &grid);
        QVector<MarkInfo> marks;
        reader.readMarkList(element, &marks);
        for (const MarkInfo &mark : marks) {
            if (mark.text[sizeof mark.text - 1] || mark.fcolor[sizeof mark.fcolor - 1] ||
                mark.bcolor[sizeof mark.bcolor - 1])
                abort(); // not terminated
        }
    }
    return 0;
}
