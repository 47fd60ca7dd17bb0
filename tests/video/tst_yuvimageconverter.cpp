#include <QtTest>

#include "tests/support/testvideoencoder.h"
#include "video/videoframe.h"
#include "video/yuvimageconverter.h"

// libswscale reads and writes its pictures in blocks: a buffer sized exactly
// is overrun at sizes that are not multiples of the block. Such an overrun
// shows as a heap-check abort when the image is freed, or as wrong pixels in
// the first or last columns; every size here is checked for both.
namespace {

bool near(QRgb a, const QColor &b, int tolerance = 12)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

VideoFrame solid(const QSize &size, const QColor &colour)
{
    int y = 0;
    int u = 0;
    int v = 0;
    TestVideoEncoder::colourToYuv(colour, &y, &u, &v);
    const int chroma = VideoFrame::chromaWidth(size.width()) * VideoFrame::chromaHeight(size.height());
    const QByteArray data = QByteArray(size.width() * size.height(), char(y)) + QByteArray(chroma, char(u))
        + QByteArray(chroma, char(v));
    return VideoFrame::fromI420(data, size.width(), size.height());
}

// The first pixel that is not the colour, or an empty string.
QString firstWrongPixel(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!near(line[x], colour))
                return QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(QColor(line[x]).name());
        }
    }
    return QString();
}

const QList<QSize> &pictureSizes()
{
    static const QList<QSize> sizes{QSize(1280, 720), QSize(256, 144), QSize(1920, 1080), QSize(217, 121),
                                    QSize(1, 1),      QSize(4096, 2160)};
    return sizes;
}

} // namespace

class TstYuvImageConverter : public QObject
{
    Q_OBJECT
private slots:
    void everySizeFilledExactly_data();
    void everySizeFilledExactly();
    void imageReusedOnlyWhenNotShared();
    void invalidInputLeavesImage_data();
    void invalidInputLeavesImage();
};

void TstYuvImageConverter::everySizeFilledExactly_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("target");
    // Sizes seen in previews, wall windows and their corners dragged; odd
    // widths and widths that are not multiples of 8 or 16; and ratios of a
    // hundred and more (8x6), at which libswscale's filters lose colour.
    const QList<QSize> targets{QSize(200, 100), QSize(218, 108), QSize(250, 140),  QSize(300, 170),
                               QSize(120, 68),  QSize(1196, 648), QSize(240, 135), QSize(320, 180),
                               QSize(160, 90),  QSize(1, 1),      QSize(3, 2),     QSize(17, 9),
                               QSize(333, 187), QSize(479, 269),  QSize(4096, 2160), QSize(8, 6)};
    for (const QSize &picture : pictureSizes()) {
        for (const QSize &target : targets) {
            const QByteArray name = QStringLiteral("%1x%2 to %3x%4")
                                        .arg(picture.width())
                                        .arg(picture.height())
                                        .arg(target.width())
                                        .arg(target.height())
                                        .toLatin1();
            QTest::newRow(name.constData()) << picture << target;
        }
        // Unscaled: only the colour conversion runs.
        const QByteArray name = QStringLiteral("%1x%2 unscaled").arg(picture.width()).arg(picture.height()).toLatin1();
        QTest::newRow(name.constData()) << picture << picture;
    }
}

void TstYuvImageConverter::everySizeFilledExactly()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, target);
    YuvImageConverter converter;
    QImage image;
    // Again and again: the scaler and the image are reused.
    for (const QColor &colour : {QColor(Qt::red), QColor(0, 160, 255), QColor(Qt::blue)}) {
        QVERIFY(converter.convert(solid(picture, colour), target, &image));
        QCOMPARE(image.size(), target);
        QCOMPARE(image.format(), QImage::Format_RGB32);
        const QString wrong = firstWrongPixel(image, colour);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
    image = QImage();
}

void TstYuvImageConverter::imageReusedOnlyWhenNotShared()
{
    YuvImageConverter converter;
    QImage image;
    const QSize size(218, 108);
    QVERIFY(converter.convert(solid(QSize(1280, 720), Qt::red), size, &image));
    const QImage kept = image;
    QVERIFY(converter.convert(solid(QSize(1280, 720), Qt::blue), size, &image));
    QVERIFY(firstWrongPixel(kept, Qt::red).isEmpty());
    QVERIFY(firstWrongPixel(image, Qt::blue).isEmpty());
    const qint64 key = image.cacheKey();
    QVERIFY(converter.convert(solid(QSize(1280, 720), Qt::green), size, &image));
    QVERIFY(firstWrongPixel(image, Qt::green).isEmpty());
    // Painters that cache images by key see the change.
    QVERIFY(image.cacheKey() != key);
    // Another size gets another image.
    QVERIFY(converter.convert(solid(QSize(1280, 720), Qt::white), QSize(250, 140), &image));
    QCOMPARE(image.size(), QSize(250, 140));
    QVERIFY(firstWrongPixel(image, Qt::white).isEmpty());
}

void TstYuvImageConverter::invalidInputLeavesImage_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("target");
    QTest::newRow("no picture") << QSize() << QSize(200, 100);
    QTest::newRow("empty target") << QSize(256, 144) << QSize(0, 100);
    QTest::newRow("negative target") << QSize(256, 144) << QSize(-5, -5);
}

void TstYuvImageConverter::invalidInputLeavesImage()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, target);
    YuvImageConverter converter;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const VideoFrame frame = picture.isValid() ? solid(picture, Qt::red) : VideoFrame();
    QVERIFY(!converter.convert(frame, target, &image));
    QCOMPARE(image.size(), QSize(10, 10));
    QVERIFY(firstWrongPixel(image, Qt::yellow).isEmpty());
}

QTEST_GUILESS_MAIN(TstYuvImageConverter)
#include "tst_yuvimageconverter.moc"
