/*
 * Keeps a target's picture file and its database row in step. setTarget picks the row; store and
 * clear both check that it exists, note the names it holds, change the row, and only then delete
 * the copies no longer named. In store the new file is written before the row changes, so a
 * failure at any step leaves the earlier picture in place. File names carry the target's prefix
 * and a content hash, and removal relies on that pattern.
 */
#include "overlays/wallbackgroundcontroller.h"

#include <cstring>

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>

#include "app/filehelpers.h"
#include "app/iphelpers.h"
#include "app/utf8text.h"
#include "db/matrixoutputtable.h"
#include "db/walltable.h"
#include "overlays/backgroundpicturefile.h"

namespace {

// The first 16 of the 32 hex digits of an MD5. removeOwnCopies checks for the same length, so
// copies named with another length would no longer be recognised and would stay on disk.
constexpr int kHashChars = 16;
const QString kSuffix = QStringLiteral(".jpg");

// Lower case only, as toHex() writes it. An empty text passes, so the caller has to check the
// length itself.
bool isHex(const QString &text)
{
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

} // namespace

WallBackgroundController::WallBackgroundController(const QString &dataDir) : m_dataDir(dataDir) {}

// Nothing is checked here: a target without a row shows up later as NoTarget or as an empty name.
void WallBackgroundController::setTarget(int wallType, int wallId, const QString &ip)
{
    m_wallType = wallType;
    m_wallId = wallId;
    m_ip = ip;
}

QString WallBackgroundController::folder() const
{
    // Must stay the same folder that ownPrefix() puts at the start of the names, or messages would
    // point to the wrong place.
    return QDir(m_dataDir).filePath(isMatrix() ? QStringLiteral("matrixbg") : QStringLiteral("wallbg"));
}

QString WallBackgroundController::ownPrefix() const
{
    // The address goes into a file name only in its exact dotted form.
    if (isMatrix())
        return QStringLiteral("matrixbg/%1_%2_").arg(m_wallId).arg(m_ip);
    // The closing underscore separates the ids: "wallbg/1_" does not match a copy of wall 12,
    // which starts with "wallbg/12_".
    return QStringLiteral("wallbg/%1_").arg(m_wallId);
}

bool WallBackgroundController::exists() const
{
    if (m_wallType == kSplicingWall) {
        SQLiteDB::WallInfo wall;
        return SQLiteDB::WallTable().getOne(m_wallId, &wall) == 0;
    }
    if (m_wallType == kMatrix && isValidIp(m_ip)) {
        SQLiteDB::MatrixOutputInfo output;
        return SQLiteDB::MatrixOutputTable().getOne(m_wallId, m_ip.toLatin1().constData(), &output) == 0;
    }
    // Other wall types, including the initial -1, have no row, so store and clear stop before they
    // touch a file.
    return false;
}

QStringList WallBackgroundController::storedNames() const
{
    if (m_wallType == kSplicingWall) {
        SQLiteDB::WallInfo wall;
        // Zeroed first, so that a field the query does not fill reads as an empty text.
        std::memset(&wall, 0, sizeof wall);
        // pic_path alone decides whether a picture is stored; a row with only client_pic_path
        // filled counts as having none.
        if (SQLiteDB::WallTable().getOne(m_wallId, &wall) != 0 || !wall.pic_path[0])
            return {};
        // The client name comes first because storedName() takes the first entry.
        return {fieldText(wall.client_pic_path), fieldText(wall.pic_path)};
    }
    if (m_wallType == kMatrix && isValidIp(m_ip)) {
        SQLiteDB::MatrixOutputInfo output;
        std::memset(&output, 0, sizeof output);
        if (SQLiteDB::MatrixOutputTable().getOne(m_wallId, m_ip.toLatin1().constData(), &output) != 0
            || !output.pic_path[0])
            return {};
        return {fieldText(output.client_pic_path), fieldText(output.pic_path)};
    }
    return {};
}

QString WallBackgroundController::storedName() const
{
    const QStringList names = storedNames();
    return names.isEmpty() ? QString() : names.first();
}

QString WallBackgroundController::storedPath() const
{
    const QString name = storedName();
    return name.isEmpty() ? QString() : safeJoin(m_dataDir, name);
}

void WallBackgroundController::removeOwnCopies(const QStringList &names, const QString &keep) const
{
    // Only what this class wrote for this target: a stored name may come
    // from elsewhere (another version, a peer's database).
    const QString prefix = ownPrefix();
    // The name must fit the whole pattern: for wall 3 the prefix "wallbg/3_" has 9 characters, so
    // 9 + 16 + 4 = 29 in total. Both columns usually hold the same name; the second pass then
    // finds the file gone, which the exists() check keeps from being logged as a failure.
    for (const QString &name : names) {
        if (name == keep || !name.startsWith(prefix) || !name.endsWith(kSuffix)
            || name.size() != prefix.size() + kHashChars + kSuffix.size()
            || !isHex(name.mid(prefix.size(), kHashChars)))
            continue;
        const QString path = safeJoin(m_dataDir, name);
        if (!path.isEmpty() && QFile::exists(path) && !QFile::remove(path))
            qWarning() << "background picture copy not removed:" << path;
    }
}

// *size is handed to the reader and may be filled even when the picture is turned down; *name is
// set only on Done.
WallBackgroundController::Result WallBackgroundController::store(const QString &file, QString *name, QSize *size)
{
    if (!exists())
        return Result::NoTarget;
    QImage picture;
    switch (BackgroundPictureFile::read(file, &picture, size)) {
    case BackgroundPictureFile::Read::Ok: break;
    case BackgroundPictureFile::Read::NotAPicture: return Result::NotAPicture;
    case BackgroundPictureFile::Read::TooLarge: return Result::TooLarge;
    }
    const QByteArray jpeg = BackgroundPictureFile::toJpeg(picture);
    if (jpeg.isEmpty())
        return Result::NotWritten;
    // Named by its content: a new picture never overwrites the copy that the
    // stored row still names, so a refused row leaves both as they were.
    const QString copy = ownPrefix()
                         + QString::fromLatin1(QCryptographicHash::hash(jpeg, QCryptographicHash::Md5).toHex())
                               .left(kHashChars)
                         + kSuffix;
    // Read before the row is updated, since afterwards the old names could no longer be found and
    // their copies would stay behind.
    const QStringList before = storedNames();
    if (!BackgroundPictureFile::write(m_dataDir, copy, jpeg))
        return Result::NotWritten;
    const QByteArray text = copy.toUtf8();
    const int rc = isMatrix() ? SQLiteDB::MatrixOutputTable().updatePic(m_wallId, m_ip.toLatin1().constData(),
                                                                        text.constData(), text.constData())
                              : SQLiteDB::WallTable().updatePic(m_wallId, text.constData(), text.constData());
    if (rc != 0) {
        qWarning() << "background picture row refused:" << rc << copy;
        // Choosing the stored picture again gives the same hash and so the same name. The row
        // still needs that file, so it is deleted only if it was not named before.
        if (!before.contains(copy))
            QFile::remove(QDir(m_dataDir).filePath(copy));
        return Result::Refused;
    }
    removeOwnCopies(before, copy);
    if (name)
        *name = copy;
    return Result::Done;
}

WallBackgroundController::Result WallBackgroundController::clear()
{
    if (!exists())
        return Result::NoTarget;
    // The names have to be taken before deletePic empties the columns. The files go last: if the
    // database refuses, the row still names a picture that is there.
    const QStringList before = storedNames();
    const int rc = isMatrix() ? SQLiteDB::MatrixOutputTable().deletePic(m_wallId, m_ip.toLatin1().constData())
                              : SQLiteDB::WallTable().deletePic(m_wallId);
    if (rc != 0) {
        qWarning() << "background picture row not cleared:" << rc;
        return Result::Refused;
    }
    removeOwnCopies(before, QString());
    return Result::Done;
}
