/*
 * Translates mouse, touch and key events into calls on the sender, which builds and sends the
 * packets. Pointer events are first mapped from view pixels to picture pixels, and one that cannot
 * be mapped sends nothing. The button flags and the last mapped position are shared by mouse,
 * wheel and touch, so each path continues from where the previous one left them. Three single-shot
 * timers tell taps, long presses and double Control presses apart, which makes the gesture code
 * depend on the event loop running.
 */
#include "walleditor/kvminputcontroller.h"

#include "walleditor/kvminputpacket.h"
#include "walleditor/kvminputsender.h"

KvmInputController::KvmInputController(KvmInputSender *sender, QObject *parent) : QObject(parent), m_sender(sender)
{
    for (QTimer *t : {&m_tapTimer, &m_rightTimer, &m_keyTimer})
        t->setSingleShot(true);
    connect(&m_tapTimer, &QTimer::timeout, this, &KvmInputController::onTimerOut);
    connect(&m_rightTimer, &QTimer::timeout, this, &KvmInputController::onRightTimerOut);
    connect(&m_keyTimer, &QTimer::timeout, this, &KvmInputController::onKeyPressTimerout);
}

KvmInputController::~KvmInputController() = default;

int KvmInputController::buttons() const
{
    // The flags combine as bits: left and right held together give 1 | 2 = 3.
    return (m_left ? KvmMsg::kButtonLeft : 0) | (m_right ? KvmMsg::kButtonRight : 0)
           | (m_middle ? KvmMsg::kButtonMiddle : 0);
}

bool KvmInputController::map(const QPoint &viewPos, QPoint *mapped) const
{
    return m_sender->mapToPicture(viewPos, m_viewSize, mapped);
}

void KvmInputController::send(const QPoint &picturePos, int buttons, int wheel)
{
    m_sender->sendPointer(picturePos, buttons, wheel);
}

void KvmInputController::setButton(Qt::MouseButton button, bool down)
{
    switch (button) {
    case Qt::LeftButton: m_left = down; break;
    case Qt::RightButton: m_right = down; break;
    case Qt::MiddleButton: m_middle = down; break;
    default: break;
    }
}

void KvmInputController::mousePress(Qt::MouseButton button, const QPoint &viewPos)
{
    // The flag changes before the move is sent, so that packet already carries the new button
    // state. If the position cannot be mapped, the flag still stays changed and shows in the next
    // packet.
    setButton(button, true);
    mouseMove(viewPos);
}

void KvmInputController::mouseRelease(Qt::MouseButton button, const QPoint &viewPos)
{
    setButton(button, false);
    mouseMove(viewPos);
}

void KvmInputController::mouseMove(const QPoint &viewPos)
{
    QPoint mapped;
    if (!map(viewPos, &mapped))
        return;
    m_lastMapped = mapped;
    send(mapped, buttons());
}

void KvmInputController::wheel(int delta)
{
    // The mask keeps a negative delta as a signed byte: -120 becomes 136 (0x88).
    send(m_lastMapped, buttons(), delta & 0xFF);
}

void KvmInputController::touchBegin(const QList<QPoint> &points)
{
    // Set even for an empty list, so the touch counts as active before any point is looked at.
    m_touchActive = true;
    if (points.isEmpty())
        return;
    if (points.size() == 1)
        singleFingerBegin(points.first());
    else
        twoFingerBegin(points);
}

void KvmInputController::singleFingerBegin(const QPoint &point)
{
    QPoint mapped;
    if (!map(point, &mapped))
        return;
    m_left = true;
    m_middle = m_right = false;
    m_lastMapped = mapped;
    // Counts touches within the tap window. The first presses at once and starts both timers; the
    // second sends nothing here but shortens the tap timer to 10 ms, and onTimerOut() then presses
    // at m_tapPos. onTimerOut() also sets the count back to 0.
    ++m_tapCount;
    if (m_tapCount == 1) {
        m_tapPos = mapped;
        m_tapTimer.start(kTapMs);
        m_rightTimer.start(kLongPressMs);
        send(mapped, KvmMsg::kButtonLeft);
    } else if (m_tapCount == 2) {
        // The second click goes where the first did, a moment later.
        m_tapTimer.start(kSecondTapMs);
        m_rightTimer.stop();
    } else {
        m_rightTimer.stop();
        send(mapped, KvmMsg::kButtonLeft);
    }
}

