/*
 * Holds the pop-up's decisions as static functions without widgets or changing state: which
 * element codes are built, how sizes scale and centre, whether a press stays on the page, which
 * file name is accepted and which audio text is shown.
 */
#include "panel/page/poppagerules.h"

#include <QDir>

#include <algorithm>

#include "app/filehelpers.h"

namespace {

constexpr int kReferenceWidth = 1920;
constexpr int kReferenceHeight = 1080;

// The product is formed in 64 bits so that it cannot overflow an int. Width 500 on a 1280 target
// gives 640000 / 1920 = 333; dividing first would give 0.
int scale(int value, int target, int reference)
{
    return int(qint64(value) * target / reference);
}

} // namespace

const QVector<int> &PopPageRules::builtTypes()
{
    // Must stay in ascending order, because builds() looks codes up by binary search.
    static const QVector<int> types{1,  2,  6,  7,  8,  9,  13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                    26, 31, 37, 38, 39, 40, 41, 42, 43, 46, 47, 48, 49, 50, 51, 52, 54, 55};
    return types;
}

bool PopPageRules::builds(int code)
{
    const QVector<int> &types = builtTypes();
    return std::binary_search(types.cbegin(), types.cend(), code);
}

QSize PopPageRules::displaySize(int w, int h, int targetWidth, int targetHeight)
{
    return QSize(scale(w, targetWidth, kReferenceWidth), scale(h, targetHeight, kReferenceHeight));
}

QRect PopPageRules::placeInFrame(const QSize &frame, const QSize &page)
{
    // An 800 wide page in a 1920 wide frame starts at x = 560.
    return QRect((frame.width() - page.width()) / 2, (frame.height() - page.height()) / 2, page.width(),
                 page.height());
}

bool PopPageRules::keepsOpen(const QRect &page, const QPoint &pos)
{
    return page.contains(pos);
}

QString PopPageRules::pageFilePath(const QString &folder, const QString &target)
{
    // Names with either slash and the two dot names are refused before any path is joined.
    if (folder.isEmpty() || target.isEmpty() || target.contains(QLatin1Char('/')) ||
        target.contains(QLatin1Char('\\')) || target == QLatin1String(".") || target == QLatin1String(".."))
        return QString();
    return safeJoin(QDir(folder).absolutePath(), target);
}

QString PopPageRules::audioStatusText(const QString &sourceName, const QString &sourceUrl)
{
    return sourceName.isEmpty() || sourceName == QLatin1String("N/A") ? sourceUrl : sourceName;
}
