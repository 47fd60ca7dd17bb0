#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

class KvmInputSender;

// What the KVM view makes of the operator's mouse, wheel, touch and keys,
// free of widgets: positions come in view pixels and leave as the input
// packets of the sender (absolute or relative, as its mode says).
//
// Touch: a tap presses the left button at touch begin and releases it at the
// end; a second tap within 220 ms presses again at the first tap's place, so
// both clicks of a double click land on one spot; a finger held still for
// 800 ms is a right click; two fingers moving the same way scroll.
// Keys: two presses of Control alone within 300 ms ask for the pointer to go
// onto the control bar (signalMoveToBar); every key is still sent.
class KvmInputController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTapMs = 220;
    static constexpr int kSecondTapMs = 10;
    static constexpr int kLongPressMs = 800;
    static constexpr int kDoubleControlMs = 300;
    // A finger that moved this far (squared, picture pixels) is no long press.
    static constexpr int kLongPressSlack = 399;

    // The sender is not owned and must outlive the controller.
    explicit KvmInputController(KvmInputSender *sender, QObject *parent = nullptr);
    ~KvmInputController() override;

    void setViewSize(const QSize &size) { m_viewSize = size; }
    QSize viewSize() const { return m_viewSize; }

    // Left, right and middle; other buttons change nothing but still send.
    void mousePress(Qt::MouseButton button, const QPoint &viewPos);
    void mouseRelease(Qt::MouseButton button, const QPoint &viewPos);
    void mouseMove(const QPoint &viewPos);
    // At the last mapped position, the delta's low 8 bits.
    void wheel(int delta);

    // Touch points in view pixels, first point first. Mouse events are
    // ignored by the view while a touch is active.
    void touchBegin(const QList<QPoint> &points);
    void touchUpdate(const QList<QPoint> &points);
    void touchEnd(const QList<QPoint> &points);
    bool touchActive() const { return m_touchActive; }
    // Touches that begin on the bar are the bar's: only the activity counts.
    void setTouchActive(bool active) { m_touchActive = active; }
    int tapCount() const { return m_tapCount; }

    // code: the key's input code; controlAlone: the key is Control and the
    // modifiers are exactly Control.
    void keyPress(int code, bool controlAlone);
    void keyRelease(int code);

    int buttons() const;

signals:
    void signalMoveToBar();

public slots:
    void onTimerOut();
    void onRightTimerOut();
    void onKeyPressTimerout();

private:
    bool map(const QPoint &viewPos, QPoint *mapped) const;
    void setButton(Qt::MouseButton button, bool down);
    void send(const QPoint &picturePos, int buttons, int wheel = 0);
    void singleFingerBegin(const QPoint &point);
    void twoFingerBegin(const QList<QPoint> &points);

    KvmInputSender *m_sender;
    QSize m_viewSize;
    bool m_left = false;
    bool m_middle = false;
    bool m_right = false;
    QPoint m_lastMapped;
    QPoint m_tapPos;
    QPoint m_secondLast;
    bool m_touchActive = false;
    int m_tapCount = 0;
    bool m_controlOnce = false;
    QTimer m_tapTimer;
    QTimer m_rightTimer;
    QTimer m_keyTimer;
};
