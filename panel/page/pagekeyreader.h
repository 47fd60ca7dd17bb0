#pragma once

#include <QHash>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/markinfo.h"

// The keys every element of a page file shares, as a creator receives them:
// geometry scaled to the page's target size, pictures resolved beside the
// page file. Omitted "x", "y", "w", "h" and "bold" read 0.
struct CommonKeys
{
    QString name;
    QString text;
    QString pressText;
    QString normalColor;
    QString pressColor;
    QString normalBkColor;
    QString pressBkColor;
    QString normalImagePath;
    QString pressImagePath;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    // The geometry as the file gives it, in design units; a rotation scales
    // from it again so that repeated turns never lose a pixel.
    QRect designRect;
    int fontSize = 12;
    int bold = 0;
    int direction = 0;

    QRect rect() const { return QRect(x, y, w, h); }
};

// One six-key style group of list elements ("item_", "next_button_",
// "prev_button_", and the search button's "btn_" colours and pictures).
struct StyleKeys
{
    QString normalColor;
    QString pressColor;
    QString normalBkColor;
    QString pressBkColor;
    QString normalImagePath;
    QString pressImagePath;
};

struct SearchStyleKeys
{
    QString ref;
    // Without "layoutDirection", the common "direction" key.
    int layoutDirection = 0;
    QString btnText;
    // 0 or less leaves the button's width free.
    int btnW = 60;
    StyleKeys btn;
};

// The slider key group, with the defaults every slider element starts from.
struct SliderKeys
{
    int min = 0;
    int max = 100;
    int step = 1;
    int direction = 0;
    int labelW = 24;
    int labelH = 12;
    int grooveMarginLeft = 0;
    int grooveMarginTop = 0;
    int grooveMarginRight = 0;
    int grooveMarginBottom = 2;
    int thumbW = 0;
    int thumbH = 20;
    int thumbPressW = 0;
    int thumbPressH = 20;
    QString normalGroovePic;
    QString activeGroovePic;
    QString normalThumbPic;
    QString activeThumbPic;
};

// The "grid_layout" object; members the object does not give keep what the
// element set before the read (standard always starts at 1).
struct GridLayoutKeys
{
    int standard = 1;
    int gridMode = 0;
    int row = 0;
    int col = 0;
    int tw = 0;
    int th = 0;
    int wallType = 0;
    QVector<QRect> rects;
};

// Reads element keys of one page file: knows the page's design size, its
// target size and its folder. Page files come from peers and project
// packages, so every number is checked (a number that is not whole or does
// not fit an int reads 0) and every picture name is joined under the page
// folder, never followed elsewhere. Element kinds with keys of their own
// read them through the primitives below in their own files.
class PageKeyReader
{
public:
    PageKeyReader() = default;
    PageKeyReader(int pageWidth, int pageHeight, int screenWidth, int screenHeight, const QString &pageDir);

    int pageWidth() const { return m_pageWidth; }
    int pageHeight() const { return m_pageHeight; }
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    QString pageDir() const { return m_pageDir; }
    void setPageSize(int width, int height);
    void setScreenSize(int width, int height);
    void setPageDir(const QString &dir)
    {
        m_pageDir = dir;
        m_resolvedPictures.clear();
    }
    // The font size of elements whose "fontsize" is omitted.
    void setDefaultFontSize(int size) { m_defaultFontSize = size; }
    int defaultFontSize() const { return m_defaultFontSize; }

    // Geometry beyond this many design units, either way, reads 0: no page is
    // that large, and rectangles of such values overflow.
    static constexpr int kMaxCoordinate = 1 << 24;

    // kJsonOk with the value written, kJsonKeyMissing or kJsonWrongType
    // (output untouched). A number that is not whole or outside int gives 0.
    static int readNumber(const QJsonObject &object, const QString &key, int *value);
    static int readText(const QJsonObject &object, const QString &key, QString *value);
    // The value of a number key, or the fallback when it is missing or no
    // number; the value of a text key, or empty.
    static int numberOr(const QJsonObject &object, const QString &key, int fallback);
    static QString textOf(const QJsonObject &object, const QString &key);
    // readNumber, with values beyond kMaxCoordinate read as 0.
    static int readCoordinate(const QJsonObject &object, const QString &key, int *value);
    // A text key naming a picture, resolved; the output is untouched unless
    // the key is a text.
    int readPicture(const QJsonObject &object, const QString &key, QString *path) const;

    // Design units to target pixels, multiplying first, truncating.
    int scaleX(int x) const;
    int scaleY(int y) const;
    QRect scale(const QRect &designRect) const;
    static QRect scaleRect(const QRect &r, int fromW, int toW, int fromH, int toH);

    // The part of the text after its last "/" or "\", joined under the page
    // folder; empty for an empty text and for a name the join refuses ("..").
    QString resolveImagePath(const QString &path) const;
    static QString fileNamePart(const QString &path);
    // While a page is built, each picture name is resolved once: a page of
    // many elements names the same few pictures again and again. Turning it
    // off forgets the names, so that later reads look at the folder anew.
    void setCachingPictures(bool on);

    CommonKeys readCommonKeys(const QJsonObject &element) const;
    int readCommonKeys(const QJsonObject &element, CommonKeys *keys) const;
    // prefix "item_", "next_button_", "prev_button_" or "btn_".
    int readStyle(const QJsonObject &element, const QString &prefix, StyleKeys *style) const;
    int readItemStyle(const QJsonObject &element, StyleKeys *style) const;
    int readNextButtonStyle(const QJsonObject &element, StyleKeys *style) const;
    int readPrevButtonStyle(const QJsonObject &element, StyleKeys *style) const;
    int readSearchStyle(const QJsonObject &element, SearchStyleKeys *style) const;
    int readSliderKeys(const QJsonObject &element, SliderKeys *slider) const;
    int readGridLayout(const QJsonObject &element, GridLayoutKeys *grid) const;
    int readMarkList(const QJsonObject &element, QVector<MarkInfo> *marks) const;

private:
    int m_pageWidth = 1920;
    int m_pageHeight = 1080;
    int m_screenWidth = 1920;
    int m_screenHeight = 1080;
    int m_defaultFontSize = 12;
    QString m_pageDir = QStringLiteral("./");
    bool m_cachingPictures = false;
    mutable QHash<QString, QString> m_resolvedPictures;
};
