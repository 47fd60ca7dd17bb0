/*
 * Turns drags and touches on a wall window into geometry changes and reports the outcome once,
 * when the gesture ends. A press picks the handle into m_direction, the moves change the frame at
 * once and note the kind of gesture in m_touchState, and endGesture clears that state and emits a
 * move, resize or close signal. The preview methods keep the subscription in step with the source
 * played and the enabled flag.
 */
#include "walleditor/unitwindow.h"

#include <QApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QPointer>
#include <QTouchEvent>

#include "app/utf8text.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/unitwindowgeometry.h"

namespace {

// The number becomes part of the key in previewKey, so it has to come from the source that is
// played, which for a polling source is not the window's own.
int streamOf(const SourceInfo &source)
{
    return source.type == UnitWindowBase::kEncoderSourceType ? 2 : 1;
}

} // namespace

// The public names are references bound to fields of the base, not copies: a write through either
// name is seen through the other.
UnitWindow::UnitWindow(int winId, const QString &title, QWidget *parent)
    : UnitWindowBase(winId, title, parent, false, QString(), ChildWidgets::OnDemand), m_sourceInfo(m_srcInfo),
      m_previewSource(m_playSrcInfo), m_wallRect(m_virRect), m_canvasRect(m_rect), m_selected(m_bSelected),
      m_previewEnabled(m_bPreview)
{
    setObjectName(QStringLiteral("UnitWindow"));
    m_bAttrShow = false;
    updateHandleWidth();
}

// The audio button stays connected; nothing is logged.
UnitWindow::~UnitWindow() = default;

// resizeWindow fits the frame with these sizes, so they have to be set before the operator can
// resize, and again when the wall changes.
void UnitWindow::setWallValues(int rows, int cols, int unitWidth, int unitHeight, int wallWidth, int wallHeight)
{
    Q_UNUSED(rows)
    Q_UNUSED(cols)
    m_cellWidth = unitWidth;
    m_cellHeight = unitHeight;
    m_virWidth = wallWidth;
    m_virHeight = wallHeight;
}

void UnitWindow::fillStream(const char *data, int length)
{
    // A new window has no video widget yet: the picture makes it.
    if (m_bPreview)
        UnitWindowBase::fillStream(data, length);
}

void UnitWindow::setSelected(bool selected, bool raise)
{
    // A window that is already selected is not raised either, even when raise is set.
    if (selected == m_bSelected)
        return;
    m_bSelected = selected;
    if (selected && raise)
        this->raise();
    setSelectionShown(selected);
}

void UnitWindow::setSourceInfo(const SourceInfo &source, int delayed)
{
    UnitWindowBase::setSourceInfo(source, delayed != 0);
}

void UnitWindow::updateSourceTitle(const SourceInfo &source)
{
    changeSourceInfo(source);
}

void UnitWindow::startPreview(const SourceInfo &play)
{
    setPlaySource(play);
}

void UnitWindow::updatePreviewStream(const SourceInfo &play)
{
    // The same source (by id) keeps its subscription, whatever else its
    // record says: switching the window between main and sub stream, or a
    // polling step to the sub source already shown, does not restart the
    // preview.
    if (qstrncmp(play.id, m_playSrcInfo.id, sizeof play.id) == 0) {
        // m_playStream stays as it is, so previewKey goes on naming the stream that is subscribed.
        m_playSrcInfo = play;
        return;
    }
    // The old subscription is dropped before the fields change, because previewKey builds the
    // stream's name from them; after the assignments they name the new stream.
    if (m_bPreview)
        unsubscribePreview();
    m_playSrcInfo = play;
    m_playStream = streamOf(play);
    if (m_bPreview)
        subscribePreview();
    m_srcDevId = play.dev_id;
    m_srcIp = fieldText(play.ip);
    updateWinAttr();
    update();
}

