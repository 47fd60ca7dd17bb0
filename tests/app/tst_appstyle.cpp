// The program's look against the style sheet rules it stands for: the same
// windows laid out under either come out with every widget in the same place
// and of the same size, and painted alike but for the shading of the group
// boxes' rounded corners. A rule of an installation's own style sheet still
// wins over it.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "app/appstyle.h"

// Both tests change the application's style and style sheet, which outlive a single test, so init
// and cleanup put plain Fusion and an empty sheet back around every test function and data row.
class TstAppStyle : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sameAsTheRules_data();
    void sameAsTheRules();
    void installationSheetWins();
};

namespace {

// The rules the program's look stands for.
const char kRules[] = "QGroupBox { border: 1px solid #c8c8c8; border-radius: 3px; margin-top: 12px; }"
                      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
                      "QPushButton { min-height: 24px; padding: 0 10px; }"
                      "QTableWidget { gridline-color: #d8d8d8; selection-background-color: #3d7fc4; }";
// Side in pixels of the square at a group box corner where the two pictures may differ; one pixel
// more than the 3 px border-radius in kRules.
constexpr int kCorner = 4;

// A built window with the places left out of the picture comparison. The window owns its child
// widgets through the Qt parent link, so resetting top deletes them too.
struct Window
{
    std::unique_ptr<QWidget> top;
    // In top's coordinates, which are also the pixel positions of its grabbed picture at a device
    // pixel ratio of 1.
    QList<QRect> corners;
};

// Buttons with short, long, Cyrillic and Chinese captions and one with a
// minimum size of its own; group boxes with a title, checkable, without a
// title and with a centred title; a table with a selected row.
Window build()
{
    Window w;
    w.top.reset(new QWidget);
    QWidget *top = w.top.get();
    auto *grid = new QGridLayout(top);
    int row = 0;
    for (const char *caption : {"搜索设备", "OK", "应用", "Apply to all", "Применить ко всем"})
        grid->addWidget(new QPushButton(QString::fromUtf8(caption), top), row++, 0);
    auto *sized = new QPushButton(QStringLiteral("100 x 30"), top);
    sized->setMinimumSize(100, 30);
    grid->addWidget(sized, row++, 0);

    auto *titled = new QGroupBox(QString::fromUtf8("用户定义"), top);
    auto *titledLayout = new QVBoxLayout(titled);
    titledLayout->addWidget(new QLineEdit(titled));
    titledLayout->addWidget(new QCheckBox(QStringLiteral("check"), titled));
    grid->addWidget(titled, 0, 1, 3, 1);
    auto *checkable = new QGroupBox(QString::fromUtf8("批量修改"), top);
    checkable->setCheckable(true);
    (new QVBoxLayout(checkable))->addWidget(new QLabel(QStringLiteral("label"), checkable));
    grid->addWidget(checkable, 3, 1, 2, 1);
    auto *untitled = new QGroupBox(top);
    (new QVBoxLayout(untitled))->addWidget(new QPushButton(QStringLiteral("inside"), untitled));
    grid->addWidget(untitled, 5, 1);
    auto *centred = new QGroupBox(QStringLiteral("Centred"), top);
    centred->setAlignment(Qt::AlignHCenter);
    (new QVBoxLayout(centred))->addWidget(new QLabel(QStringLiteral("x"), centred));
    grid->addWidget(centred, 6, 1);

    auto *table = new QTableWidget(3, 3, top);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(r).arg(c)));
    }
    table->selectRow(1);
    grid->addWidget(table, row, 0, 3, 2);
    top->resize(520, 560);
    top->show();
    // Lets the layout settle, since the geometry read next depends on it.
    QApplication::processEvents();
    for (const QGroupBox *box : {titled, checkable, untitled, centred}) {
        // The frame starts 12 px below the widget's top, the margin-top of kRules, so the corners
        // to excuse lie there and not at the widget's own top edge.
        const QRect frame = box->geometry().adjusted(0, 12, 0, 0);
        // Top left points of the four corner squares. QRect's right and bottom are the last pixel
        // inside, hence kCorner - 1: a frame from x 100, 50 wide, ends at 149, its right square
        // starts at 146 and, grown by one pixel on both sides, covers 145 to 150.
        for (const QPoint &p : {frame.topLeft(), frame.topRight() - QPoint(kCorner - 1, 0),
                                frame.bottomLeft() - QPoint(0, kCorner - 1),
                                frame.bottomRight() - QPoint(kCorner - 1, kCorner - 1)})
            w.corners << QRect(p - QPoint(1, 1), QSize(kCorner + 2, kCorner + 2));
    }
    return w;
}

