/*
 * Takes a picture file in, turns it into JPEG bytes and stores them under a data folder. The three
 * steps are independent static calls meant to run in the order read(), toJpeg(), write(). Each
 * passes failure on by its result, and the empty array of a failed toJpeg() is refused by write().
 */
#include "overlays/backgroundpicturefile.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

BackgroundPictureFile::Read BackgroundPictureFile::read(const QString &path, QImage *image, QSize *size)
{
    QImageReader reader(path);
    // The content picks the decoder, so a PNG named .jpg is still read.
    reader.setDecideFormatFromContent(true);
    // The header's size, before anything is decoded: a small file may
    // announce a picture whose decoding would take more memory than the
    // canvas can give.
    const QSize announced = reader.canRead() ? reader.size() : QSize();
    // Filled in before the refusals, so a caller can name the size of a picture that was too
    // large.
    if (size)
        *size = announced;
    if (!announced.isValid() || announced.isEmpty())
        return Read::NotAPicture;
    // Both limits are needed: 4096 x 4096 at four bytes is exactly 64 MiB and passes, while 8192 x
    // 8192 keeps to the side limit but needs 256 MiB.
    if (announced.width() > kMaxSide || announced.height() > kMaxSide
        || qint64(announced.width()) * announced.height() * 4 > kMaxDecodedBytes)
        return Read::TooLarge;
    QImage picture = reader.read();
    if (picture.isNull()) {
        qWarning() << "background picture not decoded:" << path << reader.errorString();
        return Read::NotAPicture;
    }
    // A decoder that gives more than its header said is not trusted either.
    if (picture.width() > kMaxSide || picture.height() > kMaxSide
        || qint64(picture.width()) * picture.height() * 4 > kMaxDecodedBytes)
        return Read::TooLarge;
    if (image)
        *image = picture;
    return Read::Ok;
}

QByteArray BackgroundPictureFile::toJpeg(const QImage &image)
{
    // JPEG has no alpha channel, so the picture is painted over an opaque black one.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::black);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!flat.save(&buffer, "JPG"))
        return QByteArray();
    return bytes;
}

bool BackgroundPictureFile::write(const QString &dataDir, const QString &name, const QByteArray &bytes)
{
    // Stops before the target is opened, so an earlier picture of that name survives.
    if (bytes.isEmpty())
        return false;
    const QString path = QDir(dataDir).filePath(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning() << "background picture folder not made:" << QFileInfo(path).absolutePath();
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failure at any step
    // leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning() << "background picture not written:" << path << file.errorString();
        return false;
    }
    return true;
}
