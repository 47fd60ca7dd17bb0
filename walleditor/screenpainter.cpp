/*
 * Paints what lies behind the canvas's windows: the background, the dashed grid, the red edge
 * lines, the node borders, the node names with their status icons, and the green frame. That order
 * matters, because each layer covers those before it. Positions come ready in canvas pixels from
 * the canvas's geometry, while node states are asked from the canvas. loadIcons must have run for
 * icons to appear; without it the names are still drawn.
 */
#include "walleditor/screenpainter.h"

#include <vector>

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>

#include "app/globaldata.h"
#include "db/uidata.h"
#include "app/utf8text.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"

ScreenPainter::ScreenPainter(Screen &screen)
    : m_screen(screen), m_fontSize(GlobalData::getInstance()->getFontSize())
{
}

void ScreenPainter::loadIcons()
{
    m_onlineIcon.load(QStringLiteral(":/Resources/img/icon/pc.png"));
    m_offlineIcon.load(QStringLiteral(":/Resources/img/icon/pc_offline.png"));
}

// Hidden windows are ignored, and a partial overlap is enough. The rectangle must be in canvas
// pixels, like the windows' geometry.
bool ScreenPainter::isUnderWindow(const QRect &r) const
{
    // Windows are see-through: an icon beneath one would show through its
    // title bar and cover the window's name.
    for (const WindowItem &item : m_screen.m_winVector) {
        if (item.window && !item.window->isHidden() && item.window->geometry().intersects(r))
            return true;
    }
    return false;
}

void ScreenPainter::paint(QPainter &painter) const
{
    const Screen &s = m_screen;
    const WallCanvasGeometry &g = s.m_geometry;
    const int CW = g.canvasWidth();
    const int CH = g.canvasHeight();
    const int width = s.width();
    const int height = s.height();
    const QImage &background = s.backgroundImage();

    // The plain fill has an alpha of 0, so in the painter's default mode it leaves what is beneath
    // visible. A picture is stretched to the whole canvas without keeping its proportions, and is
    // scaled anew on each paint.
    if (background.isNull())
        painter.fillRect(0, 0, width, height, QColor(210, 226, 241, 0));
    else
        painter.drawPixmap(0, 0, QPixmap::fromImage(background).scaled(width, height, Qt::IgnoreAspectRatio,
                                                                       Qt::FastTransformation));

    painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    if (g.gridStandard() == 1) {
        painter.drawLines(g.canvasGridRowLines());
        painter.drawLines(g.canvasGridColLines());
    } else {
        painter.drawLines(g.canvasGridCellLines());
    }

    const int el = g.canvasEdgeLeft();
    const int et = g.canvasEdgeTop();
    const int er = g.canvasEdgeRight();
    const int eb = g.canvasEdgeBottom();
    // An edge of 0 draws no line. The right and bottom edges are measured from the far side: at a
    // canvas width of 1000, a right edge of 20 gives a line at x = 980.
    if (el > 0 || et > 0 || er > 0 || eb > 0) {
        painter.setPen(QPen(QColor(255, 30, 30, 200), 1, Qt::SolidLine));
        if (el > 0)
            painter.drawLine(el, 0, el, CH);
        if (et > 0)
            painter.drawLine(0, et, CW, et);
        if (er > 0)
            painter.drawLine(CW - er, 0, CW - er, CH);
        if (eb > 0)
            painter.drawLine(0, CH - eb, CW, CH - eb);
    }

    const std::vector<ScreenCellInfo> &cells = g.cellList();
    if (UIData::getInstance()->m_showWallNodeGrid != 0) {
        painter.setPen(QPen(QColor(100, 100, 100, 200), 1, Qt::SolidLine));
        // An irregular wall outlines each cell by its own rectangle; others use the shared row and
        // column lines.
        if (s.m_wallInfo.screen_type == WallCanvasGeometry::kIrregularScreenType) {
            for (const ScreenCellInfo &cell : cells)
                painter.drawRect(cell.canvasRect());
        } else {
            painter.drawLines(g.canvasNodeColLines());
            painter.drawLines(g.canvasNodeRowLines());
        }
    }

    painter.setPen(QColor(m_gridColor));
    QFont labelFont = s.font();
    // Qt accepts only point sizes above 0, so otherwise the canvas font keeps its own size.
    if (m_fontSize > 0)
        labelFont.setPointSize(m_fontSize);
    labelFont.setWeight(m_fontBold ? QFont::Bold : QFont::Normal);
    painter.setFont(labelFont);
    const QVector<SQLiteDB::WallNodeInfo> &nodes = s.m_wallNodeList;
    for (const ScreenCellInfo &cell : cells) {
        if (!cell.ip[0])
            continue;
        const QRect r = cell.canvasRect();
        painter.drawText(r, Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter, fieldText(cell.ip));
        // An offline node shows so; a node not reported yet shows as the
        // wall's nodes normally do.
        bool offline = false;
        // A cell is matched to its node by address, because nodeOnline expects an index into
        // m_wallNodeList and the cell list is a separate one.
        for (int i = 0; i < nodes.size(); ++i) {
            if (qstrncmp(nodes.at(i).ip, cell.ip, sizeof cell.ip) == 0) {
                offline = s.nodeOnline(i) == 0;
                break;
            }
        }
        // If the offline picture did not load, an offline node gets the online icon.
        const QPixmap &icon = offline && !m_offlineIcon.isNull() ? m_offlineIcon : m_onlineIcon;
        const QRect iconRect(r.left() + 5, r.top() + 5, 32, 32);
        // The icon takes 5 + 32 = 37 pixels from the cell's corner, so cells of 40 pixels or less
        // in either direction go without.
        if (!icon.isNull() && r.width() > 40 && r.height() > 40 && !isUnderWindow(iconRect))
            painter.drawPixmap(iconRect, icon);
    }

    painter.setPen(QPen(QColor(QStringLiteral("#00FF00")), 2));
    // Without a brush only the outline is drawn; a fill would cover all that was painted before.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width, height);
}
