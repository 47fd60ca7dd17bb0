#pragma once

#include <memory>

#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include "db/sourceinfo.h"

class QHBoxLayout;
class QLabel;
class QPainter;
class QPushButton;
class QTimer;
class QTouchEvent;
class VideoClientManager;
class WinRightBtnMenu;
class WinVideoWidget;

// What a window on a wall view (a matrix output's cell or a splicing-wall
// canvas) is, whichever view holds it: a frame child of the view showing
// the live preview of its source under a 30-pixel title bar (window id and
// source name, buttons for on-screen text, audio and close), an optional
// attribute overlay and a selection frame. It turns the operator's mouse,
// touch and drop gestures into signals the view acts on, and while the view
// is in open-window KVM mode forwards pointer, wheel and keys of an
// encoder's window to that encoder (UDP 6001). The view places, sizes,
// selects and destroys its windows and does all device work.
//
// The view tells its KVM mode through the int property kKvmModeProperty
// (nonzero: on), read afresh at every input event; a parent without it is
// not in KVM mode. How a moved window ends, and the touch gestures of normal
// mode, are the subclass's.
//
// A view of hundreds of windows makes them with ChildWidgets::OnDemand: the
// window then paints its title bar itself until the bar's widgets are first
// needed (the pointer entering, a press, a touch, the context menu), and
// makes its video widget, overlays and timers only when they are first
// used; the accessors of those children give null until then. Until its
// bar is made such a window takes no drops: its view takes them for it.
class UnitWindowBase : public QFrame
{
    Q_OBJECT
public:
    static constexpr const char *kKvmModeProperty = "openWindowKvmMode";
    static constexpr int kTitleHeight = 30;
    static constexpr int kButtonSide = 20;
    // A wall shown as a source previews nothing (the wall shows itself).
    static constexpr int kWallSourceType = 91;
    // An encoder: previewed from its stream 2 and the only source KVM drives.
    static constexpr int kEncoderSourceType = 1;
    static constexpr int kDelayedShowMs = 1000;
    // A second tap within kTapMs makes a double tap, told kSecondTapMs later
    // unless a third tap follows.
    static constexpr int kTapMs = 220;
    static constexpr int kSecondTapMs = 10;
    static constexpr int kPreviewWidth = 256;
    static constexpr int kPreviewHeight = 144;
    // The four coordinates of the last pinch step when none was seen.
    static constexpr int kNoPoint = 2147483647;

    enum class ChildWidgets { Eager, OnDemand };

    ~UnitWindowBase() override;

    // Makes the title bar's widgets now (with ChildWidgets::OnDemand they
    // are otherwise made when first needed).
    void ensureTitleBar();
    bool titleBarBuilt() const { return m_titleWidget != nullptr; }

    // The window's source: device id, IP and name, the attribute text; the
    // preview hidden for a wall source, otherwise shown (kDelayedShowMs
    // later with delayShow). The title stays.
    void setSourceInfo(const SourceInfo &info, bool delayShow);
    // Another source (by id) also renames the title and shows or hides the
    // preview; the same source only updates the record.
    void changeSourceInfo(const SourceInfo &info);
    // Subscribes the preview to the source's sub stream (stream 2 of an
    // encoder, 1 of anything else) while previews are on.
    void setPlaySource(const SourceInfo &info);
    // Moves the subscription when the source (by id) changes.
    void changePlaySource(const SourceInfo &info);
    void setSubSourceList(const QList<SourceInfo> &list) { m_subSources = list; }
    // On shows the audio button, off hides it.
    void setAudioStatus(bool on);
    // The attribute text is to be rebuilt from the members: at once while
    // its overlay exists, otherwise when it is next read or shown.
    void updateWinAttr();
    // One raw I420 picture of kPreviewWidth x kPreviewHeight straight to the
    // preview (a drag from a live preview).
    void fillStream(const char *data, int len);

    // The view is in open-window KVM mode.
    bool isKvmMode() const;
    // An encoder source with a picture size, in a window with a size.
    bool isKvmCapable() const;
    // A window position in the source's picture (clamped to it); only for a
    // KVM-capable window.
    QPoint mapToSource(const QPoint &windowPos) const;

    QString attrText();
    QString titleText() const;
    bool audioOn() const { return m_bAudioOn; }
    bool attrShown() const { return m_bAttrShow; }
    int playStream() const { return m_playStream; }
    const SourceInfo &sourceInfo() const { return m_srcInfo; }
    const SourceInfo &playSourceInfo() const { return m_playSrcInfo; }
    const QList<SourceInfo> &subSources() const { return m_subSources; }

    WinVideoWidget *videoWidget() const { return m_videoWidget; }
    QWidget *titleWidget() const { return m_titleWidget; }
    QLabel *titleLabel() const;
    QLabel *outputLabel() const;
    QPushButton *fontButton() const;
    QPushButton *audioButton() const;
    QPushButton *closeButton() const;
    QLabel *attrLabel() const;
    QLabel *selectLabel() const { return m_selectLabel; }
    QLabel *noSignalLabel() const;
    QTimer *tapTimer() const;
    QTimer *kvmTapTimer() const;
    QTimer *offlineTimer() const;
    WinRightBtnMenu *menu() const;

