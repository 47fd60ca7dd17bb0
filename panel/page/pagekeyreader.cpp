/*
 * Reads element keys out of JSON objects and turns them into values ready for building widgets:
 * numbers are checked, geometry is scaled from page size to screen size, and picture names are
 * joined under the page folder. The group readers are built on a few primitives that leave their
 * output alone when a key is missing or of the wrong type, which is how defaults set beforehand
 * survive. Sizes, folder and default font size must therefore be set before elements are read.
 * Const methods may fill the shared picture cache, so one reader must not be used from several
 * threads at once while caching is on.
 */
#include "panel/page/pagekeyreader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <QJsonArray>
#include <QJsonValue>

#include "app/filehelpers.h"
#include "app/jsonhelpers.h"

namespace {

// Scaled values stay far enough from the int limits that a rectangle's
// right and bottom edges (x + w) never overflow.
constexpr qint64 kMaxScaled = qint64(1) << 29;

// With both parts at the limit, x + w is 2 * 536870912 = 1073741824, about half of what an int
// holds.
int clampScaled(qint64 v)
{
    return int(qBound(-kMaxScaled, v, kMaxScaled));
}

// Multiplying first in 64 bits: a large coordinate times the target size
// does not fit an int.
int scaleValue(int v, int to, int from)
{
    // A page size of zero or less gives no ratio; the value passes unscaled and the division by
    // zero is avoided.
    if (from <= 0)
        return clampScaled(v);
    // The order matters: 101 from 1920 to 1280 is 129280 / 1920 = 67, while 1280 / 1920 first
    // would give 0. Division truncates towards zero, so -101 gives -67.
    return clampScaled(qint64(v) * to / from);
}

// At most `maxBytes` bytes of UTF-8, never cutting a character in two.
void copyUtf8(char *dest, int maxBytes, const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > maxBytes) {
        // Looks at the first byte that would be dropped. While it is a continuation byte
        // (10xxxxxx) the cut is inside a character and moves back. With maxBytes 4, "abc€" has 6
        // bytes; byte 4 continues the euro sign, byte 3 starts it, so "abc" remains.
        int cut = maxBytes;
        while (cut > 0 && (uchar(utf8.at(cut)) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    // No closing zero is written; callers pass one byte less than their array holds, so its last
    // byte is never touched.
    std::memcpy(dest, utf8.constData(), size_t(utf8.size()));
}

} // namespace

PageKeyReader::PageKeyReader(int pageWidth, int pageHeight, int screenWidth, int screenHeight,
                             const QString &pageDir)
    : m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_screenWidth(screenWidth), m_screenHeight(screenHeight),
      m_pageDir(pageDir)
{
}

// Affects later reads and scaling only. Keys already read keep their pixels and have to be scaled
// again from their designRect.
void PageKeyReader::setPageSize(int width, int height)
{
    m_pageWidth = width;
    m_pageHeight = height;
}

void PageKeyReader::setScreenSize(int width, int height)
{
    m_screenWidth = width;
    m_screenHeight = height;
}

int PageKeyReader::readNumber(const QJsonObject &object, const QString &key, int *value)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return kJsonKeyMissing;
    if (!it.value().isDouble())
        return kJsonWrongType;
    const double d = it.value().toDouble();
    // Checked before the cast, since converting a double outside the int range is undefined. 12.0
    // gives 12, whereas 12.5 and 3000000000 give 0 and still return kJsonOk, so a caller cannot
    // tell them from a written 0.
    const bool whole = std::isfinite(d) && d == std::floor(d);
    const bool inRange = d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max());
    *value = whole && inRange ? int(d) : 0;
    return kJsonOk;
}

int PageKeyReader::readCoordinate(const QJsonObject &object, const QString &key, int *value)
{
    // Read into a local first so that *value stays untouched on failure. 16777216 is still
    // accepted; 16777217 becomes 0 with kJsonOk.
    int v = 0;
    const int rc = readNumber(object, key, &v);
    if (rc == kJsonOk)
        *value = v >= -kMaxCoordinate && v <= kMaxCoordinate ? v : 0;
    return rc;
}

int PageKeyReader::numberOr(const QJsonObject &object, const QString &key, int fallback)
{
    // The fallback covers a missing key or a value that is no number; 12.5 counts as read and
    // returns 0.
    int value = fallback;
    readNumber(object, key, &value);
    return value;
}

QString PageKeyReader::textOf(const QJsonObject &object, const QString &key)
{
    QString value;
    readText(object, key, &value);
    return value;
}

