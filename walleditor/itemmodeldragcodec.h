#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

// One dragged item of an item view: its row, column and role values.
struct ItemModelDragRecord
{
    int row = 0;
    int column = 0;
    QMap<int, QVariant> data;
};

// Reads the drag data item views write ("application/x-qabstractitemmodeldatalist":
// records of row, column and a map of role to value, in Qt 5's data stream
// layout). A drop may come from any program on the desktop, so the data is
// checked byte by byte before anything is taken from it: every length and
// count against what is left, no allocation from a declared size, and only
// value types whose layout is known. Texts, numbers and the small geometry
// types are decoded; pictures, icons, fonts, colours, brushes and the source
// record of the program's source trees are walked over, not decoded, and
// stand as invalid values in the map. Any malformed
// or unknown value refuses the whole data.
class ItemModelDragCodec
{
public:
    static constexpr const char *kMimeType = "application/x-qabstractitemmodeldatalist";
    // Larger data is no drag of a few items.
    static constexpr int kMaxDataBytes = 16 * 1024 * 1024;

    // False (records cleared, a reason in error) when the data is empty,
    // larger than kMaxDataBytes or not a whole sequence of records.
    static bool decode(const QByteArray &data, QVector<ItemModelDragRecord> *records, QString *error = nullptr);

    // The display text (role 0) of the last record, empty when the data is
    // refused or that record has none.
    static QString lastDisplayText(const QByteArray &data);
};
