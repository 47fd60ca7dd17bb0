#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A background picture as the editors take it in: read from the file the
// operator chose, refused before it is decoded when the canvas could not
// hold it, and kept as JPEG (the format the nodes take their background in)
// in the user data folder.
class BackgroundPictureFile
{
public:
    // The largest picture taken: a side in pixels, and its decoded size at
    // four bytes a pixel.
    static constexpr int kMaxSide = 8192;
    static constexpr qint64 kMaxDecodedBytes = qint64(64) << 20;

    enum class Read { Ok, NotAPicture, TooLarge };

    // Judges the file by its content, not its name. *size gets the size its
    // header gives (invalid when it gives none); *image the picture, only
    // when Ok.
    static Read read(const QString &path, QImage *image, QSize *size = nullptr);
    // The picture as JPEG, transparent parts black.
    static QByteArray toJpeg(const QImage &image);
    // Writes the bytes as `name` under `dataDir`, making the folders: the
    // name never holds a partly written file. False when it cannot.
    static bool write(const QString &dataDir, const QString &name, const QByteArray &bytes);
};
