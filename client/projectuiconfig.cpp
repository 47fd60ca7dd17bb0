/*
 * Turns a project folder into a list of page records: load takes the folder's first project UI
 * file, checks its size and hands the text to parse, which tests each entry and keeps the usable
 * ones in file order. A bad entry is dropped alone, while a missing file or unusable text gives an
 * empty list, so a caller can't tell a failure from a project without pages except by the log.
 * Nothing is kept between calls.
 */
#include "client/projectuiconfig.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "app/filehelpers.h"
#include "app/untrustedjson.h"

namespace {
int numberOr(const QJsonObject &object, const char *key, int fallback)
{
    // Whole numbers in int range only; Qt's own toInt casts out-of-range
    // doubles unchecked.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    // Written as a negated range test so that a NaN, which fails both comparisons, also gets the
    // fallback. 3 passes, 2.5 fails the floor test and 3e9 is out of range.
    if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())) ||
        d != std::floor(d))
        return fallback;
    return int(d);
}
} // namespace

QString ProjectUiConfig::findFile(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    QDir dir(folder);
    if (!dir.exists())
        return QString();
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo &file : files) {
        if (file.suffix() == QLatin1String("projectui"))
            return file.absoluteFilePath();
    }
    return QString();
}

QVector<PageInfo> ProjectUiConfig::parse(const QByteArray &json, const QString &folder)
{
    QVector<PageInfo> pages;
    QString error;
    const QJsonDocument doc = parseUntrustedJson(json, &error, RepeatedJsonKeys::LastPlainValue);
    if (doc.isNull() || !doc.isObject()) {
        if (!error.isEmpty())
            qWarning("project ui file: %s", qUtf8Printable(error));
        return pages;
    }
    const QJsonValue list = doc.object().value(QLatin1String("Page"));
    if (!list.isArray())
        return pages;
    const QString base = QDir(folder).absolutePath();
    const QJsonArray entries = list.toArray();
    for (const QJsonValue &entry : entries) {
        if (!entry.isObject())
            continue;
        const QJsonObject page = entry.toObject();
        const QJsonValue file = page.value(QLatin1String("File"));
        if (!file.isString())
            continue;
        const QString path = safeJoin(base, file.toString());
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        const QByteArray utf8 = QFileInfo(path).absoluteFilePath().toUtf8();
        // Equality is refused too: 1023 bytes is the longest path that fits, because the last of
        // the 1024 must stay zero.
        if (utf8.size() >= int(sizeof(PageInfo::pageFile))) {
            // A cut path would name another file.
            qWarning("project ui file: page path too long, skipped");
            continue;
        }
        PageInfo info;
        // Copies no terminator; the zero-filled array of the new record supplies it.
        std::memcpy(info.pageFile, utf8.constData(), size_t(utf8.size()));
        // Anything but exactly 1, also a missing or fractional value, makes an ordinary page.
        info.mainPage = numberOr(page, "MainPage", 0) == 1 ? 1 : 0;
        info.placeId = numberOr(page, "PlaceId", 0);
        info.pageType = numberOr(page, "PageType", 0);
        pages.append(info);
    }
    return pages;
}

QVector<PageInfo> ProjectUiConfig::load(const QString &folder)
{
    const QString path = findFile(folder);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        qWarning("project ui file cannot be read: %s", qUtf8Printable(path));
        return {};
    }
    return parse(file.readAll(), folder);
}
