/*
 * Turns a scene's stored windows into small rectangles and paints them. The setters only store
 * data, updateRects converts it to pixel rectangles for the current size, and paintEvent draws
 * those cached rectangles without computing any. setWallInfo, setOutputs and setScene do not lay
 * out anew, so updateRects has to follow them; a resize calls it too. Wall data and matrix outputs
 * exclude each other: setting one empties the other.
 */
#include "scenes/mysceneitemwidget.h"

#include <cstring>

#include <QColor>
#include <QPainter>
#include <QPen>

#include "db/matrixscenewindowtable.h"
#include "db/wallscenewindowtable.h"
#include "scenes/scenegeometry.h"

namespace {
const char kTransparent[] = "#00ffffff";
const QColor kCellOutline(0xff, 0xff, 0xff);
const QColor kWindowOutline(0xff, 0x00, 0x00);
// An alpha of 80 out of 255, about 31 percent, lets the cell outlines show through a window.
const QColor kWindowFill(0, 110, 255, 80);
} // namespace

MySceneItemWidget::MySceneItemWidget(QWidget *parent) : QWidget(parent)
{
    // Clearing bytes this way holds only while WallInfo stays a plain struct, with no member such
    // as a QString.
    std::memset(&m_wall, 0, sizeof(m_wall));
    setObjectName(QStringLiteral("MySceneItemWidget"));
}

MySceneItemWidget::~MySceneItemWidget() = default;

void MySceneItemWidget::setWallInfo(int wallId, const SQLiteDB::WallInfo *wall)
{
    Q_UNUSED(wallId)
    if (wall)
        m_wall = *wall;
    else
        std::memset(&m_wall, 0, sizeof(m_wall));
    m_outputs.clear();
}

void MySceneItemWidget::setOutputs(int wallId, const QVector<SQLiteDB::MatrixOutputInfo> *outputs)
{
    Q_UNUSED(wallId)
    std::memset(&m_wall, 0, sizeof(m_wall));
    m_outputs.clear();
    if (outputs)
        m_outputs = *outputs;
}

void MySceneItemWidget::setScene(int wallType, int wallId, int sceneId)
{
    m_wallType = wallType;
    m_wallId = wallId;
    m_sceneId = sceneId;
    m_windows.clear();
    const int rc = wallType == 1 ? SQLiteDB::WallSceneWindowTable().getSceneWindows(wallId, sceneId, m_windows)
                                 : SQLiteDB::MatrixSceneWindowTable().getSceneWindows(wallId, sceneId, m_windows);
    // A part of the list read before a failure is no scene either.
    if (rc != 0)
        m_windows.clear();
}

void MySceneItemWidget::setBgStyle(const QString &normalBkColor, const QString &pressBkColor,
                                   const QString &normalImagePath, const QString &pressImagePath)
{
    Q_UNUSED(pressBkColor)
    Q_UNUSED(pressImagePath)
    m_bgColor = normalBkColor;
    m_imagePath = normalImagePath;
    // A picture that cannot be loaded gives a null pixmap too, and paintEvent then falls back to
    // the colour.
    m_picture = normalImagePath.isEmpty() ? QPixmap() : QPixmap(normalImagePath);
    update();
}

void MySceneItemWidget::updateRects()
{
    const SceneGeometry::TileRects rects = SceneGeometry::tileRects(m_wallType, m_wall, m_outputs, m_windows, size());
    m_windowRects = rects.windows;
    m_outputCells = rects.cells;
    update();
}

void MySceneItemWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateRects();
}

void MySceneItemWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An empty colour becomes kTransparent, whose leading 00 is the alpha, so the parent stays
    // visible.
    if (m_picture.isNull())
        p.fillRect(rect(), QColor(m_bgColor.isEmpty() ? QString::fromLatin1(kTransparent) : m_bgColor));
    else
        p.drawPixmap(rect(), m_picture);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kCellOutline, 1));
    for (const QRect &cell : qAsConst(m_outputCells))
        p.drawRect(cell);

    p.setPen(QPen(kWindowOutline, 1));
    // Drawn after the cells so that windows lie on top; where windows overlap, the later one in
    // the list covers the earlier.
    for (const QRect &window : qAsConst(m_windowRects)) {
        p.fillRect(window, kWindowFill);
        p.drawRect(window);
    }
}
