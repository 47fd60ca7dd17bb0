#include "walleditor/unitwindow.h"

#include <cstdlib>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QToolTip>
#include <QTouchEvent>

#include "app/utf8text.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/unitwindowgeometry.h"
#include "walleditor/winrightbtnmenu.h"

namespace {

const QColor kWindowFill(0, 110, 255, 80);
const QColor kSelectionColour(0, 255, 0);
constexpr int kMarkSize = 20;
constexpr int kPreviewWidth = 256;
constexpr int kPreviewHeight = 144;

// A small loudspeaker, painted once.
QPixmap audioMarkPixmap()
{
    QPixmap pixmap(kMarkSize, kMarkSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath body;
    body.moveTo(2, 7);
    body.lineTo(6, 7);
    body.lineTo(11, 3);
    body.lineTo(11, 17);
    body.lineTo(6, 13);
    body.lineTo(2, 13);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 6, 6, 8), -60 * 16, 120 * 16);
    p.drawArc(QRectF(9, 3, 10, 14), -60 * 16, 120 * 16);
    return pixmap;
}

} // namespace

UnitWindow::UnitWindow(int winId, const QString &title, QWidget *parent)
    : QFrame(parent), m_winId(winId), m_srcName(title), m_title(QString::number(winId) + QLatin1Char('-') + title)
{
    setObjectName(QStringLiteral("UnitWindow"));
    setAutoFillBackground(false);
    // The cursor follows the handle under a hovering pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    updateHandleWidth();
}

UnitWindow::~UnitWindow()
{
    unsubscribePreview();
}

void UnitWindow::setWallValues(int rows, int cols, int unitWidth, int unitHeight, int wallWidth, int wallHeight)
{
    m_wallRows = rows;
    m_wallCols = cols;
    m_unitWidth = unitWidth;
    m_unitHeight = unitHeight;
    m_wallWidth = wallWidth;
    m_wallHeight = wallHeight;
}

void UnitWindow::fillStream(const char *data, int length)
{
    // A new window has no video widget yet: the picture makes it.
    if (data && length > 0 && m_previewEnabled)
        ensureVideoWidget()->setYuvData(data, length);
}

void UnitWindow::setAudioStatus(bool on)
{
    if (on == m_audioOn)
        return;
    m_audioOn = on;
    update(0, 0, width(), kTitleHeight);
}

void UnitWindow::setSelected(bool selected, bool raise)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (selected && raise)
        this->raise();
    update();
}

void UnitWindow::storeSource(const SourceInfo &source)
{
    m_srcDevId = source.dev_id;
    m_srcIp = fieldText(source.ip);
    m_srcName = fieldText(source.name);
    m_sourceInfo = source;
}

void UnitWindow::showPreviewFor(const SourceInfo &source, bool delayed)
{
    const quint64 serial = ++m_showSerial;
    if (!m_previewEnabled || !m_videoWidget)
        return;
    if (source.type == kWallSourceType) {
        m_videoWidget->hide();
        return;
    }
    if (!delayed) {
        m_videoWidget->show();
        return;
    }
    m_videoWidget->hide();
    QTimer::singleShot(kDelayedShowMs, this, [this, serial] {
        if (serial == m_showSerial && m_previewEnabled && m_videoWidget)
            m_videoWidget->show();
    });
}

void UnitWindow::setSourceInfo(SourceInfo source, int delayed)
{
    storeSource(source);
    updateWinAttr();
    showPreviewFor(source, delayed != 0);
}

void UnitWindow::updateSourceTitle(SourceInfo source)
{
    if (qstrncmp(source.id, m_sourceInfo.id, sizeof source.id) == 0) {
        m_sourceInfo = source;
        return;
    }
    storeSource(source);
    m_title = QString::number(m_winId) + QLatin1Char('-') + m_srcName;
    showPreviewFor(source, false);
    update();
}

