#pragma once

#include <vector>

#include <QFrame>
#include <QRect>
#include <QString>

#include "db/sourceinfo.h"

class QTimer;
class QTouchEvent;
class WinRightBtnMenu;
class WinVideoWidget;

// One window on a wall canvas: a frame child of the canvas with a title bar
// (window id, "-", source name, the audio mark) above the live preview of its
// source, and a selection frame around both. The canvas places, sizes and
// destroys it and does all device work; the window reports gestures by its
// signals. It paints its bar and frame itself and makes its one child, the
// video widget, when a preview first plays: hundreds of windows on a wall
// cost little more than bare frames.
//
// The operator moves it by dragging (it stays on the wall unless dragged
// more than a third of its size off it, then it asks to be closed), resizes
// it by eight handles along its edges (fitted to the wall's screens), scales
// it with two fingers, and raises or lowers it from its context menu.
class UnitWindow : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 30;
    static constexpr int kFrameWidth = 2;
    // A wall source shows no preview (the wall shows itself).
    static constexpr int kWallSourceType = 91;
    // An encoder's preview is its stream 2; every other source's stream 1.
    static constexpr int kEncoderSourceType = 1;
    static constexpr int kDelayedShowMs = 1000;
    // A second tap within kTapMs makes a double tap, told kSecondTapMs later.
    static constexpr int kTapMs = 220;
    static constexpr int kSecondTapMs = 10;
    static constexpr int kMinResize = 16;

    UnitWindow(int winId, const QString &title, QWidget *parent);
    ~UnitWindow() override;

    // The wall the window lies on, for its own canvas-to-wall conversions
    // while it is dragged or resized.
    void setWallValues(int rows, int cols, int unitWidth, int unitHeight, int wallWidth, int wallHeight);

    // A raw picture straight to the video widget (a drag from a live preview).
    void fillStream(const char *data, int length);
    void setAudioStatus(bool on);
    // Nothing when the state does not change; raise first when asked.
    void setSelected(bool selected, bool raise);
    // The window's source: its name, device id, address and attribute text;
    // the preview hidden for a wall source, otherwise shown (after
    // kDelayedShowMs with `delayed` set). The title stays.
    void setSourceInfo(SourceInfo source, int delayed);
    // As setSourceInfo, and when the source id changes the title names the
    // new source; the same source only updates the record.
    void updateSourceTitle(SourceInfo source);
    // What the preview plays (for a polling source the sub source on now):
    // its stream is subscribed while the preview is enabled.
    void startPreview(SourceInfo play);
    // startPreview for a window that already plays: the subscription moves
    // only when the source id changes (then the device id and IP follow the
    // new source); the same id only updates the record.
    void updatePreviewStream(SourceInfo play);
    // Nothing when unchanged; shows or hides the video widget.
    void setPreviewEnabled(bool on);
    // The information text (window id, source id, source IP, wall rectangle)
    // is to be rewritten from the members; it is built when next read.
    void updateWinAttr();

    // The handle width for the current input (finger or pointer).
    void updateHandleWidth();
    int handleWidth() const { return m_handleWidth; }
    int resizeDirection() const { return m_direction; }

    QString title() const { return m_title; }
    QString winAttr() const;
    bool audioStatus() const { return m_audioOn; }
    WinVideoWidget *videoWidget() const { return m_videoWidget; }
    // The stream the preview is subscribed to ("" when none).
    QString previewKey() const { return m_previewKey; }

    int m_winId;
    // The window's source; its stream flag says which stream the window plays.
    SourceInfo m_sourceInfo{};
    // The sub sources of a polling source (empty for other sources).
    std::vector<SourceInfo> m_subSourceList;
    // What the preview plays.
    SourceInfo m_previewSource{};
    QRect m_wallRect;
    QRect m_canvasRect;
    int m_zoomState = 0;
    // While zoomed: the wall rectangle the window had before its last
    // double-click. Kept by the canvas apart from m_canvasRect, which a
    // canvas resize or a scene call overwrites.
    QRect m_zoomReturnRect;
    bool m_selected = false;
    bool m_previewEnabled = true;
    WinVideoWidget *m_videoWidget = nullptr;
    // Whether the window, and its video widget, show on the wall (the
    // canvas reads and sets them).
    bool m_onWall = false;
    bool m_videoOnWall = false;

signals:
    // 0 after the operator moved it, 1 after a resize.
    void windowRectChange(int kind);
    void signalDoubleClicked();
    void signalClose();
    void signalWindowSelect();
    void signalAudioClicked(bool on);
    void signalLayerChange(bool raise);
    void signalSwitchSource(QString srcName);

public slots:
    void onRaiseAction();
    void onLowerAction();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onMenuAction(int index);
    void updateResizeRegion(const QPoint &p);
    void resizeWindow(const QPoint &p);
    // The end of a move at `p` (in the coordinates the press was recorded
    // in): false when the window was dragged off the wall.
    bool moveWindow(const QPoint &p);
    // The report at the end of a gesture that changed the geometry.
    void endGesture(const QPoint &movePos);
    bool touchBegin(QTouchEvent *event);
    void touchUpdate(QTouchEvent *event);
    void touchEnd(QTouchEvent *event);
    void scaleWindow(float sx, float sy);
    void clearLastTwoPoints() { m_hasLastTwoPoints = false; }
    void storeSource(const SourceInfo &source);
    void showPreviewFor(const SourceInfo &source, bool delayed);
    WinVideoWidget *ensureVideoWidget();
    void subscribePreview();
    void unsubscribePreview();
    void placeVideoWidget();

    QString m_srcName;
    QString m_srcIp;
    int m_srcDevId = 0;
    mutable QString m_winAttr;
    mutable bool m_winAttrStale = true;
    QString m_title;
    bool m_audioOn = false;
    int m_playStream = 1;
    QString m_previewKey;
    // Bumped by every preview show or hide, so a delayed show that a later
    // change overtook does nothing.
    quint64 m_showSerial = 0;

    int m_wallRows = 0;
    int m_wallCols = 0;
    int m_unitWidth = 0;
    int m_unitHeight = 0;
    int m_wallWidth = 0;
    int m_wallHeight = 0;

    int m_handleWidth = 10;
    // 1 top, 2 bottom, 4 left, 8 right; corners combine two.
    int m_direction = 0;
    int m_minWidth = kMinResize;
    int m_minHeight = kMinResize;
    bool m_bPressed = false;
    bool m_bGeometryChanged = false;
    bool m_bTouch = false;
    // 0 idle, 1 moving, 2 two-finger scaling, 3 resizing.
    int m_touchState = 0;
    QPoint m_toParentPos;
    QPoint m_pressGlobalPos;
    QPoint m_pressFramePos;
    QPoint m_pressStartPoint;
    QPoint m_lastTwoPoints[2];
    bool m_hasLastTwoPoints = false;
    int m_nClickedTimes = 0;
    QTimer *m_clickTimer = nullptr;
    WinRightBtnMenu *m_menu = nullptr;
};
