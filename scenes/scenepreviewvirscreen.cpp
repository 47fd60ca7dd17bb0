/*
 * Paints a background and a grid of wall screens, and rescales the registered child widgets when
 * its own size changes. The row and column counts feed the painting and the wall size feeds the
 * scaling. addWindow records a widget without moving it, so the caller must place it for the
 * current size.
 */
#include "scenes/scenepreviewvirscreen.h"

#include <QDebug>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

#include "scenes/scenegeometry.h"

#include "ui_scenepreviewvirscreen.h"

namespace {
const QColor kBackground(210, 226, 241);
const QColor kGridLine(170, 255, 255);
constexpr qreal kGridLineWidth = 1.5;
} // namespace

ScenePreviewVirScreen::ScenePreviewVirScreen(QWidget *parent) : QWidget(parent), ui(new Ui::ScenePreviewVirScreen)
{
    ui->setupUi(this);
}

ScenePreviewVirScreen::~ScenePreviewVirScreen()
{
    qDebug() << "ScenePreviewVirScreen::~ScenePreviewVirScreen() start";
    delete ui;
    qDebug() << "ScenePreviewVirScreen::~ScenePreviewVirScreen() end";
}

void ScenePreviewVirScreen::setGrid(int rows, int cols)
{
    m_rows = rows;
    m_cols = cols;
    update();
}

// Used from the next resize on; painting doesn't depend on it, so no repaint is requested.
void ScenePreviewVirScreen::setWallSize(int width, int height)
{
    m_wallWidth = width;
    m_wallHeight = height;
}

void ScenePreviewVirScreen::addWindow(QWidget *widget, const QRect &rect)
{
    m_windows.append({rect, widget});
}

void ScenePreviewVirScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    if (m_rows <= 0 || m_cols <= 0)
        return;
    p.setPen(QPen(kGridLine, kGridLineWidth, Qt::SolidLine));
    // Integer division drops the remainder: 100 pixels over 3 columns draws lines at 33 and 66,
    // leaving the last column 34 wide.
    const int cellW = width() / m_cols;
    const int cellH = height() / m_rows;
    for (int i = 1; i < m_rows; ++i)
        p.drawLine(0, i * cellH, width(), i * cellH);
    for (int i = 1; i < m_cols; ++i)
        p.drawLine(i * cellW, 0, i * cellW, height());
}

void ScenePreviewVirScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_wallWidth == 0 || m_wallHeight == 0)
        return;
    // Scaling starts from the stored wall rectangle, so rounding doesn't build up over repeated
    // resizes.
    for (const WindowRecord &record : qAsConst(m_windows)) {
        if (record.widget)
            record.widget->setGeometry(
                SceneGeometry::scaleRect(record.rect, m_wallWidth, m_wallHeight, event->size()));
    }
}
