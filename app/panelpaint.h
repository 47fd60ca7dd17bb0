#pragma once

#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

// How the self-painted panel labels and buttons draw their face: the picture
// when there is one, else the background colour, and the text over it.
namespace PanelPaint {

// Texts of labels and buttons, which outside controllers may set and extend,
// stay within this many characters; what would go beyond is left off.
constexpr int kMaxTextLength = 4096;
QString cappedText(const QString &text);
// Appends what still fits.
void appendCapped(QString &text, const QString &tail);

// The picture at the path; none for an empty path.
QPixmap loadPicture(const QString &path);

// While one of these lives (GUI thread), loadPicture gives each path's
// picture once and then the same picture again without looking at the file:
// a page being built names the same few pictures for many elements. The
// pictures are forgotten when the last one goes.
class PictureBatch
{
public:
    PictureBatch();
    ~PictureBatch();
    PictureBatch(const PictureBatch &) = delete;
    PictureBatch &operator=(const PictureBatch &) = delete;
};

// The picture over the whole rectangle, or else the colour (`emptyColor` when
// no colour is set): a plain fill, or with `radius` > 0 a rounded rectangle
// without outline.
void paintBackground(QPainter &painter, const QRect &rect, const QPixmap &picture, const QString &color,
                     const char *emptyColor, qreal radius = 0);

// The text in its colour, with the application font at the pixel size and
// weight given, placed by the alignment flags.
void paintText(QPainter &painter, const QRect &rect, int flags, const QString &text, const QString &color,
               int pixelSize, bool bold);

} // namespace PanelPaint