void UnitWindow::setPreviewEnabled(bool on)
{
    if (on == m_bPreview)
        return;
    m_bPreview = on;
    if (!on) {
        unsubscribePreview();
        ++m_showSerial;
        setVideoShown(false);
        return;
    }
    // With nothing to play yet only the flag is kept, and the subscription follows when
    // startPreview brings a source.
    if (fieldText(m_playSrcInfo.id).isEmpty())
        return;
    subscribePreview();
    showPreviewFor(m_srcInfo, false);
}

QString UnitWindow::previewKey() const
{
    if (!m_subscribed)
        return QString();
    return VideoClientManager::streamKey(fieldText(m_playSrcInfo.id), m_playStream);
}

bool UnitWindow::event(QEvent *event)
{
    // The handle width follows the input at once, before the base acts on
    // the touch.
    if (event->type() == QEvent::TouchBegin) {
        m_bTouch = true;
        updateHandleWidth();
    } else if (event->type() == QEvent::TouchEnd) {
        m_bTouch = false;
        updateHandleWidth();
    }
    return UnitWindowBase::event(event);
}

// --- gestures ----------------------------------------------------------------

void UnitWindow::updateHandleWidth()
{
    m_handleWidth = UnitWindowGeometry::handleWidth(m_bTouch, width());
}

// Sets direction and cursor together, so the pointer shows what a drag from this point would do.
// Direction 0 means no handle was hit, and the drag then moves the window.
void UnitWindow::updateResizeRegion(const QPoint &p)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    m_direction = UnitWindowGeometry::resizeDirection(p, size(), m_handleWidth, &shape);
    QCursor c = cursor();
    c.setShape(shape);
    setCursor(c);
}

void UnitWindow::normalMousePress(QMouseEvent *event)
{
    // The handle under the press decides between a resize and a move, not
    // the last hover: the window may have moved under a resting pointer
    // since, and a hover may not have reached it at all.
    if (event->button() == Qt::LeftButton)
        updateResizeRegion(event->pos());
    UnitWindowBase::normalMousePress(event);
}

// Without a press this is only a hover, which updates the handle and the cursor. During a drag
// m_touchState records the kind for endGesture: 3 for a resize, 1 for a move.
void UnitWindow::normalMouseMove(QMouseEvent *event)
{
    if (!m_bPressed) {
        updateResizeRegion(event->pos());
        return;
    }
    if (m_direction != 0) {
        resizeWindow(event->pos());
        m_touchState = 3;
    } else {
        // Global coordinates are used because the window itself moves under the pointer. A frame
        // at 100,50 pressed at 500,300 and dragged to 530,310 goes to 130,60.
        move(m_pressFramePos + (event->globalPos() - m_pressGlobalPos));
        m_touchState = 1;
    }
    m_bGeometryChanged = true;
}

void UnitWindow::normalMouseRelease(QMouseEvent *event)
{
    m_bPressed = false;
    QFrame::mouseReleaseEvent(event);
    // A press and release without a drag between them changes nothing and reports nothing.
    if (!m_bGeometryChanged)
        return;
    m_bGeometryChanged = false;
    m_direction = 0;
    // The canvas may destroy the window in its answer to the report.
    endGesture(event->globalPos());
}

void UnitWindow::endGesture(const QPoint &movePos)
{
    // Copied and cleared before any signal, since the receiver may destroy the window and no
    // member may be touched after that. States other than 0 and 1 end as a resize report.
    const int state = m_touchState;
    m_touchState = 0;
    if (state == 0)
        return;
    if (width() == 0 || height() == 0) {
        qDebug() << "mouseReleaseEvent:error";
        emit signalClose();
        return;
    }
    if (state == 1) {
        if (moveWindow(movePos))
            emit windowRectChange(0);
        else
            emit signalClose();
        return;
    }
    emit windowRectChange(1);
}

