/*
 * Turns mouse and drop events on the canvas into new windows or new sources for existing ones.
 * Drawing a window takes three calls in order: press fixes the start, move rebuilds the rectangle
 * and shows the rubber band, and release converts it to wall coordinates and opens the selected
 * source there. A drop or a dragged preview normally tries the window under the pointer first and
 * opens a new one only when there is none.
 */
#include "walleditor/screenpointerinput.h"

#include <algorithm>

#include <QCursor>
#include <QDebug>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QVector>

#include "db/uidata.h"
#include "walleditor/itemmodeldragcodec.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"
#include "walleditor/windowrectrules.h"

ScreenPointerInput::ScreenPointerInput(Screen &screen) : m_screen(screen) {}

UnitWindow *ScreenPointerInput::windowAt(const QPoint &point) const
{
    const QVector<WindowItem> &windows = m_screen.m_winVector;
    // The rectangles are gathered in vector order, so the index found among them is also the
    // window's index.
    QVector<QRect> rects;
    rects.reserve(windows.size());
    for (const WindowItem &item : windows)
        rects.append(item.window->geometry());
    const int i = WindowRectRules::topmostStrictlyContaining(rects, point);
    return i < 0 ? nullptr : windows.at(i).window;
}

bool ScreenPointerInput::replaceSourceAt(const QPoint &point, SourceInfo *source)
{
    UnitWindow *window = windowAt(point);
    if (!window)
        return false;
    // True here means that the point is taken, although nothing changes. With false the caller
    // would open a second window over this one.
    if (qstrncmp(source->id, window->m_sourceInfo.id, sizeof source->id) == 0
        && window->m_sourceInfo.stream_type == UIData::getInstance()->m_sourceMode)
        return true;
    m_screen.switchWindowSource(source, window, m_screen.levelOf(window));
    return true;
}

void ScreenPointerInput::drop(QDropEvent *event)
{
    Screen &s = m_screen;
    if (s.m_planRunning == 1) {
        event->ignore();
        return;
    }
    const QMimeData *mime = event->mimeData();
    if (!mime)
        return;
    if (mime->hasText())
        qDebug() << "drop text:" << mime->text();
    // A drag may carry the same items under several formats: the first one
    // that names a known source acts, once.
    for (const QString &format : mime->formats()) {
        QVector<ItemModelDragRecord> records;
        QString why;
        if (!ItemModelDragCodec::decode(mime->data(format), &records, &why)) {
            qDebug() << "Screen::dropEvent" << format << "not an item stream:" << why;
            continue;
        }
        for (const ItemModelDragRecord &r : qAsConst(records))
            qDebug() << "Screen::dropEvent " << "row: " << r.row << "col" << r.column << " data:" << r.data;
        // The source's id: the text of the last record's Qt::UserRole.
        const QVariant idValue = records.last().data.value(Qt::UserRole);
        // Other types are turned away because toString would also convert a number, and 5 would
        // then be looked up as the id "5".
        const bool isText = idValue.type() == QVariant::String || idValue.type() == QVariant::ByteArray;
        const QString id = isText ? idValue.toString() : QString();
        SourceInfo source;
        if (id.isEmpty() || !s.findSource(id, &source))
            continue;
        Screen::applyStreamChoice(&source);
        // The drop's own position: where the pointer let go.
        const QPoint point = event->pos();
        if (!replaceSourceAt(point, &source)) {
            const WallCanvasGeometry &g = s.m_geometry;
            // The product is formed in 64 bits so that large walls do not overflow int, and the
            // divisor is at least 1 for a canvas without width. A drop at x 480 on a canvas 960
            // wide, with a wall 7680 wide, gives 3840.
            const int x = int(qint64(g.wallWidth()) * point.x() / std::max(1, g.canvasWidth()));
            const int y = int(qint64(g.wallHeight()) * point.y() / std::max(1, g.canvasHeight()));
            s.openWindow(&source, s.getGridCellRect(x, y), nullptr, 0);
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
}

void ScreenPointerInput::openDraggedSource(QRect rect, char *fillStream, int fillStreamSize)
{
    Screen &s = m_screen;
    SourceInfo source = UIData::getInstance()->m_selectedSource;
    if (!source.id[0])
        return;
    Screen::applyStreamChoice(&source);
    // Replacing is skipped only when overlap is allowed and the overlay mode is on; the source
    // then opens over whatever lies there.
    if (!(s.m_allowOverlap && s.overlayMode() != 0) && replaceSourceAt(s.mapFromGlobal(QCursor::pos()), &source))
        return;
    // The rectangle arrives in screen coordinates. Only its corner needs mapping, as the size is
    // the same in both.
    const QPoint topLeft = s.mapFromGlobal(rect.topLeft());
    const QRect fitted = WindowRectRules(s.m_geometry).fitDraggedRect(QRect(topLeft, rect.size()));
    s.openWindow(&source, s.canvasToWall(fitted), fillStream, fillStreamSize);
}

void ScreenPointerInput::press(QMouseEvent *event)
{
    m_pressed = true;
    m_dragRect.moveTopLeft(event->pos());
    // This stays fixed during the drag, while m_dragRect is computed anew from it at each move.
    m_pressPos = event->pos();
    // A press on a window belongs to that window.
    if (windowAt(event->pos()))
        m_pressed = false;
}

void ScreenPointerInput::move(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    qDebug() << "Screen::mouseMoveEvent";
    // Set only here, so a click without movement opens nothing on release.
    m_dragging = true;
    m_dragRect = WindowRectRules::drawnRect(m_pressPos, event->pos(), m_screen.m_geometry.canvasWidth(),
                                            m_screen.m_geometry.canvasHeight());
    m_screen.m_rubberBand->show();
    m_screen.m_rubberBand->raise();
    m_screen.m_rubberBand->setGeometry(m_dragRect);
    m_screen.update();
}

void ScreenPointerInput::release()
{
    Screen &s = m_screen;
    qDebug() << "Screen::mouseReleaseEvent";
    if (!m_pressed || !m_dragging)
        return;
    const QRect wall = s.canvasToWall(m_dragRect);
    // The minimum applies to wall units, not canvas pixels. A drawing that is too small is dropped
    // without a message, and the band is still hidden and the drag ended.
    if (wall.width() >= s.m_minWindowWidth && wall.height() >= s.m_minWindowHeight) {
        SourceInfo source = UIData::getInstance()->m_selectedSource;
        if (!source.id[0])
            s.refuse(Screen::tr("未选择信号源！"));
        else
            s.openWindow(&source, wall, nullptr, 0);
    }
    s.m_rubberBand->hide();
    m_pressed = false;
    m_dragging = false;
    s.update();
}