WinVideoWidget *UnitWindow::ensureVideoWidget()
{
    if (!m_videoWidget) {
        m_videoWidget = new WinVideoWidget(this);
        m_videoWidget->setFrameSize(kPreviewWidth, kPreviewHeight);
        // Thinned while more streams play than the window limit allows.
        m_videoWidget->setDisplayMode(1);
        m_videoWidget->resetSignalState();
        m_videoWidget->setVisible(m_previewEnabled && m_sourceInfo.type != kWallSourceType);
        placeVideoWidget();
    }
    return m_videoWidget;
}

void UnitWindow::subscribePreview()
{
    if (!m_previewEnabled)
        return;
    WinVideoWidget *video = ensureVideoWidget();
    const QString id = fieldText(m_previewSource.id);
    VideoClientManager::getInstance()->subscribe(video, fieldText(m_previewSource.ip), id, m_previewSource.type,
                                                 previewStreamUrl(m_previewSource), m_playStream,
                                                 m_previewSource.b_server);
    m_previewKey = VideoClientManager::streamKey(id, m_playStream);
}

void UnitWindow::unsubscribePreview()
{
    if (m_previewKey.isEmpty() || !m_videoWidget)
        return;
    VideoClientManager::getInstance()->unsubscribe(m_videoWidget, fieldText(m_previewSource.ip),
                                                   fieldText(m_previewSource.id), m_previewSource.type, m_playStream,
                                                   m_previewSource.b_server);
    m_previewKey.clear();
}

void UnitWindow::startPreview(SourceInfo play)
{
    unsubscribePreview();
    m_previewSource = play;
    m_playStream = play.type == kEncoderSourceType ? 2 : 1;
    subscribePreview();
}

void UnitWindow::updatePreviewStream(SourceInfo play)
{
    // The same source (by id) keeps its subscription, whatever else its
    // record says: switching the window between main and sub stream, or a
    // polling step to the sub source already shown, does not restart the
    // preview.
    if (qstrncmp(play.id, m_previewSource.id, sizeof play.id) == 0) {
        m_previewSource = play;
        return;
    }
    unsubscribePreview();
    m_previewSource = play;
    m_playStream = play.type == kEncoderSourceType ? 2 : 1;
    subscribePreview();
    m_srcDevId = play.dev_id;
    m_srcIp = fieldText(play.ip);
    update();
}

void UnitWindow::setPreviewEnabled(bool on)
{
    if (on == m_previewEnabled)
        return;
    m_previewEnabled = on;
    if (!on) {
        unsubscribePreview();
        ++m_showSerial;
        if (m_videoWidget)
            m_videoWidget->hide();
        return;
    }
    if (fieldText(m_previewSource.id).isEmpty())
        return;
    subscribePreview();
    showPreviewFor(m_sourceInfo, false);
}

void UnitWindow::updateWinAttr()
{
    m_winAttrStale = true;
}

QString UnitWindow::winAttr() const
{
    if (m_winAttrStale) {
        m_winAttr = tr("窗口ID:") + QString::number(m_winId) + QLatin1Char('\n') + tr("输入源ID:")
                    + QString::number(m_srcDevId) + QLatin1Char('\n') + tr("输入源IP:") + m_srcIp + QLatin1Char('\n')
                    + tr("窗口位置：")
                    + QStringLiteral("( %1,%2,%3,%4 )\n")
                          .arg(m_wallRect.x())
                          .arg(m_wallRect.y())
                          .arg(m_wallRect.width())
                          .arg(m_wallRect.height());
        m_winAttrStale = false;
    }
    return m_winAttr;
}

bool UnitWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
        m_bTouch = true;
        updateHandleWidth();
        return touchBegin(static_cast<QTouchEvent *>(event));
    case QEvent::TouchUpdate:
        touchUpdate(static_cast<QTouchEvent *>(event));
        return true;
    case QEvent::TouchEnd: {
        m_bTouch = false;
        updateHandleWidth();
        // The canvas may destroy the window when it asks to be closed.
        QPointer<UnitWindow> self(this);
        touchEnd(static_cast<QTouchEvent *>(event));
        if (self)
            event->accept();
        return true;
    }
    default:
        break;
    }
    // The tool tip names the source and shows the information text as it is
    // when the pointer rests on the window.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), m_srcName + QLatin1Char('\n') + winAttr().trimmed(), this);
        return true;
    }
    if (event->type() == QEvent::LanguageChange)
        m_winAttrStale = true;
    return QFrame::event(event);
}

