/*
 * Tests the decoder of Qt's item drag data from two sides. Bytes written by Qt's own models must
 * decode to the right rows, columns and roles, and values that are not decoded must still be
 * walked over exactly. Cut or hand-made bytes must be refused as a whole, with an empty record
 * list and no display text. The small helpers build the wire format piece by piece: a record head,
 * then for each entry a role, a variant header and the value. Input for the refusal tests lies in
 * buffers of exactly its size, so a sanitizer can catch a read past the end.
 */
#include <QtTest>

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <memory>
#include <vector>

#include "walleditor/itemmodeldragcodec.h"

namespace {

const char *const kFormat = ItemModelDragCodec::kMimeType;

// What Qt's own item models write for the items.
QByteArray dragData(QAbstractItemModel &model, const QModelIndexList &indexes)
{
    // mimeData() hands the object to the caller, hence the unique_ptr. It returns null when there
    // is nothing to write.
    std::unique_ptr<QMimeData> mime(model.mimeData(indexes));
    return mime ? mime->data(kFormat) : QByteArray();
}

QPixmap smallPixmap(const QColor &colour)
{
    QPixmap pixmap(6, 4);
    // A new QPixmap has undefined content until it is filled.
    pixmap.fill(colour);
    return pixmap;
}

// Big-endian fields of hand-made data.
QByteArray be32(quint32 v)
{
    QByteArray out;
    // QDataStream writes big-endian by default, so no byte order is set.
    QDataStream s(&out, QIODevice::WriteOnly);
    s << v;
    return out;
}

// Row 0, column 0 and the number of entries to follow: 12 bytes in all. The count can be made to
// disagree with what is really appended.
QByteArray recordHead(quint32 entries)
{
    return be32(0) + be32(0) + be32(entries);
}

// A variant header: type and null flag.
QByteArray variantHead(quint32 type)
{
    return be32(type) + QByteArray(1, '\0');
}

// QDataStream writes a QString as its length in bytes, then UTF-16 units: "Cam2" takes 4 + 8 = 12
// bytes.
QByteArray textValue(const QString &text)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << text;
    return out;
}

} // namespace

class TstItemModelDragCodec : public QObject
{
    Q_OBJECT
private slots:
    void valuesQtWrites_data();
    void valuesQtWrites();
    void dragOfATree();
    void everyCutIsRefusedWithinTheData();
    void malformedData_data();
    void malformedData();
};

