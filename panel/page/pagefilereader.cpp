/*
 * Turns page file text into a PageFile in two steps shared by read and readPageSize: readFileText
 * brings in the bytes under a size cap, and controlArray parses them and takes out the "Control"
 * array. read hands the bytes to parse, which collects the element objects and lets the first Page
 * element set size and background. A failure in either step travels back as an error text, and
 * read still returns a page of the target size. Nothing is kept between calls.
 */
#include "panel/page/pagefilereader.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "app/jsonhelpers.h"
#include "app/untrustedjson.h"
#include "panel/page/elementtype.h"
#include "panel/page/pagekeyreader.h"

namespace {

bool readFileText(const QString &path, QByteArray *text, QString *error)
{
    QFileInfo info(path);
    // isFile is also false for a folder, so a folder is reported like a missing file.
    if (!info.isFile()) {
        *error = QStringLiteral("no such file");
        return false;
    }
    // A file of exactly 8 MiB (8388608 bytes) passes, one byte more is refused before it is
    // opened.
    if (info.size() > PageFileReader::kMaxFileSize) {
        *error = QStringLiteral("file too large");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // Read one byte more than allowed: a file that grew after the size check
    // is still refused.
    *text = file.read(PageFileReader::kMaxFileSize + 1);
    if (text->size() > PageFileReader::kMaxFileSize) {
        *error = QStringLiteral("file too large");
        return false;
    }
    return true;
}

// The "Control" array of a page text, or false with the reason.
bool controlArray(const QByteArray &json, QJsonArray *control, QString *error)
{
    QString parseError;
    const QJsonDocument doc = parseUntrustedJson(json, &parseError, RepeatedJsonKeys::LastPlainValue);
    // The parser may give a null document without a reason, so a text is supplied here and the
    // caller's log line is never blank.
    if (doc.isNull()) {
        *error = parseError.isEmpty() ? QStringLiteral("not JSON") : parseError;
        return false;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("root is not an object");
        return false;
    }
    // A missing key gives an undefined value, for which isArray is false, so missing and wrongly
    // typed share one message.
    const QJsonValue value = doc.object().value(QStringLiteral("Control"));
    if (!value.isArray()) {
        *error = QStringLiteral("no \"Control\" array");
        return false;
    }
    *control = value.toArray();
    return true;
}

bool isPageElement(const QJsonObject &element)
{
    QString type;
    PageKeyReader::readText(element, QStringLiteral("type"), &type);
    return getElementType(type) == int(ElementType::Page);
}

} // namespace

QString PageFileReader::defaultBackgroundPath()
{
    return QStringLiteral("./Resources/data/assets/img/main_bg.jpg");
}

PageFile PageFileReader::read(const QString &path, int targetWidth, int targetHeight)
{
    QByteArray text;
    QString error;
    if (!readFileText(path, &text, &error)) {
        qWarning().noquote() << "page file" << path << "not read:" << error;
        PageFile page;
        page.error = error;
        page.pageWidth = targetWidth;
        page.pageHeight = targetHeight;
        return page;
    }
    // Pictures are looked up beside the page file, so parse gets the file's own folder, made
    // absolute.
    PageFile page = parse(text, QFileInfo(path).absolutePath(), targetWidth, targetHeight);
    if (!page.loaded)
        qWarning().noquote() << "page file" << path << "not read:" << page.error;
    return page;
}

PageFile PageFileReader::parse(const QByteArray &json, const QString &pageDir, int targetWidth, int targetHeight)
{
    PageFile page;
    // Set before the text is examined, so that the early return below still carries a usable size.
    page.pageWidth = targetWidth;
    page.pageHeight = targetHeight;
    QJsonArray control;
    if (!controlArray(json, &control, &page.error))
        return page;
    page.loaded = true;
    page.elements.reserve(control.size());
    bool pageSeen = false;
    // Design and target size are the same because this reader only resolves the background picture
    // and scales nothing.
    const PageKeyReader reader(targetWidth, targetHeight, targetWidth, targetHeight, pageDir);
    for (const QJsonValue &member : qAsConst(control)) {
        if (!member.isObject())
            continue;
        const QJsonObject element = member.toObject();
        page.elements.append(element);
        // Only the first Page element counts, wherever it stands: the design
        // size is known before any element is scaled.
        if (pageSeen || !isPageElement(element))
            continue;
        pageSeen = true;
        // Width and height fall back separately: "w" 1280 with "h" 300 on a 1920 x 1080 target
        // gives 1280 x 1080, as 300 is not above 320.
        int w = 0, h = 0;
        if (PageKeyReader::readNumber(element, QStringLiteral("w"), &w) == kJsonOk && w > kMinPageWidth)
            page.pageWidth = w;
        if (PageKeyReader::readNumber(element, QStringLiteral("h"), &h) == kJsonOk && h > kMinPageHeight)
            page.pageHeight = h;
        PageKeyReader::readText(element, QStringLiteral("normalBkColor"), &page.bkColor);
        QString picture;
        PageKeyReader::readText(element, QStringLiteral("normal_image_path"), &picture);
        page.bkImagePath = reader.resolveImagePath(picture);
        // Tests the name as written, not the resolved path: a picture that was named but refused
        // does not bring in the default background.
        page.defaultBackground = page.bkColor.isEmpty() && picture.isEmpty();
    }
    return page;
}

bool PageFileReader::readPageSize(const QString &path, int *w, int *h)
{
    QByteArray text;
    QString error;
    QJsonArray control;
    if (!readFileText(path, &text, &error) || !controlArray(text, &control, &error)) {
        qWarning().noquote() << "page file" << path << "not read:" << error;
        return false;
    }
    for (const QJsonValue &member : qAsConst(control)) {
        if (!member.isObject() || !isPageElement(member.toObject()))
            continue;
        // True tells only that a Page element was found. Either key may be missing, so the caller
        // must give both outputs a starting value; a fractional number writes 0.
        PageKeyReader::readNumber(member.toObject(), QStringLiteral("w"), w);
        PageKeyReader::readNumber(member.toObject(), QStringLiteral("h"), h);
        return true;
    }
    return false;
}
