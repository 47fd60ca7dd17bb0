#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

// What a page file gives its page: the Page element's settings and the
// element objects to build, in file order.
struct PageFile
{
    // The file was read and holds a "Control" array.
    bool loaded = false;
    // Why nothing was loaded (also logged).
    QString error;
    // Design size: the first Page element's "w" and "h", or the target size.
    int pageWidth = 0;
    int pageHeight = 0;
    QString bkColor;
    // Resolved beside the page file; empty when not given or refused.
    QString bkImagePath;
    // Neither a colour nor a picture given: the page shows the default
    // background picture.
    bool defaultBackground = false;
    // Every member of "Control" that is an object, the Page element included.
    QVector<QJsonObject> elements;
};

// Reads page files. They arrive with projects from peers and packages, so
// the file size is capped, the text goes through the untrusted-JSON parser
// and every refusal gives an empty page and one log line.
class PageFileReader
{
public:
    // Page files are small texts; a bigger file is not read.
    static constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;
    // A design width of this or less, or a design height of kMinPageHeight or
    // less, falls back to the target size.
    static constexpr int kMinPageWidth = 640;
    static constexpr int kMinPageHeight = 320;
    // The page background when the Page element names neither colour nor
    // picture (relative to the working folder, not to the page).
    static QString defaultBackgroundPath();

    // The page file at `path` for a page of targetWidth x targetHeight.
    static PageFile read(const QString &path, int targetWidth, int targetHeight);
    // The same for the text of a page file whose folder is `pageDir`.
    static PageFile parse(const QByteArray &json, const QString &pageDir, int targetWidth, int targetHeight);

    // The "w" and "h" of the first Page element of another page file, as
    // written (no fallback); outputs untouched when missing. False when the
    // file gives no Page element.
    static bool readPageSize(const QString &path, int *w, int *h);
};