// One text line per descendant, found recursively, so the inner parts of the table count too. Two
// windows built by the same steps list their widgets in the same order, which lets the lists be
// compared line by line. Positions are relative to each widget's own parent.
QStringList geometry(const QWidget *top)
{
    QStringList lines;
    const auto children = top->findChildren<QWidget *>();
    for (const QWidget *c : children)
        lines << QStringLiteral("%1 at %2,%3 %4x%5, at least %6x%7")
                     .arg(QString::fromLatin1(c->metaObject()->className()))
                     .arg(c->x())
                     .arg(c->y())
                     .arg(c->width())
                     .arg(c->height())
                     .arg(c->minimumWidth())
                     .arg(c->minimumHeight());
    return lines;
}

} // namespace

void TstAppStyle::init()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    qApp->setStyleSheet(QString());
}

void TstAppStyle::cleanup()
{
    qApp->setStyleSheet(QString());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont());
}

void TstAppStyle::sameAsTheRules_data()
{
    QTest::addColumn<int>("pixels");
    QTest::newRow("12 px font") << 12;
    QTest::newRow("16 px font") << 16;
}

void TstAppStyle::sameAsTheRules()
{
    QFETCH(int, pixels);
    QFont font;
    font.setPixelSize(pixels);
    QApplication::setFont(font);

    qApp->setStyleSheet(QString::fromLatin1(kRules));
    Window ruled = build();
    const QStringList ruledGeometry = geometry(ruled.top.get());
    const QImage ruledPicture = ruled.top->grab().toImage();
    // Text lines and picture are copies, so the window can go before the sheet it was drawn under
    // is taken away.
    ruled.top.reset();

    // Without this the rules would style the second window as well and the comparison would prove
    // nothing about AppStyle.
    qApp->setStyleSheet(QString());
    AppStyle::install();
    Window own = build();
    QCOMPARE(geometry(own.top.get()), ruledGeometry);
    const QImage ownPicture = own.top->grab().toImage();
    QCOMPARE(ownPicture.size(), ruledPicture.size());
    int differing = 0;
    for (int y = 0; y < ownPicture.height(); ++y) {
        for (int x = 0; x < ownPicture.width(); ++x) {
            if (ownPicture.pixel(x, y) == ruledPicture.pixel(x, y))
                continue;
            const QPoint p(x, y);
            const bool corner = std::any_of(own.corners.begin(), own.corners.end(),
                                            [&](const QRect &r) { return r.contains(p); });
            // Counts a differing pixel only outside the corners; the count goes on past five, but
            // only the first five are logged.
            if (!corner && ++differing <= 5)
                qWarning("pixel %d,%d: %08x against %08x", x, y, ownPicture.pixel(p), ruledPicture.pixel(p));
        }
    }
    QCOMPARE(differing, 0);
    const auto *table = own.top->findChild<QTableWidget *>();
    // The hint carries the colour as an int; it must match gridline-color in kRules.
    QCOMPARE(QColor(QRgb(table->style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, table))),
             QColor(0xd8, 0xd8, 0xd8));
    QCOMPARE(table->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(0x3d, 0x7f, 0xc4));
}

void TstAppStyle::installationSheetWins()
{
    AppStyle::install();
    // Values unlike those of kRules, 40 against 24 px and another selection colour, so a pass
    // cannot come from the built-in look.
    qApp->setStyleSheet(QStringLiteral("QPushButton { min-height: 40px; }"
                                       "QTableWidget { selection-background-color: #102030; }"));
    QWidget top;
    auto *layout = new QVBoxLayout(&top);
    auto *button = new QPushButton(QStringLiteral("OK"), &top);
    auto *table = new QTableWidget(2, 2, &top);
    layout->addWidget(button);
    layout->addWidget(table);
    top.show();
    QApplication::processEvents();
    // A lower bound, as padding and border may add to the min-height of the content.
    QVERIFY2(button->minimumHeight() >= 40, qPrintable(QString::number(button->minimumHeight())));
    QCOMPARE(table->palette().color(QPalette::Active, QPalette::Highlight), QColor(0x10, 0x20, 0x30));
}

QTEST_MAIN(TstAppStyle)
#include "tst_appstyle.moc"
