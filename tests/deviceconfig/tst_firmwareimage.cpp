/*
 * Feeds built firmware images, whole and damaged, to FirmwareImage and checks the format, module
 * count and end positions it reports. The images come from FirmwareImageBuilder, whose fields a
 * row changes before build(), or are cut and patched afterwards as raw bytes. A format 1 image is
 * a 68-byte head followed by modules with 516-byte heads; format 2 uses 108 and 520. Format 0 in
 * the result means the image was refused.
 */
#include <QtTest>

#include <QBuffer>

#include "deviceconfig/firmwareimage.h"
#include "tests/support/firmwareimagebuilder.h"

class TstFirmwareImage : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void whereTheModulesEnd_data();
    void whereTheModulesEnd();
    void wantedFormatOnly();
    void filesThatCannotBeRead();
    void versionTextsForTheLog();
};

void TstFirmwareImage::layouts_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("modules");

    // Returns the builder rather than the bytes, so a row can still change single fields.
    // Assigning a new one to b for each row keeps earlier changes from leaking into it.
    auto image = [](int format, QVector<quint32> sizes) {
        FirmwareImageBuilder b;
        b.format = format;
        b.moduleSizes = sizes;
        return b;
    };
    QTest::newRow("format 1, two modules") << image(1, {10241, 0}).build() << 1 << 2;
    QTest::newRow("format 2, three modules") << image(2, {5, 20480, 1}).build() << 2 << 3;
    // 1023 is the highest module count accepted; the 1024 row below is refused although its image
    // is complete.
    QTest::newRow("1023 empty modules") << image(1, QVector<quint32>(1023, 0)).build() << 1 << 1023;

    FirmwareImageBuilder b = image(1, QVector<quint32>(1024, 0));
    QTest::newRow("1024 modules") << b.build() << 0 << 0;
    b = image(1, {});
    QTest::newRow("no modules") << b.build() << 0 << 0;
    b = image(2, {});
    QTest::newRow("format 2, no modules") << b.build() << 0 << 0;
    b = image(1, {100});
    b.headText = "QZV_SKYLIT_PANEL_UNITS_2.0";
    QTest::newRow("unknown tag") << b.build() << 0 << 0;
    b = image(2, {100});
    b.headText = "1.0.0.1";
    QTest::newRow("unknown magic") << b.build() << 0 << 0;
    b = image(1, {100});
    // Fills the text with 64 characters and no zero byte, so a reader that looks for the end of
    // the string must stop at the field's limit.
    b.headText = QByteArray(64, 'Q');
    QTest::newRow("tag without terminator") << b.build() << 0 << 0;
    QTest::newRow("truncated head") << image(1, {100}).build().left(50) << 0 << 0;
    QTest::newRow("empty file") << QByteArray() << 0 << 0;
    b = image(1, {100, 7});
    b.trailing = "x";
    QTest::newRow("a byte after the last module is left out") << b.build() << 1 << 2;
    // The last module announces 300 bytes and 299 are there.
    QTest::newRow("last module cut short") << image(2, {100, 300}).build().chopped(1) << 0 << 0;
    // Keeps the first module whole and 400 of the 516 bytes of the second module's head, so the
    // cut falls before its size field at 512.
    QTest::newRow("module head cut short") << image(1, {100, 300}).build().left(68 + 516 + 100 + 400) << 0 << 0;
    b = image(1, {100});
    // Overrides only the count in the head; the image still holds one module.
    b.moduleNumField = 2;
    QTest::newRow("more modules claimed than present") << b.build() << 0 << 0;

    QByteArray huge = image(1, {100}).build();
    // The size field is little-endian and starts 512 bytes into the module head, so + 3 is its top
    // byte: 100 becomes 0x7F000064, about 2.1 billion.
    huge[68 + 512 + 3] = char(0x7F); // dataSize far beyond the file
    QTest::newRow("data size larger than the file") << huge << 0 << 0;
}

void TstFirmwareImage::layouts()
{
    QFETCH(QByteArray, image);
    QFETCH(int, format);
    QFETCH(int, modules);
    // QBuffer reads from the array itself, so image has to outlive it and stay unchanged while it
    // is open.
    QBuffer buffer(&image);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const FirmwareImageInfo info = FirmwareImage::inspect(&buffer);
    QCOMPARE(info.format, format);
    QCOMPARE(info.isValid(), format != 0);
    if (format) {
        QCOMPARE(int(info.moduleNum), modules);
        // fileSize counts everything, including bytes after the last module; imageSize, checked in
        // whereTheModulesEnd(), does not.
        QCOMPARE(info.fileSize, qint64(image.size()));
        QCOMPARE(info.head, image.left(format == 2 ? 108 : 68));
    } else {
        // A refused image must also carry a reason in its error text.
        QVERIFY(!info.error.isEmpty());
    }
}