void KvmInputController::twoFingerBegin(const QList<QPoint> &points)
{
    // Two fingers are never a tap or a long press, so both timers stop before the mapping is even
    // tried. The positions saved below are the base for the first scroll step in touchUpdate().
    m_tapTimer.stop();
    m_rightTimer.stop();
    m_tapCount = 0;
    QPoint first, last;
    if (!map(points.first(), &first) || !map(points.last(), &last))
        return;
    m_lastMapped = first;
    m_tapPos = first;
    m_secondLast = last;
    send(first, 0);
}

void KvmInputController::touchUpdate(const QList<QPoint> &points)
{
    if (points.isEmpty())
        return;
    if (points.size() == 1) {
        QPoint mapped;
        if (!map(points.first(), &mapped))
            return;
        m_lastMapped = mapped;
        // Squared distance avoids a root. A straight move of 20 pixels gives 400 and cancels the
        // long press; 14 by 14 gives 392 and does not.
        const QPoint d = mapped - m_tapPos;
        if (d.x() * d.x() + d.y() * d.y() > kLongPressSlack)
            m_rightTimer.stop();
        send(mapped, buttons());
        return;
    }
    m_tapTimer.stop();
    m_tapCount = 0;
    QPoint first, last;
    if (!map(points.first(), &first) || !map(points.last(), &last))
        return;
    // Scrolling needs both fingers to move the same way vertically, so a pinch sends nothing.
    // Steps of 6 and 4 give a wheel value of 5; -6 and -4 give -5, sent as 251. The saved
    // positions advance either way, so each update measures only its own step.
    const int dy1 = first.y() - m_lastMapped.y();
    const int dy2 = last.y() - m_secondLast.y();
    m_lastMapped = first;
    m_secondLast = last;
    if ((dy1 > 0 && dy2 > 0) || (dy1 < 0 && dy2 < 0))
        send(first, 0, ((dy1 + dy2) / 2) & 0xFF);
}

void KvmInputController::touchEnd(const QList<QPoint> &points)
{
    m_touchActive = false;
    // The tap timer is left running on purpose, because the second tap of a pair can only begin
    // after this release.
    m_rightTimer.stop();
    m_left = m_middle = m_right = false;
    if (points.isEmpty())
        return;
    QPoint mapped;
    if (!map(points.first(), &mapped))
        return;
    m_lastMapped = mapped;
    send(mapped, 0);
}

void KvmInputController::onTimerOut()
{
    // Serves both uses of the tap timer: with a count of 1 the 220 ms window has simply passed,
    // with 2 the delayed second press is due.
    if (m_tapCount == 2) {
        m_left = true;
        m_middle = m_right = false;
        send(m_tapPos, KvmMsg::kButtonLeft);
    }
    m_tapCount = 0;
}

void KvmInputController::onRightTimerOut()
{
    // touchEnd() clears m_left, so a finger already lifted makes no right click. The two packets
    // are a press and a release at the same spot.
    if (!m_left)
        return;
    send(m_lastMapped, KvmMsg::kButtonRight);
    send(m_lastMapped, 0);
}

void KvmInputController::keyPress(int code, bool controlAlone)
{
    if (controlAlone) {
        // The second press clears the flag and stops the timer, so a third press starts a new pair
        // rather than emitting again.
        if (m_controlOnce) {
            m_keyTimer.stop();
            m_controlOnce = false;
            emit signalMoveToBar();
        } else {
            m_controlOnce = true;
            m_keyTimer.start(kDoubleControlMs);
        }
    }
    m_sender->sendKey(code, true);
}

void KvmInputController::keyRelease(int code)
{
    m_sender->sendKey(code, false);
}

void KvmInputController::onKeyPressTimerout()
{
    m_controlOnce = false;
}
