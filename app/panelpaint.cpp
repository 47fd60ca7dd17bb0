/*
 * Caps label texts, loads pictures and paints faces. A picture that could not be loaded is a null
 * pixmap, which paintBackground() takes as the sign to use the colour. The batch counter and the
 * picture table are plain process-wide state without a lock, so batches and loads belong to one
 * thread.
 */
#include "app/panelpaint.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QRect>

namespace PanelPaint {

QString cappedText(const QString &text)
{
    return text.left(kMaxTextLength);
}

void appendCapped(QString &text, const QString &tail)
{
    // With 4090 characters present, 6 of a longer tail still fit; a text already over the limit
    // gives a negative room and stays as it is.
    const int room = kMaxTextLength - text.size();
    if (room > 0)
        text += tail.left(room);
}

namespace {

int batchDepth = 0;

QHash<QString, QPixmap> &batchPictures()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

} // namespace

QPixmap loadPicture(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    if (batchDepth == 0)
        return QPixmap(path);
    QHash<QString, QPixmap> &pictures = batchPictures();
    const auto found = pictures.constFind(path);
    if (found != pictures.constEnd())
        return found.value();
    const QPixmap picture(path);
    // A failed load is stored as well, so a missing file is tried once per batch.
    pictures.insert(path, picture);
    return picture;
}

PictureBatch::PictureBatch()
{
    ++batchDepth;
}

PictureBatch::~PictureBatch()
{
    // Batches may nest; the inner one ending leaves the pictures for the outer.
    if (--batchDepth == 0)
        batchPictures().clear();
}

void paintBackground(QPainter &painter, const QRect &rect, const QPixmap &picture, const QString &color,
                     const char *emptyColor, qreal radius)
{
    if (!picture.isNull()) {
        painter.drawPixmap(rect, picture);
        return;
    }
    const QColor fill(color.isEmpty() ? QString::fromLatin1(emptyColor) : color);
    if (radius <= 0) {
        painter.fillRect(rect, fill);
        return;
    }
    painter.setBrush(fill);
    painter.setPen(Qt::transparent);
    painter.drawRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
}

void paintText(QPainter &painter, const QRect &rect, int flags, const QString &text, const QString &color,
               int pixelSize, bool bold)
{
    painter.setPen(QColor(color));
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    painter.setFont(font);
    painter.drawText(rect, flags, text);
}

} // namespace PanelPaint