// Each row pairs a value with what decode() should return for it. An invalid second value means
// that the role is kept but its content is not.
void TstItemModelDragCodec::valuesQtWrites_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("decoded"); // invalid: walked over, not decoded

    QTest::newRow("bool") << QVariant(true) << QVariant(true);
    QTest::newRow("int") << QVariant(-42) << QVariant(-42);
    QTest::newRow("unsigned int") << QVariant(4000000000u) << QVariant(4000000000u);
    QTest::newRow("64-bit") << QVariant(Q_INT64_C(-5000000000)) << QVariant(Q_INT64_C(-5000000000));
    QTest::newRow("unsigned 64-bit") << QVariant(Q_UINT64_C(18000000000000000000))
                                     << QVariant(Q_UINT64_C(18000000000000000000));
    // Less common number types come back widened: long as 64-bit, short and char as int, their
    // unsigned forms as unsigned int, and float as double.
    QTest::newRow("long") << QVariant::fromValue(long(-7)) << QVariant(qint64(-7));
    QTest::newRow("short") << QVariant::fromValue(short(-3)) << QVariant(-3);
    QTest::newRow("unsigned short") << QVariant::fromValue(ushort(65000)) << QVariant(65000u);
    QTest::newRow("char") << QVariant::fromValue(char(-5)) << QVariant(-5);
    QTest::newRow("unsigned char") << QVariant::fromValue(uchar(200)) << QVariant(200u);
    QTest::newRow("double") << QVariant(2.25) << QVariant(2.25);
    QTest::newRow("float") << QVariant(1.5f) << QVariant(1.5);
    QTest::newRow("character") << QVariant(QChar(0x4e2d)) << QVariant(QChar(0x4e2d));
    QTest::newRow("text") << QVariant(QStringLiteral("摄像机 7")) << QVariant(QStringLiteral("摄像机 7"));
    QTest::newRow("null text") << QVariant(QString()) << QVariant(QString());
    QTest::newRow("text list") << QVariant(QStringList{"a", "", "视频"}) << QVariant(QStringList{"a", "", "视频"});
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01z", 3)) << QVariant(QByteArray("\x00\x01z", 3));
    QTest::newRow("rectangle") << QVariant(QRect(-1, 2, 30, 40)) << QVariant(QRect(-1, 2, 30, 40));
    QTest::newRow("real rectangle") << QVariant(QRectF(0.5, 1, 2, 3)) << QVariant(QRectF(0.5, 1, 2, 3));
    QTest::newRow("size") << QVariant(QSize(5, 6)) << QVariant(QSize(5, 6));
    QTest::newRow("real size") << QVariant(QSizeF(5.5, 6)) << QVariant(QSizeF(5.5, 6));
    QTest::newRow("point") << QVariant(QPoint(-8, 9)) << QVariant(QPoint(-8, 9));
    QTest::newRow("real point") << QVariant(QPointF(-8, 9.5)) << QVariant(QPointF(-8, 9.5));
    QTest::newRow("invalid") << QVariant() << QVariant();
    // From here on the values are fonts, colours, brushes and pictures. They have no decoded form,
    // but a wrong length for one would upset whatever is read next.
    QTest::newRow("font") << QVariant(QFont(QStringLiteral("Noto Sans CJK SC"), 11, QFont::Bold)) << QVariant();
    QTest::newRow("colour") << QVariant(QColor(1, 2, 3, 4)) << QVariant();
    QTest::newRow("solid brush") << QVariant(QBrush(Qt::blue)) << QVariant();
    QTest::newRow("hatched brush") << QVariant(QBrush(Qt::red, Qt::DiagCrossPattern)) << QVariant();
    QTest::newRow("picture brush") << QVariant(QBrush(smallPixmap(Qt::green))) << QVariant();
    QTest::newRow("pixmap") << QVariant(smallPixmap(Qt::red)) << QVariant();
    QTest::newRow("image") << QVariant(smallPixmap(Qt::yellow).toImage()) << QVariant();
    QTest::newRow("null image") << QVariant(QImage()) << QVariant();
    QIcon twoSizes(smallPixmap(Qt::red));
    // A second picture with another size, mode and state, so the icon's list has more than one
    // element.
    twoSizes.addPixmap(QPixmap(16, 16), QIcon::Disabled, QIcon::On);
    QTest::newRow("icon of two pictures") << QVariant(twoSizes) << QVariant();
    QTest::newRow("null icon") << QVariant(QIcon()) << QVariant();
}

void TstItemModelDragCodec::valuesQtWrites()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, decoded);
    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("Cam2"));
    item->setData(value, Qt::UserRole + 3);
    // A role after the value, so a value read short or long shows.
    item->setData(QStringLiteral("after"), Qt::ToolTipRole);
    model.appendRow(item);
    const QByteArray data = dragData(model, {model.index(0, 0)});

    QVector<ItemModelDragRecord> records;
    QString error;
    QVERIFY2(ItemModelDragCodec::decode(data, &records, &error), qPrintable(error));
    QCOMPARE(records.size(), 1);
    const QMap<int, QVariant> &roles = records.first().data;
    QCOMPARE(roles.value(Qt::DisplayRole), QVariant(QStringLiteral("Cam2")));
    QCOMPARE(roles.value(Qt::ToolTipRole), QVariant(QStringLiteral("after")));
    // Needed before the comparison: value() also returns an invalid QVariant for a missing role,
    // so a dropped value would pass as one walked over.
    QVERIFY(roles.contains(Qt::UserRole + 3));
    QCOMPARE(roles.value(Qt::UserRole + 3), decoded);
    // The text is found even with the other value in the same record.
    QCOMPARE(ItemModelDragCodec::lastDisplayText(data), QStringLiteral("Cam2"));
}