bool UnitWindow::moveWindow(const QPoint &p)
{
    // Without a parent there is no canvas to leave, so the move counts as good.
    if (!parentWidget())
        return true;
    QPoint target;
    // Works from the frame's position at the press plus the whole travel, not from where the drag
    // last put the window. On false the window is left where it is and the caller asks for it to
    // be closed.
    if (!UnitWindowGeometry::moveTarget(m_pressFramePos, p - m_pressGlobalPos, size(), parentWidget()->size(),
                                        &target))
        return false;
    move(target);
    updateWinAttr();
    return true;
}

void UnitWindow::resizeWindow(const QPoint &p)
{
    if (!parentWidget())
        return;
    const QSize view = parentWidget()->size();
    qDebug() << "UnitWindow::resizeWindow " << geometry();
    // Two stages: the raw rectangle from the handle and the pointer, mapped to canvas coordinates,
    // then its fit to the wall's screens. When the fit fails the raw rectangle is used.
    const QRect r = UnitWindowGeometry::proposedResize(m_direction, mapToParent(p), geometry(), view,
                                                       QSize(kMinResize, kMinResize));
    qDebug() << "UnitWindow::resizeWindow2 " << r;
    QRect wallRect;
    QRect viewRect;
    // The canvas works out the wall rectangle again from the report.
    if (!UnitWindowGeometry::fitResize(m_direction, r, view, QSize(m_virWidth, m_virHeight),
                                       QSize(m_cellWidth, m_cellHeight), &wallRect, &viewRect))
        viewRect = r;
    qDebug() << "virWinRect" << viewRect;
    setGeometry(viewRect);
    updateWinAttr();
}

bool UnitWindow::processNormalTouchBegin(QTouchEvent *event)
{
    const QPoint p = event->touchPoints().first().pos().toPoint();
    event->accept();
    emit signalWindowSelect();
    raise();
    clearLastTwoPoints();
    m_pressStartPoint = p;
    countTap();
    updateResizeRegion(p);
    m_pressFramePos = pos();
    // Holds parent coordinates for a touch, while the mouse path compares it with global ones.
    // Each path must pass endGesture a point of its own kind, or the travel comes out wrong.
    m_pressGlobalPos = mapToParent(p);
    return true;
}

void UnitWindow::processNormalTouchUpdate(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (points.size() == 1) {
        // The finger left over from a two-finger gesture is ignored, so lifting one finger first
        // does not start a drag.
        if (m_touchState == 2) {
            clearLastTwoPoints();
            return;
        }
        const QPoint p = points.first().pos().toPoint();
        // Until the finger has gone the drag distance the state stays 0, so a shaky tap neither
        // moves the window nor sends a report. Once chosen, a move or resize keeps its kind while
        // one finger drags.
        if (m_touchState != 1 && m_touchState != 3
            && (p - m_pressStartPoint).manhattanLength() >= QApplication::startDragDistance())
            m_touchState = m_direction != 0 ? 3 : 1;
        if (m_touchState == 1) {
            // The touch point is relative to the moving window, so it is mapped to the parent
            // before the travel is taken.
            move(m_pressFramePos + (mapToParent(p) - m_pressGlobalPos));
            m_bGeometryChanged = true;
        } else if (m_touchState == 3) {
            resizeWindow(p);
            m_bGeometryChanged = true;
        }
        clearLastTwoPoints();
        return;
    }
    if (points.size() != 2) {
        clearLastTwoPoints();
        return;
    }
    processTwoPointUpdate(event);
}

void UnitWindow::processNormalTouchEnd(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    // An event without points falls back to the press position, which gives moveWindow a travel of
    // zero.
    const QPoint end = points.isEmpty() ? m_pressGlobalPos : mapToParent(points.first().pos().toPoint());
    endGesture(end);
}

// --- layers ------------------------------------------------------------------

void UnitWindow::onRaiseAction()
{
    UnitWindowBase::onRaiseAction();
}

void UnitWindow::onLowerAction()
{
    UnitWindowBase::onLowerAction();
}

// Device work belongs to the canvas, so the window only passes on the direction, true for raised.
void UnitWindow::afterLayerChange(bool raise)
{
    emit signalLayerChange(raise);
}
