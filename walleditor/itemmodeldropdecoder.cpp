/*
 * Parses item-view drag data with QDataStream, but looks at the raw bytes of each value before the
 * stream may read it. decode peeks at the type and, for texts, at the length, and lets the stream
 * build the value only if both pass. Records collect in a local list and reach the caller only
 * when the whole data has parsed, so a refusal leaves the output empty. sourceId picks one role
 * from the decoded result, and encode writes the same layout.
 */
#include "walleditor/itemmodeldropdecoder.h"

#include <QBuffer>
#include <QDataStream>
#include <QMetaType>

const char *const ItemModelDropDecoder::kMimeType = "application/x-qabstractitemmodeldatalist";

namespace {

// The value types a role may hold. Anything else (pictures, containers,
// program types) is not read at all: their readers take sizes and counts
// from the data and would allocate what the stream claims.
bool isPlainType(quint32 type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QColor:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QRect:
    case QMetaType::QRectF:
        return true;
    default:
        return false;
    }
}

// Returns false so that a caller can refuse and report in one statement; error may be null.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A QString or QByteArray value starts with its length in bytes
// (0xffffffff: null); a longer text than any role of a list item holds is
// refused before it is read.
bool textLengthFits(const QByteArray &data, qint64 at)
{
    if (at + 4 > data.size())
        return true; // the read itself will fail
    const auto *p = reinterpret_cast<const uchar *>(data.constData() + at);
    const quint32 len = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    // The null marker needs its own test because, taken as a length, it is the largest 32-bit
    // number.
    return len == 0xffffffffu || len <= quint32(ItemModelDropDecoder::kMaxTextBytes);
}

} // namespace

bool ItemModelDropDecoder::decode(const QByteArray &data, QVector<Record> *out, QString *error)
{
    if (out)
        out->clear();
    QVector<Record> records;
    QDataStream in(data);
    while (!in.atEnd()) {
        // Data of exactly kMaxRecords records passes, since atEnd ends the loop before this test.
        if (records.size() >= kMaxRecords)
            return fail(error, QStringLiteral("more than %1 records").arg(kMaxRecords));
        Record record;
        quint32 count = 0;
        in >> record.row >> record.column >> count;
        if (in.status() != QDataStream::Ok)
            return fail(error, QStringLiteral("record %1 breaks off").arg(records.size()));
        // Tested before the loop below, which would otherwise run for as many roles as the data
        // claims.
        if (count > quint32(kMaxRoles))
            return fail(error, QStringLiteral("record %1 claims %2 roles").arg(records.size()).arg(count));
        for (quint32 i = 0; i < count; ++i) {
            qint32 role = 0;
            in >> role;
            if (in.status() != QDataStream::Ok)
                return fail(error, QStringLiteral("record %1 breaks off in a role").arg(records.size()));
            // QVariant: its type, a null flag, then the value.
            const qint64 at = in.device()->pos();
            // Four bytes of type and one of null flag must be there, as the type is read straight
            // from the array. The stream itself does not move, so reading the value below starts
            // again at the type.
            if (at + 5 > data.size())
                return fail(error, QStringLiteral("record %1 breaks off in a value").arg(records.size()));
            const auto *p = reinterpret_cast<const uchar *>(data.constData() + at);
            const quint32 type = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
            if (!isPlainType(type))
                return fail(error, QStringLiteral("record %1 holds a value of type %2").arg(records.size()).arg(type));
            // With at = 16, the type and flag fill bytes 16 to 20 and the length bytes 21 to 24.
            if ((type == QMetaType::QString || type == QMetaType::QByteArray) && !textLengthFits(data, at + 5))
                return fail(error, QStringLiteral("record %1 holds an overlong text").arg(records.size()));
            QVariant value;
            in >> value;
            if (in.status() != QDataStream::Ok || !value.isValid())
                return fail(error, QStringLiteral("record %1 holds a broken value").arg(records.size()));
            record.roles.insert(role, value);
        }
        records.append(record);
    }
    if (out)
        *out = records;
    return true;
}

QString ItemModelDropDecoder::sourceId(const QByteArray &data)
{
    QVector<Record> records;
    if (!decode(data, &records) || records.isEmpty())
        return QString();
    const QVariant id = records.last().roles.value(kSourceIdRole);
    // Only a text or byte array counts as an id; a number, or the invalid variant of a missing
    // role, gives an empty string.
    return id.type() == QVariant::String || id.type() == QVariant::ByteArray ? id.toString() : QString();
}

QByteArray ItemModelDropDecoder::encode(const QVector<Record> &records)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    for (const Record &r : records) {
        // The casts fix the count and the role at 32 bits, the widths decode reads.
        out << r.row << r.column << quint32(r.roles.size());
        for (auto it = r.roles.constBegin(); it != r.roles.constEnd(); ++it)
            out << qint32(it.key()) << it.value();
    }
    return data;
}
