/*
 * Shows an encoder's picture and passes local mouse, wheel, touch and key events to the input
 * controller, which works on the sender held here. The sender gets its target, picture size,
 * offset and position mode from this widget. A source has to be set before the preview starts,
 * since the subscription is built from its fields. Later changes come in through signals: the
 * query reports a new picture size, and the control bar changes the mode, opens the offset editor
 * or asks to be hidden.
 */
#include "walleditor/kvmpreviewwidget.h"

#include <QCursor>
#include <QDebug>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cstring>

#include "app/utf8text.h"
#include "db/sourceextensiontable.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/kvmcontrolform.h"
#include "walleditor/kvminputcontroller.h"
#include "walleditor/kvmkeycode.h"
#include "walleditor/kvmoffsetopener.h"
#include "walleditor/kvmvideoinputquery.h"

namespace {
constexpr int kReleasedKeyCode = 255;

// Positions are in the widget's own coordinates, and the cast drops the fraction: 12.9 becomes 12.
QList<QPoint> touchPoints(const QTouchEvent *event)
{
    QList<QPoint> points;
    for (const QTouchEvent::TouchPoint &p : event->touchPoints())
        points << QPoint(int(p.pos().x()), int(p.pos().y()));
    return points;
}
} // namespace

// The controller is given the address of m_sender, which is declared before m_input and so is
// built first.
KvmPreviewWidget::KvmPreviewWidget(QWidget *parent)
    : QWidget(parent), m_video(new WinVideoWidget(this)), m_query(new KvmVideoInputQuery(this)),
      m_bar(new KvmControlForm(this)), m_input(new KvmInputController(&m_sender, this))
{
    m_video->resize(160, 90);
    m_video->setFrameSize(256, 144);
    // The picture must not take the input the encoder is to get.
    m_video->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bar->setObjectName(QStringLiteral("KvmControlForm"));
    m_bar->raise();
    m_cursorMover = [](const QPoint &p) { QCursor::setPos(p); };
    // The lambda looks up m_cursorMover at each call, so a mover set later also applies to the
    // sender.
    m_sender.setCursorMover([this](const QPoint &p) { m_cursorMover(p); });
    // Without tracking, Qt reports moves only while a button is held down.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    applyCursor();

    connect(m_query, &KvmVideoInputQuery::signalPictureSize, this, &KvmPreviewWidget::onPictureSize);
    connect(m_input, &KvmInputController::signalMoveToBar, this, &KvmPreviewWidget::onMoveToMenu);
    connect(m_bar, &KvmControlForm::signalHide, this, &KvmPreviewWidget::onHide);
    connect(m_bar, &KvmControlForm::signalSetPos, this, &KvmPreviewWidget::onSetPos);
    connect(m_bar, &KvmControlForm::signalKeyboard, this, &KvmPreviewWidget::onKeyBoard);
    connect(m_bar, &KvmControlForm::signalPosition, this, &KvmPreviewWidget::onPosition);
}

KvmPreviewWidget::~KvmPreviewWidget()
{
    stopPreview();
}

int KvmPreviewWidget::getKeyCode(const QKeyEvent &event)
{
    return kvmKeyCode(event);
}

int KvmPreviewWidget::getKeyCode(QKeyEvent *event)
{
    return event ? kvmKeyCode(*event) : 0;
}

void KvmPreviewWidget::setCursorMover(std::function<void(const QPoint &)> mover)
{
    m_cursorMover = std::move(mover);
}