void UnitWindow::placeVideoWidget()
{
    // Below the title bar, inside the selection frame.
    if (m_videoWidget)
        m_videoWidget->setGeometry(kFrameWidth, kTitleHeight, qMax(0, width() - 2 * kFrameWidth),
                                   qMax(0, height() - kTitleHeight - kFrameWidth));
}

void UnitWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), kWindowFill);
    const int markRoom = m_audioOn ? kMarkSize + 10 : 5;
    const QRect titleRect(5, 0, qMax(0, width() - 5 - markRoom), qMin(height(), kTitleHeight));
    painter.setPen(Qt::white);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_title, Qt::ElideRight, titleRect.width()));
    if (m_audioOn) {
        static const QPixmap mark = audioMarkPixmap();
        painter.drawPixmap(qMax(0, width() - kMarkSize - 5), (kTitleHeight - kMarkSize) / 2, mark);
    }
    if (m_selected) {
        QPen pen(kSelectionColour, kFrameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(kFrameWidth / 2.0, kFrameWidth / 2.0, -kFrameWidth / 2.0,
                                                 -kFrameWidth / 2.0));
    }
}

void UnitWindow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeVideoWidget();
}

// --- gestures ----------------------------------------------------------------

void UnitWindow::updateHandleWidth()
{
    m_handleWidth = UnitWindowGeometry::handleWidth(m_bTouch, width());
}

void UnitWindow::updateResizeRegion(const QPoint &p)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    m_direction = UnitWindowGeometry::resizeDirection(p, size(), m_handleWidth, &shape);
    QCursor c = cursor();
    c.setShape(shape);
    setCursor(c);
}

void UnitWindow::mousePressEvent(QMouseEvent *event)
{
    if (m_bTouch || event->button() != Qt::LeftButton)
        return;
    m_toParentPos = mapToParent(event->pos());
    m_pressGlobalPos = event->globalPos();
    m_pressFramePos = pos();
    m_bPressed = true;
    emit signalWindowSelect();
    raise();
}

void UnitWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bTouch)
        return;
    if (!m_bPressed) {
        updateResizeRegion(event->pos());
        return;
    }
    if (m_direction != 0) {
        resizeWindow(event->pos());
        m_touchState = 3;
    } else {
        move(m_pressFramePos + (event->globalPos() - m_pressGlobalPos));
        m_touchState = 1;
    }
    m_bGeometryChanged = true;
}

void UnitWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_bTouch)
        return;
    m_bPressed = false;
    QFrame::mouseReleaseEvent(event);
    if (!m_bGeometryChanged)
        return;
    m_bGeometryChanged = false;
    m_direction = 0;
    // The canvas may destroy the window in its answer to the report.
    endGesture(event->globalPos());
}

void UnitWindow::endGesture(const QPoint &movePos)
{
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

void UnitWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (!m_bTouch)
        emit signalDoubleClicked();
}

bool UnitWindow::moveWindow(const QPoint &p)
{
    if (!parentWidget())
        return true;
    QPoint target;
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
    const QRect r = UnitWindowGeometry::proposedResize(m_direction, mapToParent(p), geometry(), view,
                                                       QSize(m_minWidth, m_minHeight));
    qDebug() << "UnitWindow::resizeWindow2 " << r;
    QRect wallRect;
    QRect viewRect;
    // The canvas works out the wall rectangle again from the report.
    if (!UnitWindowGeometry::fitResize(m_direction, r, view, QSize(m_wallWidth, m_wallHeight),
                                       QSize(m_unitWidth, m_unitHeight), &wallRect, &viewRect))
        viewRect = r;
    qDebug() << "virWinRect" << viewRect;
    setGeometry(viewRect);
    updateWinAttr();
}

