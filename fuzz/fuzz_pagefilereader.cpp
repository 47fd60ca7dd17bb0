// Feeds page files to the page-file reader and every element of them to the
// readers of the shared keys, key groups and command lists. Pictures must
// resolve inside the page folder and the design size must never be small
// enough to divide by 0; commands must keep to their fields and limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include "panel/commands/cmdlistreader.h"
#include "panel/page/elementtype.h"
#include "panel/page/pagefilereader.h"
#include "panel/page/pagekeyreader.h"

namespace {

// Each input is parsed as one page file, and the page's own width and height then set up the key
// reader through which every element goes. The element loop stores nothing between elements; each
// gets fresh key, style, slider, grid and mark structures. The check helpers abort on a broken
// rule, which libFuzzer records as a crash. The page size has to be checked before the key reader
// is built from it.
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
    // An empty path passes as no picture. The slash added to the folder matters: for /tmp/a, a
    // path such as /tmp/ab/x.png would otherwise pass as inside.
    if (!path.isEmpty() && !path.startsWith(folder + QLatin1Char('/')))
        abort();
    // What follows the folder must be a bare file name, so /tmp/a/../x.png, which passes the
    // prefix test, stops here on the slash in "../x.png".
    if (path.mid(folder.size() + 1).contains(QLatin1Char('/')))
        abort();
}

void checkCommands(const QVector<CmdMessageNode> &list, bool matrix)
{
    for (const CmdMessageNode &n : list) {
        // strnlen returns the full field size when it finds no terminator.
        if (strnlen(n.ip, sizeof n.ip) == sizeof n.ip || strnlen(n.httpUrl, sizeof n.httpUrl) == sizeof n.httpUrl)
            abort(); // not terminated
        if (n.dataLen != n.data.size() || n.pauseMs > CmdMessageNode::kMaxPauseMs)
            abort();
        if ((n.protocol == CmdMessageNode::Udp || n.protocol == CmdMessageNode::Tcp) && n.port > 65535)
            abort();
        if (!matrix && n.dataType != 0)
            abort();
    }
}

void readCommands(const QJsonObject &element)
{
    QVector<CmdMessageNode> on;
    QVector<CmdMessageNode> off;
    readCmdLists(element, on, off);
    // Both readers get the same two lists, and the check runs on what the pair leaves in them.
    readSelectCmdLists(element, on, off);
    checkCommands(on, false);
    checkCommands(off, false);
    QVector<CmdMessageNode> matrixOn;
    QVector<CmdMessageNode> matrixOff;
    readMatrixCmdLists(element, matrixOn, matrixOff);
    checkCommands(matrixOn, true);
    checkCommands(matrixOff, true);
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
        // The result is dropped: the call only has to survive any text, including the empty one a
        // missing type gives.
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
            // Stricter than a search for a terminator: the last byte itself must be 0, even when
            // the text ends earlier.
            if (mark.text[sizeof mark.text - 1] || mark.fcolor[sizeof mark.fcolor - 1] ||
                mark.bcolor[sizeof mark.bcolor - 1])
                abort(); // not terminated
        }
        readCommands(element);
    }
    return 0;
}
