#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

// Reads what a Qt item view puts in a drag: the item-model stream of
// records (int row, int column, QMap<int, QVariant> role data) until the
// data ends, in QDataStream's format. A drag can come from another program,
// so the stream is outside input: the status is checked after every read,
// the records and roles are capped, and a role value may only be of a
// plain value type (texts, numbers, truth values, byte arrays, colours,
// points, sizes, rectangles); a stream that holds anything else, breaks off
// or runs on past the caps is refused whole.
class ItemModelDropDecoder
{
public:
    // The format Qt's item views use.
    static const char *const kMimeType;
    static constexpr int kMaxRecords = 4096;
    static constexpr int kMaxRoles = 64;
    static constexpr int kMaxTextBytes = 64 * 1024;
    // The role that carries a source's id in the source lists.
    static constexpr int kSourceIdRole = 256;

    struct Record
    {
        int row = 0;
        int column = 0;
        QMap<int, QVariant> roles;
    };

    // The records in stream order; false (out emptied, the reason in
    // `error` when given) for a stream that cannot be read whole. An empty
    // stream holds no record and is read.
    static bool decode(const QByteArray &data, QVector<Record> *out, QString *error = nullptr);
    // The id text of the stream's last record (role kSourceIdRole); empty
    // when the stream cannot be read, has no record or the role no text.
    static QString sourceId(const QByteArray &data);
    // The stream of the records, as an item view writes it (tests, tools).
    static QByteArray encode(const QVector<Record> &records);
};