void UnitWindow::scaleWindow(float sx, float sy)
{
    if (!parentWidget())
        return;
    const QRect current(pos(), size());
    const QSize view = parentWidget()->size();
    const QRect scaled = UnitWindowGeometry::scaledRect(current, sx, sy, view);
    QRect wallRect;
    QRect viewRect;
    if (!UnitWindowGeometry::realRectByScale(scaled, view, QSize(m_wallWidth, m_wallHeight),
                                             QSize(m_unitWidth, m_unitHeight), "WinInLastScreenWidth", &wallRect,
                                             &viewRect))
        return;
    setGeometry(viewRect);
    updateWinAttr();
}

bool UnitWindow::touchBegin(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (points.isEmpty())
        return false;
    event->accept();
    emit signalWindowSelect();
    raise();
    clearLastTwoPoints();
    const QPoint p = points.first().pos().toPoint();
    m_pressStartPoint = p;
    if (!m_clickTimer) {
        m_clickTimer = new QTimer(this);
        m_clickTimer->setSingleShot(true);
        connect(m_clickTimer, &QTimer::timeout, this, [this] {
            const int taps = m_nClickedTimes;
            m_nClickedTimes = 0;
            if (taps == 2)
                emit signalDoubleClicked();
        });
    }
    const int taps = m_nClickedTimes++;
    if (taps == 0)
        m_clickTimer->start(kTapMs);
    else if (taps == 1)
        m_clickTimer->start(kSecondTapMs);
    updateResizeRegion(p);
    m_pressFramePos = pos();
    m_pressGlobalPos = mapToParent(p);
    return true;
}

void UnitWindow::touchUpdate(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (points.size() == 1) {
        if (m_touchState == 2) {
            clearLastTwoPoints();
            return;
        }
        const QPoint p = points.first().pos().toPoint();
        if (m_touchState != 1 && m_touchState != 3
            && (p - m_pressStartPoint).manhattanLength() >= QApplication::startDragDistance())
            m_touchState = m_direction != 0 ? 3 : 1;
        if (m_touchState == 1) {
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
    if (m_clickTimer)
        m_clickTimer->stop();
    m_nClickedTimes = 0;
    const QPoint p1 = points.first().pos().toPoint();
    const QPoint p2 = points.last().pos().toPoint();
    if (m_hasLastTwoPoints) {
        m_touchState = 2;
        const int lastDx = std::abs(m_lastTwoPoints[0].x() - m_lastTwoPoints[1].x());
        const int lastDy = std::abs(m_lastTwoPoints[0].y() - m_lastTwoPoints[1].y());
        // Fingers on one line give no factor on that axis: the step is
        // skipped rather than divided by zero.
        if (lastDx != 0 && lastDy != 0)
            scaleWindow(float(std::abs(p1.x() - p2.x())) / float(lastDx),
                        float(std::abs(p1.y() - p2.y())) / float(lastDy));
    }
    m_lastTwoPoints[0] = p1;
    m_lastTwoPoints[1] = p2;
    m_hasLastTwoPoints = true;
}

void UnitWindow::touchEnd(QTouchEvent *event)
{
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    const QPoint end = points.isEmpty() ? m_pressGlobalPos : mapToParent(points.first().pos().toPoint());
    endGesture(end);
}

// --- layers ------------------------------------------------------------------

void UnitWindow::onRaiseAction()
{
    raise();
    emit signalLayerChange(true);
}

void UnitWindow::onLowerAction()
{
    lower();
    emit signalLayerChange(false);
}

void UnitWindow::onMenuAction(int index)
{
    switch (index) {
    case 0:
        emit signalClose();
        break;
    case 1:
        onRaiseAction();
        break;
    case 2:
        onLowerAction();
        break;
    case 3:
        QToolTip::showText(mapToGlobal(QPoint(5, kTitleHeight)), winAttr().trimmed(), this);
        break;
    default:
        break;
    }
}

void UnitWindow::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (m_bTouch)
        return;
    // Made on first use: most windows never show it.
    if (!m_menu) {
        m_menu = new WinRightBtnMenu(this);
        connect(m_menu, &WinRightBtnMenu::menuItemAction, this, &UnitWindow::onMenuAction);
    }
    m_menu->popup(event->globalPos());
}