void TstItemModelDragCodec::dragOfATree()
{
    // Items as the source trees build them: an icon from a file, a check
    // box, a tool tip, fonts and colours.
    QTemporaryDir dir;
    const QString iconFile = dir.filePath(QStringLiteral("pc.png"));
    QVERIFY(smallPixmap(Qt::darkCyan).save(iconFile));
    QTreeWidget tree;
    tree.setColumnCount(2);
    auto *first = new QTreeWidgetItem(QStringList{"Cam1", "10.0.0.1"});
    // Reads the picture back from the file saved above, as opposed to an icon made from a pixmap
    // in memory.
    first->setIcon(0, QIcon(iconFile));
    first->setCheckState(0, Qt::Checked);
    auto *second = new QTreeWidgetItem(QStringList{"Cam2", "10.0.0.2"});
    second->setToolTip(0, QStringLiteral("tip"));
    second->setFont(0, QFont(QStringLiteral("Sans"), 9));
    second->setForeground(0, Qt::blue);
    second->setBackground(0, QColor(1, 2, 3));
    second->setSizeHint(0, QSize(5, 6));
    second->setTextAlignment(0, Qt::AlignRight);
    tree.addTopLevelItem(first);
    tree.addTopLevelItem(second);
    QAbstractItemModel *model = tree.model();
    // Cells are dragged out of order, with column 1 of the second row before its column 0, and the
    // records must keep that order.
    const QByteArray data = dragData(*model, {model->index(0, 0), model->index(1, 1), model->index(1, 0)});

    QVector<ItemModelDragRecord> records;
    QString error;
    QVERIFY2(ItemModelDragCodec::decode(data, &records, &error), qPrintable(error));
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.at(0).row, 0);
    QCOMPARE(records.at(0).data.value(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(records.at(0).data.value(Qt::DisplayRole).toString(), QStringLiteral("Cam1"));
    QCOMPARE(records.at(1).row, 1);
    QCOMPARE(records.at(1).column, 1);
    QCOMPARE(records.at(2).data.value(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    // The last record is column 0 of the second item, so its name is returned, not the first
    // item's or the text of column 1.
    QCOMPARE(ItemModelDragCodec::lastDisplayText(data), QStringLiteral("Cam2"));
}

// Cuts a valid drag at each possible length. The icon, font, picture brush and list make the cuts
// fall inside many kinds of value.
void TstItemModelDragCodec::everyCutIsRefusedWithinTheData()
{
    QStandardItemModel model;
    auto *item = new QStandardItem(QIcon(smallPixmap(Qt::red)), QStringLiteral("Cam2"));
    item->setData(QFont(QStringLiteral("Sans"), 9), Qt::FontRole);
    item->setData(QBrush(smallPixmap(Qt::blue)), Qt::BackgroundRole);
    item->setData(QStringList{"x", "y"}, Qt::UserRole);
    model.appendRow(item);
    model.appendRow(new QStandardItem(QStringLiteral("Cam3")));
    const QByteArray whole = dragData(model, {model.index(0, 0), model.index(1, 0)});
    // Guards the test itself: a drag that came out nearly empty would leave too few cuts to mean
    // anything.
    QVERIFY(whole.size() > 100);

    // Each cut lies in a buffer of exactly its size, so a read past it is
    // a sanitizer error, not a lucky zero.
    int refused = 0;
    // Starts at 1; empty input is the "nothing" row of malformedData.
    for (int size = 1; size < whole.size(); ++size) {
        std::vector<char> exact(whole.constData(), whole.constData() + size);
        // fromRawData() does not copy, so the decoder reads the vector's own memory, which must
        // live as long as the cut.
        const QByteArray cut = QByteArray::fromRawData(exact.data(), size);
        QVector<ItemModelDragRecord> records;
        const bool read = ItemModelDragCodec::decode(cut, &records);
        // Only the cut between the two records is a whole sequence.
        if (read) {
            QCOMPARE(records.size(), 1);
            QCOMPARE(records.first().data.value(Qt::DisplayRole).toString(), QStringLiteral("Cam2"));
        } else {
            // A refusal leaves no partial result, not even when the first record was complete.
            QVERIFY(records.isEmpty());
            QVERIFY(ItemModelDragCodec::lastDisplayText(cut).isEmpty());
            ++refused;
        }
    }
    // There are size - 1 cuts and one of them is valid, which leaves size - 2. For 300 bytes that
    // is 299 cuts and 298 refusals.
    QCOMPARE(refused, whole.size() - 2);
}

void TstItemModelDragCodec::malformedData_data()
{
    QTest::addColumn<QByteArray>("data");
    // One correct entry, role 0 with the text "Cam2". Most rows put it after or before the damage,
    // so that readable text is present and must still not be returned.
    const QByteArray display = be32(0) + variantHead(10) + textValue(QStringLiteral("Cam2"));

    QTest::newRow("nothing") << QByteArray();
    // Well formed at the start, but the padding alone is as long as the limit, so the total
    // exceeds it.
    QTest::newRow("over the size limit")
        << (recordHead(1) + display + QByteArray(ItemModelDragCodec::kMaxDataBytes, '\0'));
    // The count promises over two billion entries and one follows, so it must not be trusted for
    // looping or reserving memory.
    QTest::newRow("absurd entry count") << (recordHead(0x7FFFFFFF) + display);
    QTest::newRow("one entry more than written") << (recordHead(2) + display);
    QTest::newRow("text longer than the data") << (recordHead(1) + be32(0) + variantHead(10) + be32(0x7FFFFFF0));
    // UTF-16 units take two bytes each, so a length of 3 cannot be a text even though 3 bytes are
    // there.
    QTest::newRow("odd text length") << (recordHead(1) + be32(0) + variantHead(10) + be32(3) + "abc");
    QTest::newRow("absurd text list count") << (recordHead(1) + be32(0) + variantHead(11) + be32(0xFFFFFFF0));
    QTest::newRow("bytes longer than the data") << (recordHead(1) + be32(0) + variantHead(12) + be32(100) + "ab");
    // Nothing tells how long a foreign type's value is, so the good entry behind it cannot be
    // reached and the whole drag is refused.
    QTest::newRow("value type of another program")
        << (recordHead(2) + be32(5) + variantHead(127) + textValue("MyType") + display);
    QTest::newRow("container value") << (recordHead(1) + be32(0) + variantHead(9) + be32(0));
    QTest::newRow("picture that is no PNG")
        << (recordHead(2) + be32(1) + variantHead(70) + be32(1) + QByteArray(40, 'G') + display);
    // The PNG signature is right, but the first chunk claims 0x7FFFFFFF bytes and the data ends
    // after its name.
    QTest::newRow("PNG chunk longer than the data")
        << (recordHead(1) + be32(1) + variantHead(65) + be32(1) + QByteArray("\x89PNG\r\n\x1a\n", 8)
            + be32(0x7FFFFFFF) + "IHDR");
    // One complete chunk, with length 0, a name and a checksum field, but no IEND chunk to close
    // the picture.
    QTest::newRow("PNG without its end") << (recordHead(1) + be32(1) + variantHead(65) + be32(1)
                                             + QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(0) + "IDAT" + be32(0));
    QTest::newRow("absurd icon count") << (recordHead(1) + be32(1) + variantHead(69)
                                           + textValue(QStringLiteral("QPixmapIconEngine")) + be32(0x10000000));
    // 0xFFFFFFFF is -1 when read as a signed count; a loop up to it would run zero times and
    // accept the icon.
    QTest::newRow("negative icon count") << (recordHead(1) + be32(1) + variantHead(69)
                                             + textValue(QStringLiteral("QPixmapIconEngine")) + be32(0xFFFFFFFF));
    QTest::newRow("icon of an unknown engine")
        << (recordHead(1) + be32(1) + variantHead(69) + textValue(QStringLiteral("QSvgIconEngine")) + be32(0));
    QTest::newRow("gradient brush") << (recordHead(1) + be32(8) + variantHead(66) + QByteArray(1, 15)
                                        + QByteArray(11 + 72, '\0'));
    // A full record, then 8 of the 12 bytes of the next head.
    QTest::newRow("half a record header") << (recordHead(1) + display + be32(0) + be32(0));
    QTest::newRow("a stray byte after the records") << (recordHead(1) + display + QByteArray(1, '\0'));
}

void TstItemModelDragCodec::malformedData()
{
    QFETCH(QByteArray, data);
    std::vector<char> exact(data.constData(), data.constData() + data.size());
    const QByteArray input = QByteArray::fromRawData(exact.data(), data.size());
    // Starts with one record, so the check below proves that a refusal empties the list and does
    // not just leave it alone.
    QVector<ItemModelDragRecord> records{ItemModelDragRecord{}};
    QString error;
    QVERIFY(!ItemModelDragCodec::decode(input, &records, &error));
    QVERIFY(records.isEmpty());
    // A refusal must also give a reason.
    QVERIFY(!error.isEmpty());
    QVERIFY(ItemModelDragCodec::lastDisplayText(input).isEmpty());
}

// The pixmaps, icons and tree widget need the QApplication that this macro creates before the
// tests and their data functions run.
QTEST_MAIN(TstItemModelDragCodec)
#include "tst_itemmodeldragcodec.moc"
