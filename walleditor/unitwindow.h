#pragma once

#include <vector>

#include <QRect>
#include <QString>

#include "db/sourceinfo.h"
#include "walleditor/unitwindowbase.h"

class QTouchEvent;

// One window on a splicing-wall canvas: the shared window of a wall view
// (title bar with its font, audio and close buttons, attribute overlay, KVM
// forwarding to an encoder while the canvas is in open-window KVM mode,
// source drops), without the output's name. The canvas places, sizes and
// destroys it and does all device work; the window reports gestures by its
// signals. A canvas holds hundreds of them, so the window makes its child
// widgets only when they are first needed and paints its title bar itself
// until then.
//
// The operator moves it by dragging (it stays on the wall unless dragged
// more than a third of its size off it, then it asks to be closed), resizes
// it by eight handles along its edges (fitted to the wall's screens), scales
// it with two fingers, and raises or lowers it from its context menu.
class UnitWindow : public UnitWindowBase
{
    Q_OBJECT
public:
    static constexpr int kMinResize = 16;

    UnitWindow(int winId, const QString &title, QWidget *parent);
    ~UnitWindow() override;

    // The wall the window lies on, for its own canvas-to-wall conversions
    // while it is dragged or resized.
    void setWallValues(int rows, int cols, int unitWidth, int unitHeight, int wallWidth, int wallHeight);

    // A raw picture straight to the video widget (a drag from a live
    // preview); nothing while previews are off.
    void fillStream(const char *data, int length);
    // Nothing when the state does not change; raise first when asked.
    void setSelected(bool selected, bool raise);
    // The window's source: its name, device id, address and attribute text;
    // the preview hidden for a wall source, otherwise shown (after
    // kDelayedShowMs with `delayed` set). The title stays.
    void setSourceInfo(const SourceInfo &source, int delayed);
    // As setSourceInfo, and when the source id changes the title names the
    // new source; the same source only updates the record.
    void updateSourceTitle(const SourceInfo &source);
    // What the preview plays (for a polling source the sub source on now):
    // its stream is subscribed while the preview is enabled.
    void startPreview(const SourceInfo &play);
    // startPreview for a window that already plays: the subscription moves
    // only when the source id changes (then the device id and IP follow the
    // new source); the same id only updates the record.
    void updatePreviewStream(const SourceInfo &play);
    // Nothing when unchanged; shows or hides the video widget.
    void setPreviewEnabled(bool on);

    // The handle width for the current input (finger or pointer).
    void updateHandleWidth();
    int handleWidth() const { return m_handleWidth; }
    int resizeDirection() const { return m_direction; }

    QString title() const { return titleText(); }
    QString winAttr() { return attrText(); }
    bool audioStatus() const { return audioOn(); }
    // The stream the preview is subscribed to ("" when none).
    QString previewKey() const;

    // The canvas's names for the shared window's state.
    SourceInfo &m_sourceInfo;
    SourceInfo &m_previewSource;
    // The window on the wall, in wall pixels, and on the canvas.
    QRect &m_wallRect;
    QRect &m_canvasRect;
    bool &m_selected;
    bool &m_previewEnabled;
    // The sub sources of a polling source (empty for other sources).
    std::vector<SourceInfo> m_subSourceList;
    int m_zoomState = 0;
    // While zoomed: the wall rectangle the window had before its last
    // double-click. Kept by the canvas apart from m_canvasRect, which a
    // canvas resize or a scene call overwrites.
    QRect m_zoomReturnRect;
    // Whether the window, and its video widget, show on the wall (the
    // canvas reads and sets them).
    bool m_onWall = false;
    bool m_videoOnWall = false;

signals:
    // 0 after the operator moved it, 1 after a resize.
    void windowRectChange(int kind);

public slots:
    void onRaiseAction();
    void onLowerAction();

protected:
    bool event(QEvent *event) override;
    void normalMousePress(QMouseEvent *event) override;
    void normalMouseMove(QMouseEvent *event) override;
    void normalMouseRelease(QMouseEvent *event) override;
    bool processNormalTouchBegin(QTouchEvent *event) override;
    void processNormalTouchUpdate(QTouchEvent *event) override;
    void processNormalTouchEnd(QTouchEvent *event) override;
    void afterLayerChange(bool raise) override;
    const char *scaleLogLabel() const override { return "WinInLastScreenWidth"; }

private:
    void updateResizeRegion(const QPoint &p);
    void resizeWindow(const QPoint &p);
    // The end of a move at `p` (in the coordinates the press was recorded
    // in): false when the window was dragged off the wall.
    bool moveWindow(const QPoint &p);
    // The report at the end of a gesture that changed the geometry.
    void endGesture(const QPoint &movePos);

    int m_handleWidth = 10;
    // 1 top, 2 bottom, 4 left, 8 right; corners combine two.
    int m_direction = 0;
};
