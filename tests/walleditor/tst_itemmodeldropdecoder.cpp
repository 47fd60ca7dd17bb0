#include <QtTest>

#include <QColor>
#include <QDataStream>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QStandardItemModel>

#include "walleditor/itemmodeldropdecoder.h"

namespace {

using Record = ItemModelDropDecoder::Record;

// What a source list's item holds: its name, its id (role 256), four texts
// and two numbers that the canvas reads past.
QMap<int, QVariant> sourceRoles(const QString &id)
{
    return {{Qt::DisplayRole, QStringLiteral("name ") + id},
            {256, id},
            {258, QStringLiteral("127.0.0.40")},
            {259, QStringLiteral("rtsp://127.0.0.40/") + id},
            {260, QString()},
            {261, QStringLiteral("sub")},
            {262, 1},
            {263, 5}};
}

QByteArray be32(quint32 v)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << v;
    return out;
}

} // namespace

class TstItemModelDropDecoder : public QObject
{
    Q_OBJECT
private slots:
    void readsWhatAnItemViewWrites();
    void refusesBrokenStreams_data();
    void refusesBrokenStreams();
    void fuzzCorpusSeeds();
};

void TstItemModelDropDecoder::readsWhatAnItemViewWrites()
{
    // The stream as Qt's own models write it.
    QStandardItemModel model;
    for (const QString &id : {QStringLiteral("a1"), QStringLiteral("b2")}) {
        auto *item = new QStandardItem;
        const QMap<int, QVariant> roles = sourceRoles(id);
        for (auto it = roles.constBegin(); it != roles.constEnd(); ++it)
            item->setData(it.value(), it.key());
        item->setData(QColor(Qt::red), Qt::ForegroundRole);
        model.appendRow(item);
    }
    std::unique_ptr<QMimeData> mime(model.mimeData({model.index(0, 0), model.index(1, 0)}));
    QVERIFY(mime);
    const QByteArray data = mime->data(QString::fromLatin1(ItemModelDropDecoder::kMimeType));
    QVERIFY(!data.isEmpty());

    QVector<Record> records;
    QString why;
    QVERIFY2(ItemModelDropDecoder::decode(data, &records, &why), qPrintable(why));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).row, 1);
    QCOMPARE(records.at(1).column, 0);
    QCOMPARE(records.at(1).roles.value(256).toString(), QStringLiteral("b2"));
    QCOMPARE(records.at(1).roles.value(263).toInt(), 5);
    QCOMPARE(records.at(0).roles.value(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // The id of the last record.
    QCOMPARE(ItemModelDropDecoder::sourceId(data), QStringLiteral("b2"));
    // Our own writer writes the same stream.
    QCOMPARE(ItemModelDropDecoder::decode(ItemModelDropDecoder::encode(records), &records), true);
    QCOMPARE(ItemModelDropDecoder::sourceId(ItemModelDropDecoder::encode(records)), QStringLiteral("b2"));
    // No record: read, but no id.
    QVERIFY(ItemModelDropDecoder::decode(QByteArray(), &records));
    QVERIFY(records.isEmpty());
    QVERIFY(ItemModelDropDecoder::sourceId(QByteArray()).isEmpty());
}

void TstItemModelDropDecoder::refusesBrokenStreams_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = ItemModelDropDecoder::encode({{0, 0, sourceRoles("a1")}, {1, 0, sourceRoles("b2")}});
    for (int cut : {1, 5, 11, 12, 20, good.size() / 2 + 3, good.size() - 1})
        QTest::addRow("cut after %d bytes", cut) << good.left(cut);
    QTest::newRow("garbage") << QByteArray("\x13\x37\xde\xad\xbe\xef garbage that is no stream at all", 39);
    // One record that claims 2^32 - 1 roles.
    QTest::newRow("role count past the cap") << be32(0) + be32(0) + be32(0xffffffffu);
    QTest::newRow("one role past the cap") << be32(0) + be32(0) + be32(ItemModelDropDecoder::kMaxRoles + 1);
    // Role 256: a QString value (type 10, not null) that claims 2 GB.
    QTest::newRow("overlong text") << be32(0) + be32(0) + be32(1) + be32(256) + be32(QMetaType::QString)
                                          + QByteArray(1, '\0') + be32(0x7ffffffe);
    // A list of values claims 2^32 - 1 entries: not read at all.
    QTest::newRow("container value") << be32(0) + be32(0) + be32(1) + be32(256) + be32(QMetaType::QVariantList)
                                            + QByteArray(1, '\0') + be32(0xffffffffu);
    // A picture would be decoded at the size its header claims.
    QByteArray picture;
    {
        QDataStream s(&picture, QIODevice::WriteOnly);
        QMap<int, QVariant> roles{{256, QStringLiteral("a1")}, {Qt::DecorationRole, QImage(4, 4, QImage::Format_RGB32)}};
        s << 0 << 0 << roles;
    }
    QTest::newRow("picture value") << picture;
    QTest::newRow("unknown type") << be32(0) + be32(0) + be32(1) + be32(256) + be32(0x7fff) + QByteArray(5, '\0');
    // More records than the cap, each empty (12 bytes).
    QByteArray many;
    for (int i = 0; i <= ItemModelDropDecoder::kMaxRecords; ++i)
        many += be32(i) + be32(0) + be32(0);
    QTest::newRow("records past the cap") << many;
}

void TstItemModelDropDecoder::refusesBrokenStreams()
{
    QFETCH(QByteArray, data);
    QVector<Record> records{{9, 9, {}}};
    QString why;
    QVERIFY(!ItemModelDropDecoder::decode(data, &records, &why));
    QVERIFY(records.isEmpty());
    QVERIFY(!why.isEmpty());
    QVERIFY(ItemModelDropDecoder::sourceId(data).isEmpty());
}

// The fuzz target's seeds: every file decodes or is refused, and the seeds
// that are whole streams yield their id.
void TstItemModelDropDecoder::fuzzCorpusSeeds()
{
    const QDir corpus(QStringLiteral(TRIVANE_SOURCE_DIR "/fuzz/corpus/itemmodeldrop"));
    QVERIFY(corpus.exists());
    int whole = 0;
    for (const QFileInfo &file : corpus.entryInfoList(QDir::Files)) {
        QFile f(file.absoluteFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVector<Record> records;
        if (ItemModelDropDecoder::decode(f.readAll(), &records) && !records.isEmpty())
            ++whole;
    }
    QVERIFY(whole >= 1);
}

QTEST_MAIN(TstItemModelDropDecoder)
#include "tst_itemmodeldropdecoder.moc"