    // Set by the view.
    QWidget *m_parent;
    // The window shows a live preview; the view clears it (and hides the
    // video widget) right after construction when previews are off.
    bool m_bPreview = true;
    // The last accepted geometry in the view's pixels.
    QRect m_rect;
    // The same window in the wall's (output's) own pixels.
    QRect m_virRect;
    // One screen, and the whole wall, in the wall's own pixels.
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_virWidth = 0;
    int m_virHeight = 0;
    int m_winId;

signals:
    void signalAudioClicked(bool on);
    void signalClose();
    void signalDoubleClicked();
    void signalWindowSelect();
    void signalLayerChange(bool raise);
    void signalSwitchSource(QString srcName);
    void signalMenuShow(int x, int y, bool isShow);

public slots:
    void onWinAttrShow();
    void showNoSignal(bool show);

protected slots:
    void onEncoderFontSet();
    void onAudioBtnClicked();
    void onLowerAction();
    void onRaiseAction();
    void fillImage(const QString &host, const QImage &image);
    void onTimerOut();
    void onTimer1Out();
    void onKvmTimerOut();
    void onMenuActionClicked(int indexItem);

protected:
    // withOutputLabel: the title bar also names the output (outputName).
    UnitWindowBase(int winId, const QString &srcName, QWidget *parent, bool withOutputLabel,
                   const QString &outputName, ChildWidgets children = ChildWidgets::Eager);

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    // Normal mode (no KVM, no touch in progress).
    virtual void normalMousePress(QMouseEvent *event);
    virtual void normalMouseMove(QMouseEvent *event) = 0;
    virtual void normalMouseRelease(QMouseEvent *event) = 0;
    virtual bool processNormalTouchBegin(QTouchEvent *event) = 0;
    virtual void processNormalTouchUpdate(QTouchEvent *event) = 0;
    virtual void processNormalTouchEnd(QTouchEvent *event) = 0;
    // After a raise or lower by the menu or its slots.
    virtual void afterLayerChange(bool raise);
    // The label of the snapped remainder in the pinch log.
    virtual const char *scaleLogLabel() const = 0;

    bool processTouchBegin(QTouchEvent *event);
    void processTouchUpdate(QTouchEvent *event);
    void processTouchEnd(QTouchEvent *event);
    void processKvmTouchBegin(const QPoint &point);
    // One tap of a touch begin in normal mode: starts, shortens or leaves
    // the tap timer.
    void countTap();
    // A pinch step of two touch points; a first step only records them.
    void processTwoPointUpdate(QTouchEvent *event);
    void scaleWindow(float sx, float sy);
    void clearLastTwoPoints();
    bool hasLastTwoPoints() const;

    int kvmButtons() const;
    void sendKvmMouse(const QPoint &sourcePos, int buttons, int wheel);
    void sendKvmKey(int code, bool pressed);
    void placeChildren();
    WinVideoWidget *ensureVideoWidget();
    QLabel *ensureAttrLabel();
    QLabel *ensureSelectLabel();
    QLabel *ensureNoSignalLabel();
    QTimer *ensureClickTimer();
    QTimer *ensureKvmTimer();
    QTimer *ensureOfflineTimer();
    // Shows or hides the preview (remembered while there is no video widget).
    void setVideoShown(bool shown);
    bool videoShown() const { return m_videoShown; }
    void setSelectionShown(bool shown);
    void setTitleText(const QString &text);
    // The title bar as the widgets would show it, for a window without them.
    void paintTitleBar(QPainter &painter);
    void storeSource(const SourceInfo &info);
    void showPreviewFor(const SourceInfo &info, bool delayed);
    void subscribePreview();
    void unsubscribePreview();

    QPoint m_toParentPos;
    QPoint m_pressFramePos;
    QPoint m_pressGlobalPos;
    QPoint m_pressStartPoint;
    QString m_srcName;
    QString m_outputName;
    QString m_srcIp;
    SourceInfo m_srcInfo{};
    SourceInfo m_playSrcInfo{};
    QList<SourceInfo> m_subSources;
    VideoClientManager *m_videoManager;
    WinVideoWidget *m_videoWidget = nullptr;
    QWidget *m_titleWidget = nullptr;
    QLabel *m_selectLabel = nullptr;
    // Bumped by every show or hide of the preview, so a delayed show that a
    // later change overtook does nothing.
    quint64 m_showSerial = 0;
    int m_srcDevId = 0;
    int m_playStream = 1;
    int m_nClickedTimes = 0;
    // 0 idle, 1 moving, 2 two-finger gesture, 3 resizing.
    int m_touchState = 0;
    bool m_bAttrShow = false;
    bool m_bPressed = false;
    bool m_bAudioOn = false;
    bool m_bGeometryChanged = false;
    bool m_bTouch = false;
    bool m_bSelected = false;
    bool m_subscribed = false;

private:
    // What a window needs only once it is used, which most of the hundreds
    // on a canvas never are: the title bar's widgets, the overlays, timers
    // and menu made on demand, the attribute text, the encoder's buttons
    // held in KVM mode and the last pinch step. Made on first use.
    struct Extra;
    Extra &extra();
    // Children made after others go back to the order the eager window
    // makes them in: the video at the bottom, the overlays above the bar.
    void restackChildren();
    void connectVideoManager();
    void buildWinAttr();

    std::unique_ptr<Extra> m_extra;
    QString m_titleText;
    ChildWidgets m_children;
    bool m_withOutputLabel;
    bool m_attrStale = true;
    bool m_videoShown = true;
    bool m_noSignalShown = false;
    bool m_videoManagerConnected = false;
};