int PageKeyReader::readText(const QJsonObject &object, const QString &key, QString *value)
{
    return getJsonString(object, key, value);
}

int PageKeyReader::readPicture(const QJsonObject &object, const QString &key, QString *path) const
{
    QString text;
    const int rc = readText(object, key, &text);
    // An empty text is still a text: it clears a path the caller had set, where a missing key
    // would keep it.
    if (rc == kJsonOk)
        *path = resolveImagePath(text);
    return rc;
}

int PageKeyReader::scaleX(int x) const
{
    return scaleValue(x, m_screenWidth, m_pageWidth);
}

int PageKeyReader::scaleY(int y) const
{
    return scaleValue(y, m_screenHeight, m_pageHeight);
}

QRect PageKeyReader::scale(const QRect &designRect) const
{
    return scaleRect(designRect, m_pageWidth, m_screenWidth, m_pageHeight, m_screenHeight);
}

QRect PageKeyReader::scaleRect(const QRect &r, int fromW, int toW, int fromH, int toH)
{
    // Width and height are scaled by themselves, not as the difference of scaled edges, so equal
    // design widths stay equal wherever they stand: 100 from 1920 to 1280 is 66 at any x.
    return QRect(scaleValue(r.x(), toW, fromW), scaleValue(r.y(), toH, fromH), scaleValue(r.width(), toW, fromW),
                 scaleValue(r.height(), toH, fromH));
}