// Loads everything the sender needs for a source, but does not touch the subscription. stopPreview
// unsubscribes with the source and stream stored at that moment, so neither should change while
// the picture is subscribed.
void KvmPreviewWidget::setSourceInfo(const SourceInfo &source)
{
    m_source = source;
    m_sender.setTarget(fieldText(m_source.ip));
    m_sender.setPictureSize(m_source.width, m_source.height);
    m_bar->setSourceName(fieldText(m_source.name));

    SQLiteDB::SourceExtensionInfo ext;
    std::memset(&ext, 0, sizeof ext);
    // A failed read may leave the record partly filled, so it is cleared again; the source then
    // gets offset 0, 0 and mode 0.
    if (SQLiteDB::SourceExtensionTable().getOne(m_source.id, &ext) != 0)
        std::memset(&ext, 0, sizeof ext);
    m_sender.setOffset(ext.rel_pos_x, ext.rel_pos_y);
    // Any stored mode other than 1 counts as 0.
    m_sender.setPositionMode(ext.rel_mode == 1 ? 1 : 0);
    m_bar->setPositionMode(m_sender.positionMode());
    applyCursor();

    m_query->query(fieldText(m_source.ip));
    m_sender.sendKey(kReleasedKeyCode, false);
    m_sender.sendRelative(0, 0, 0, 0);
}

void KvmPreviewWidget::startPreview()
{
    // Drops a running subscription first, so a second start does not leave two behind.
    stopPreview();
    VideoClientManager::getInstance()->subscribe(m_video, fieldText(m_source.ip), fieldText(m_source.id),
                                                 m_source.type, previewStreamUrl(m_source), m_stream, 0);
    m_subscribed = true;
    m_video->resetSignalState();
}

void KvmPreviewWidget::stopPreview()
{
    if (!m_subscribed)
        return;
    m_subscribed = false;
    VideoClientManager::getInstance()->unsubscribe(m_video, fieldText(m_source.ip), fieldText(m_source.id),
                                                   m_source.type, m_stream, 0);
}

void KvmPreviewWidget::applyCursor()
{
    // In mode 1 the local pointer is hidden over the preview; otherwise it is the plain arrow.
    setCursor(m_sender.positionMode() == 1 ? Qt::BlankCursor : Qt::ArrowCursor);
}

void KvmPreviewWidget::onPosition(int mode)
{
    const int stored = mode == 1 ? 1 : 0;
    SQLiteDB::SourceExtensionTable table;
    SQLiteDB::SourceExtensionInfo ext;
    std::memset(&ext, 0, sizeof ext);
    // The mode is kept only on an existing row: a source without one gets
    // it first, with no offsets.
    if (table.getOne(m_source.id, &ext) != 0) {
        std::memset(&ext, 0, sizeof ext);
        // This copies the full size of ext.id, so the source's id field must be at least that
        // long. The terminator then cuts an id that fills the field.
        std::memcpy(ext.id, m_source.id, sizeof ext.id);
        ext.id[sizeof ext.id - 1] = '\0';
        table.add(&ext);
    }
    table.updateSourceExtensionRelModeInfo(m_source.id, stored);
    m_sender.setPositionMode(stored);
    applyCursor();
}

void KvmPreviewWidget::onSetPos()
{
    qDebug() << "KvmPreviewWidget::onSetPos ";
    // The editor gets copies of the present offset, so the sender keeps its own unless the editor
    // reports acceptance.
    int x = m_sender.offset().x();
    int y = m_sender.offset().y();
    if (KvmOffsetOpener::open(fieldText(m_source.id), &x, &y))
        m_sender.setOffset(x, y);
}

void KvmPreviewWidget::onHide()
{
    qDebug() << "KvmPreviewWidget::onHide ";
    emit signalHide();
}

void KvmPreviewWidget::onKeyBoard(int state)
{
    m_keyboard = state;
}

void KvmPreviewWidget::onMoveToMenu()
{
    // With the widget's corner at 100, 50 on the screen and the bar at 400, 0 inside it, the
    // pointer goes to 530, 70.
    m_cursorMover(mapToGlobal(m_bar->pos()) + QPoint(30, 20));
}

void KvmPreviewWidget::onReturnData(const QString &ip, const QByteArray &ba)
{
    // The query still applies its own sender check, so data from another address has no effect.
    m_query->slotReturnData(ip, ba);
}

void KvmPreviewWidget::onPictureSize(int width, int height)
{
    // The new size is in place before the pointer is homed, which happens only in mode 1.
    m_sender.setPictureSize(width, height);
    if (m_sender.positionMode() == 1)
        m_sender.homePointer();
}

