/*
 * Checks that an icon from DeferredFileIcon::icon() answers and paints like a QIcon made from the
 * same file, yet leaves reading the picture to its first use. Each test writes its own PNG into a
 * temporary folder. Overwriting that file in another colour between two steps reveals when it was
 * read.
 */
#include <QtTest>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "app/deferredfileicon.h"

namespace {
bool writePicture(const QString &path, QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image.save(path, "PNG");
}

QImage pixels(const QIcon &icon, QSize size)
{
    // Both icons go through one image format, so a comparison depends on the pixels and not on the
    // format a pixmap happens to use.
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}
} // namespace

class TstDeferredFileIcon : public QObject
{
    Q_OBJECT
private slots:
    void sameAsTheFileIcon_data();
    void sameAsTheFileIcon();
    void fileReadOnlyWhenFirstUsed();
    void missingFileIsNull();
};

void TstDeferredFileIcon::sameAsTheFileIcon_data()
{
    // The file is 64x64 in all rows. QIcon scales a picture down but not up, so asking for 128x128
    // still gives 64x64, and the deferred icon has to do the same.
    QTest::addColumn<QSize>("asked");
    QTest::newRow("its own size") << QSize(64, 64);
    QTest::newRow("smaller") << QSize(16, 16);
    QTest::newRow("larger") << QSize(128, 128);
}

void TstDeferredFileIcon::sameAsTheFileIcon()
{
    QFETCH(QSize, asked);
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    QVERIFY(writePicture(path, QSize(64, 64), QColor(30, 136, 229)));
    const QIcon plain(path);
    const QIcon deferred = DeferredFileIcon::icon(path);
    QVERIFY(!deferred.isNull());
    // What a window's platform asks for its title bar and task bar.
    QCOMPARE(deferred.availableSizes(), plain.availableSizes());
    QCOMPARE(deferred.actualSize(asked), plain.actualSize(asked));
    QCOMPARE(pixels(deferred, asked), pixels(plain, asked));
    QCOMPARE(pixels(deferred, asked).size(), plain.actualSize(asked));

    QImage painted(asked, QImage::Format_ARGB32);
    painted.fill(Qt::white);
    // A copy of the white canvas, so both icons are blended onto the same background.
    QImage expected = painted;
    {
        QPainter p(&painted);
        deferred.paint(&p, painted.rect());
    }
    {
        QPainter p(&expected);
        plain.paint(&p, expected.rect());
    }
    QCOMPARE(painted, expected);
}

void TstDeferredFileIcon::fileReadOnlyWhenFirstUsed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    QVERIFY(writePicture(path, QSize(32, 32), Qt::red));
    const QIcon deferred = DeferredFileIcon::icon(path);
    QVERIFY(!deferred.isNull());
    // A copy made before the first use reads the file on its own use too.
    const QIcon copy = deferred;
    // Red was on disk when both icons were made. Blue in the checks below means that neither had
    // read the file by then.
    QVERIFY(writePicture(path, QSize(32, 32), Qt::blue));
    QCOMPARE(pixels(deferred, QSize(32, 32)).pixelColor(5, 5), QColor(Qt::blue));
    QCOMPARE(pixels(copy, QSize(32, 32)).pixelColor(5, 5), QColor(Qt::blue));
    // Read once: what changes afterwards is not seen.
    QVERIFY(writePicture(path, QSize(32, 32), Qt::green));
    QCOMPARE(pixels(deferred, QSize(32, 32)).pixelColor(5, 5), QColor(Qt::blue));
}

void TstDeferredFileIcon::missingFileIsNull()
{
    QTemporaryDir dir;
    const QIcon deferred = DeferredFileIcon::icon(dir.filePath("none.png"));
    QVERIFY(deferred.isNull());
    // A missing file gives a null pixmap and no sizes, so callers can ask without checking first.
    QVERIFY(deferred.pixmap(QSize(16, 16)).isNull());
    QVERIFY(deferred.availableSizes().isEmpty());
}

QTEST_MAIN(TstDeferredFileIcon)
#include "tst_deferredfileicon.moc"