QString PageKeyReader::fileNamePart(const QString &path)
{
    // Both separators count on every platform, so "a\b/c.png" gives "c.png". Without a separator
    // both searches return -1 and the whole text is the name; a text ending in one gives an empty
    // name.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString PageKeyReader::resolveImagePath(const QString &path) const
{
    if (path.isEmpty())
        return QString();
    const QString name = fileNamePart(path);
    if (!m_cachingPictures)
        return safeJoin(m_pageDir, name);
    // The key is the name without its folders, so "a/bg.png" and "b/bg.png" share one entry, as
    // they lead to the same file. This holds for one page folder only, which is why setPageDir
    // clears the cache. Refused names are remembered too, as empty paths.
    const auto found = m_resolvedPictures.constFind(name);
    if (found != m_resolvedPictures.constEnd())
        return found.value();
    const QString resolved = safeJoin(m_pageDir, name);
    m_resolvedPictures.insert(name, resolved);
    return resolved;
}

void PageKeyReader::setCachingPictures(bool on)
{
    // Names are stored only while caching is on and dropped when it goes off, so switching it on
    // starts with an empty cache.
    m_cachingPictures = on;
    if (!on)
        m_resolvedPictures.clear();
}

CommonKeys PageKeyReader::readCommonKeys(const QJsonObject &element) const
{
    // Starts from fresh keys, so whatever the element omits has the struct's default. The overload
    // below keeps the caller's texts, pictures, "bold" and "direction" instead.
    CommonKeys keys;
    readCommonKeys(element, &keys);
    return keys;
}

int PageKeyReader::readCommonKeys(const QJsonObject &element, CommonKeys *keys) const
{
    // Set before "fontsize" is read, so an element without that key gets the reader's default and
    // not the struct's 12.
    keys->fontSize = m_defaultFontSize;
    readText(element, QStringLiteral("name"), &keys->name);
    readText(element, QStringLiteral("text"), &keys->text);
    readText(element, QStringLiteral("pressText"), &keys->pressText);
    readText(element, QStringLiteral("normalColor"), &keys->normalColor);
    readText(element, QStringLiteral("pressColor"), &keys->pressColor);
    readText(element, QStringLiteral("normalBkColor"), &keys->normalBkColor);
    readText(element, QStringLiteral("pressBkColor"), &keys->pressBkColor);
    readPicture(element, QStringLiteral("normal_image_path"), &keys->normalImagePath);
    readPicture(element, QStringLiteral("press_image_path"), &keys->pressImagePath);
    // Locals starting at 0 make omitted geometry 0 even when the caller's keys already held a
    // position.
    int x = 0, y = 0, w = 0, h = 0;
    readCoordinate(element, QStringLiteral("x"), &x);
    readCoordinate(element, QStringLiteral("y"), &y);
    readCoordinate(element, QStringLiteral("w"), &w);
    readCoordinate(element, QStringLiteral("h"), &h);
    keys->designRect = QRect(x, y, w, h);
    // A design rectangle of 300, 150, 600 x 300 on a 1920 x 1080 page becomes 200, 100, 400 x 200
    // on a 1280 x 720 target.
    const QRect scaled = scale(keys->designRect);
    keys->x = scaled.x();
    keys->y = scaled.y();
    keys->w = scaled.width();
    keys->h = scaled.height();
    readNumber(element, QStringLiteral("fontsize"), &keys->fontSize);
    readNumber(element, QStringLiteral("bold"), &keys->bold);
    readNumber(element, QStringLiteral("direction"), &keys->direction);
    return 0;
}

int PageKeyReader::readStyle(const QJsonObject &element, const QString &prefix, StyleKeys *style) const
{
    // The prefix is put directly before the common key name, so "item_" reads "item_normalColor";
    // it must bring its own underscore.
    readText(element, prefix + QStringLiteral("normalColor"), &style->normalColor);
    readText(element, prefix + QStringLiteral("pressColor"), &style->pressColor);
    readText(element, prefix + QStringLiteral("normalBkColor"), &style->normalBkColor);
    readText(element, prefix + QStringLiteral("pressBkColor"), &style->pressBkColor);
    readPicture(element, prefix + QStringLiteral("normal_image_path"), &style->normalImagePath);
    readPicture(element, prefix + QStringLiteral("press_image_path"), &style->pressImagePath);
    return 0;
}

int PageKeyReader::readItemStyle(const QJsonObject &element, StyleKeys *style) const
{
    return readStyle(element, QStringLiteral("item_"), style);
}

int PageKeyReader::readNextButtonStyle(const QJsonObject &element, StyleKeys *style) const
{
    return readStyle(element, QStringLiteral("next_button_"), style);
}

int PageKeyReader::readPrevButtonStyle(const QJsonObject &element, StyleKeys *style) const
{
    return readStyle(element, QStringLiteral("prev_button_"), style);
}

int PageKeyReader::readSearchStyle(const QJsonObject &element, SearchStyleKeys *style) const
{
    // Only a missing key leads to "direction". A "layoutDirection" of the wrong type keeps the
    // caller's value and "direction" is not looked at.
    if (readNumber(element, QStringLiteral("layoutDirection"), &style->layoutDirection) == kJsonKeyMissing)
        readNumber(element, QStringLiteral("direction"), &style->layoutDirection);
    readNumber(element, QStringLiteral("btn_w"), &style->btnW);
    readText(element, QStringLiteral("ref"), &style->ref);
    readText(element, QStringLiteral("btn_text"), &style->btnText);
    return readStyle(element, QStringLiteral("btn_"), &style->btn);
}

int PageKeyReader::readSliderKeys(const QJsonObject &element, SliderKeys *s) const
{
    readNumber(element, QStringLiteral("min"), &s->min);
    readNumber(element, QStringLiteral("max"), &s->max);
    readNumber(element, QStringLiteral("step"), &s->step);
    readNumber(element, QStringLiteral("direction"), &s->direction);
    readNumber(element, QStringLiteral("label_w"), &s->labelW);
    readNumber(element, QStringLiteral("label_h"), &s->labelH);
    readNumber(element, QStringLiteral("groove_margin_left"), &s->grooveMarginLeft);
    readNumber(element, QStringLiteral("groove_margin_top"), &s->grooveMarginTop);
    readNumber(element, QStringLiteral("groove_margin_right"), &s->grooveMarginRight);
    readNumber(element, QStringLiteral("groove_margin_bottom"), &s->grooveMarginBottom);
    readNumber(element, QStringLiteral("thumb_w"), &s->thumbW);
    readNumber(element, QStringLiteral("thumb_h"), &s->thumbH);
    readNumber(element, QStringLiteral("thumb_press_w"), &s->thumbPressW);
    readNumber(element, QStringLiteral("thumb_press_h"), &s->thumbPressH);
    readPicture(element, QStringLiteral("normal_groove_pic"), &s->normalGroovePic);
    readPicture(element, QStringLiteral("active_groove_pic"), &s->activeGroovePic);
    readPicture(element, QStringLiteral("normal_thumb_pic"), &s->normalThumbPic);
    readPicture(element, QStringLiteral("active_thumb_pic"), &s->activeThumbPic);
    // Scaling happens in place after all reads, so defaults are scaled as well: the thumb height
    // of 20 becomes 40 from a page height of 1080 to 2160. Each call needs fresh SliderKeys, or
    // values kept from an earlier call are scaled twice. Label sizes stay in design units.
    s->grooveMarginLeft = scaleX(s->grooveMarginLeft);
    s->grooveMarginRight = scaleX(s->grooveMarginRight);
    s->thumbW = scaleX(s->thumbW);
    s->thumbPressW = scaleX(s->thumbPressW);
    s->grooveMarginTop = scaleY(s->grooveMarginTop);
    s->grooveMarginBottom = scaleY(s->grooveMarginBottom);
    s->thumbH = scaleY(s->thumbH);
    s->thumbPressH = scaleY(s->thumbPressH);
    return 0;
}

int PageKeyReader::readGridLayout(const QJsonObject &element, GridLayoutKeys *grid) const
{
    // Done before the object is looked for, so that an element without "grid_layout" also ends
    // with 1.
    grid->standard = 1;
    const QJsonValue value = element.value(QStringLiteral("grid_layout"));
    if (!value.isObject())
        return 0;
    const QJsonObject layout = value.toObject();
    readNumber(layout, QStringLiteral("standard"), &grid->standard);
    readNumber(layout, QStringLiteral("gridmode"), &grid->gridMode);
    readNumber(layout, QStringLiteral("row"), &grid->row);
    readNumber(layout, QStringLiteral("col"), &grid->col);
    readNumber(layout, QStringLiteral("tw"), &grid->tw);
    readNumber(layout, QStringLiteral("th"), &grid->th);
    readNumber(layout, QStringLiteral("walltype"), &grid->wallType);
    const QJsonValue rects = layout.value(QStringLiteral("rect"));
    if (!rects.isArray())
        return 0;
    for (const QJsonValue &member : rects.toArray()) {
        if (!member.isObject())
            continue;
        const QJsonObject o = member.toObject();
        // Each part is applied only if it passes, so a bad or missing one stays 0 and the
        // rectangle is still added. Values stay in design units.
        QRect r(0, 0, 0, 0);
        int v = 0;
        // Narrower than readCoordinate, as negative values are refused too. The output may be
        // written even when this returns false, so v is used only after a true result.
        auto take = [&](const char *key, int *out) {
            return readNumber(o, QLatin1String(key), out) == kJsonOk && *out >= 0 && *out <= kMaxCoordinate;
        };
        if (take("x", &v))
            r.moveLeft(v);
        if (take("y", &v))
            r.moveTop(v);
        if (take("w", &v))
            r.setWidth(v);
        if (take("h", &v))
            r.setHeight(v);
        grid->rects.append(r);
    }
    return 0;
}

int PageKeyReader::readMarkList(const QJsonObject &element, QVector<MarkInfo> *marks) const
{
    const QJsonValue value = element.value(QStringLiteral("mark_list"));
    if (!value.isArray())
        return 0;
    for (const QJsonValue &member : value.toArray()) {
        if (!member.isObject())
            continue;
        const QJsonObject o = member.toObject();
        MarkInfo mark;
        QString text;
        if (readText(o, QStringLiteral("text"), &text) == kJsonOk)
            copyUtf8(mark.text, int(sizeof(mark.text)) - 1, text);
        if (readText(o, QStringLiteral("fcolor"), &text) == kJsonOk)
            copyUtf8(mark.fcolor, int(sizeof(mark.fcolor)) - 1, text);
        if (readText(o, QStringLiteral("bcolor"), &text) == kJsonOk)
            copyUtf8(mark.bcolor, int(sizeof(mark.bcolor)) - 1, text);
        int v = 0;
        // Values below 1 become 12, which also catches the 0 that readNumber gives for a fraction
        // such as 12.5. A missing key keeps the mark's initial font.
        if (readNumber(o, QStringLiteral("font"), &v) == kJsonOk)
            mark.font = v < 1 ? 12 : v;
        if (readNumber(o, QStringLiteral("x"), &v) == kJsonOk)
            mark.left = v < 1 ? 0 : v;
        if (readNumber(o, QStringLiteral("y"), &v) == kJsonOk)
            mark.top = v < 1 ? 0 : v;
        if (readNumber(o, QStringLiteral("w"), &v) == kJsonOk)
            mark.width = v;
        if (readNumber(o, QStringLiteral("h"), &v) == kJsonOk)
            mark.height = v;
        // Marks are added behind those already in the list, unscaled; a caller that wants only
        // this element's marks must pass an empty list.
        marks->append(mark);
    }
    return 0;
}