void KvmPreviewWidget::fillImage(const QString &host, const QImage &image)
{
    Q_UNUSED(host)
    Q_UNUSED(image)
}

// Touch events are offered to touchEvent first; whatever it does not consume goes on to QWidget.
bool KvmPreviewWidget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        if (touchEvent(static_cast<QTouchEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool KvmPreviewWidget::touchEvent(QTouchEvent *event)
{
    const QList<QPoint> points = touchPoints(event);
    // The controller gets the current size before the points, as they are positions within that
    // size.
    m_input->setViewSize(size());
    switch (event->type()) {
    case QEvent::TouchBegin: {
        // The bar's geometry and the touch points share this widget's coordinates. The comparisons
        // leave out the border: a bar at 100, 0 of 200 by 40 takes x from 101 to 298 and y from 1
        // to 38. The first point decides for the whole touch.
        const QRect bar = m_bar->geometry();
        m_touchOnBar = !points.isEmpty() && points.first().x() > bar.left() && points.first().x() < bar.right()
                       && points.first().y() > bar.top() && points.first().y() < bar.bottom();
        if (m_touchOnBar) {
            // Left to the bar, whose buttons get it as clicks. Not marked as
            // active: the rest of this touch goes to the bar, so no end
            // would clear the mark and the mouse would stay ignored.
            return false;
        }
        m_input->touchBegin(points);
        // Qt sends the updates and the end of a touch only to a widget that accepted its
        // beginning.
        event->accept();
        return true;
    }
    case QEvent::TouchUpdate:
        if (!m_touchOnBar)
            m_input->touchUpdate(points);
        return false;
    case QEvent::TouchEnd:
        // The mark lasts until the touch ends, so a finger sliding off the bar does not start
        // steering the remote pointer.
        if (m_touchOnBar)
            m_touchOnBar = false;
        else
            m_input->touchEnd(points);
        return false;
    default:
        return false;
    }
}

void KvmPreviewWidget::mousePressEvent(QMouseEvent *event)
{
    // Qt can make mouse events out of touches; ignoring the mouse during an active touch keeps one
    // gesture from being replayed twice.
    if (m_input->touchActive())
        return;
    m_input->setViewSize(size());
    m_input->mousePress(event->button(), event->pos());
}

void KvmPreviewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_input->touchActive())
        return;
    m_input->setViewSize(size());
    m_input->mouseRelease(event->button(), event->pos());
}

void KvmPreviewWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_input->touchActive())
        return;
    m_input->setViewSize(size());
    m_input->mouseMove(event->pos());
}

void KvmPreviewWidget::wheelEvent(QWheelEvent *event)
{
    // Only vertical turning is passed on, in Qt's eighths of a degree, so a common wheel notch
    // gives 120 or -120.
    m_input->wheel(event->angleDelta().y());
    event->accept();
}

void KvmPreviewWidget::keyPressEvent(QKeyEvent *event)
{
    // Control pressed with no other modifier held. Whether the event counts
    // Control itself among its modifiers differs between platforms (and
    // QKeyEvent flips it for the Control key), so only the others count.
    const bool controlAlone = event->key() == Qt::Key_Control
                              && (event->modifiers() & ~Qt::ControlModifier) == Qt::NoModifier;
    // Keys without a code arrive at the controller as 0, and auto-repeated presses are passed on
    // like first ones.
    m_input->keyPress(getKeyCode(*event), controlAlone);
}

void KvmPreviewWidget::keyReleaseEvent(QKeyEvent *event)
{
    m_input->keyRelease(getKeyCode(*event));
}

void KvmPreviewWidget::inputMethodEvent(QInputMethodEvent *event)
{
    qDebug() << " KvmPreviewWidget::inputMethodEvent" << event->commitString();
    QWidget::inputMethodEvent(event);
}

void KvmPreviewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_video->resize(size());
    // Centres the bar at the top edge: a 200 wide bar in an 800 wide widget lands at x = 300.
    m_bar->move((width() - m_bar->width()) / 2, 0);
}