void TstFirmwareImage::whereTheModulesEnd_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QVector<quint32>>("sizes");
    QTest::addColumn<QByteArray>("trailing");
    // imageSize is the end of the last module, head included, while lastDataEnd is the end of the
    // last module that has data. They differ when the image ends in empty modules.
    QTest::addColumn<qint64>("imageSize");
    QTest::addColumn<qint64>("lastDataEnd");
    QTest::newRow("modules fill the file") << 1 << QVector<quint32> {100, 7} << QByteArray() << qint64(68 + 516 + 100 + 516 + 7)
                                           << qint64(68 + 516 + 100 + 516 + 7);
    // The empty second module still has a head: the image ends at 68 + 516 + 100 + 516 = 1200, the
    // last data at 684.
    QTest::newRow("last module empty") << 1 << QVector<quint32> {100, 0} << QByteArray()
                                       << qint64(68 + 516 + 100 + 516) << qint64(68 + 516 + 100);
    // The modules end at 633, and the 900 trailing bytes show up only in fileSize, which is 1533.
    QTest::newRow("bytes after the last module") << 2 << QVector<quint32> {5} << QByteArray(900, 'x')
                                                 << qint64(108 + 520 + 5) << qint64(108 + 520 + 5);
    // With no data anywhere lastDataEnd stays 0 rather than pointing behind the head.
    QTest::newRow("no module has data") << 1 << QVector<quint32> {0, 0} << QByteArray() << qint64(68 + 2 * 516)
                                        << qint64(0);
}

void TstFirmwareImage::whereTheModulesEnd()
{
    QFETCH(int, format);
    QFETCH(QVector<quint32>, sizes);
    QFETCH(QByteArray, trailing);
    QFETCH(qint64, imageSize);
    QFETCH(qint64, lastDataEnd);
    FirmwareImageBuilder b;
    b.format = format;
    b.moduleSizes = sizes;
    b.trailing = trailing;
    QByteArray bytes = b.build();
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const FirmwareImageInfo info = FirmwareImage::inspect(&buffer);
    QVERIFY(info.isValid());
    QCOMPARE(info.fileSize, qint64(bytes.size()));
    QCOMPARE(info.imageSize, imageSize);
    QCOMPARE(info.lastDataEnd, lastDataEnd);
}

void TstFirmwareImage::wantedFormatOnly()
{
    FirmwareImageBuilder b;
    b.format = 1;
    b.moduleSizes = {10};
    QByteArray v1 = b.build();
    QBuffer buffer(&v1);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(FirmwareImage::inspect(&buffer, 1).format, 1);
    // The same valid image is refused once the caller asks for the other format.
    QCOMPARE(FirmwareImage::inspect(&buffer, 2).format, 0);
}

void TstFirmwareImage::filesThatCannotBeRead()
{
    QTemporaryDir dir;
    QCOMPARE(FirmwareImage::inspectFile(dir.filePath("none.bin")).format, 0);
    QCOMPARE(FirmwareImage::inspectFile(QString()).format, 0);
    // A directory exists as a path but cannot be read as a file.
    QCOMPARE(FirmwareImage::inspectFile(dir.path()).format, 0);
    FirmwareImageBuilder b;
    b.format = 2;
    b.moduleSizes = {1};
    QVERIFY(FirmwareImageBuilder::writeFile(dir.filePath("ok.bin"), b.build()));
    // Shows that the zeros above come from the paths and not from inspectFile() refusing
    // everything.
    QCOMPARE(FirmwareImage::inspectFile(dir.filePath("ok.bin")).format, 2);
}

void TstFirmwareImage::versionTextsForTheLog()
{
    FirmwareImageBuilder b;
    b.format = 2;
    b.moduleSizes = {1};
    QByteArray head = b.build().left(108);
    QCOMPARE(FirmwareImage::versionText(head, FirmwareImage::kHardVersionOffset), QString("HW-2.1"));
    QCOMPARE(FirmwareImage::versionText(head, FirmwareImage::kSoftVersionOffset), QString("SW-3.1.7"));
    // Byte 40 is the first character of the device version, so only that one turns into '?' and
    // the rest of the text is still decoded.
    head[40] = char(0x05); // shifts to a control character
    QCOMPARE(FirmwareImage::versionText(head, FirmwareImage::kDeviceVersionOffset), QString("?EV-77"));
}

QTEST_GUILESS_MAIN(TstFirmwareImage)
#include "tst_firmwareimage.moc"
