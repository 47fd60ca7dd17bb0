// The pictures of a page being built: each file is looked at once while the
// page is built, and looked at anew afterwards.
#include <QtTest>

#include <QImage>
#include <QPixmapCache>
#include <QTemporaryDir>

#include "app/panelpaint.h"

class TstPanelPaint : public QObject
{
    Q_OBJECT
private slots:
    void batchGivesEachPictureOnce();
};

namespace {

bool writePicture(const QString &path, const QColor &color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image.save(path, "PNG");
}

QColor colorOf(const QPixmap &picture)
{
    return picture.isNull() ? QColor() : QColor(picture.toImage().pixel(0, 0));
}

} // namespace

void TstPanelPaint::batchGivesEachPictureOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("button.png"));
    QVERIFY(writePicture(path, Qt::red));
    {
        const PanelPaint::PictureBatch outer;
        QCOMPARE(colorOf(PanelPaint::loadPicture(path)), QColor(Qt::red));
        QVERIFY(writePicture(path, Qt::blue));
        {
            const PanelPaint::PictureBatch inner;
            QCOMPARE(colorOf(PanelPaint::loadPicture(path)), QColor(Qt::red));
        }
        // The inner batch ending forgets nothing the outer one still holds.
        QCOMPARE(colorOf(PanelPaint::loadPicture(path)), QColor(Qt::red));
        QVERIFY(PanelPaint::loadPicture(QString()).isNull());
        QVERIFY(PanelPaint::loadPicture(dir.filePath(QStringLiteral("missing.png"))).isNull());
    }
    // Qt's own cache knows a file by its modification second; the rewrite may
    // fall in the same one.
    QPixmapCache::clear();
    QCOMPARE(colorOf(PanelPaint::loadPicture(path)), QColor(Qt::blue));
}

QTEST_MAIN(TstPanelPaint)
#include "tst_panelpaint.moc"
