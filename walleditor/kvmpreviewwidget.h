#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

#include "db/sourceinfo.h"
#include "walleditor/kvminputsender.h"

class KvmControlForm;
class KvmInputController;
class KvmVideoInputQuery;
class QKeyEvent;
class QTouchEvent;
class WinVideoWidget;

// The live picture of an encoder's source with the operator's mouse,
// keyboard and touch replayed on the captured computer (UDP 6001), and the
// control bar floating at its top. The picture size comes first from the
// source record, then from the encoder's answer to the video-input query;
// the position mode and offsets from the source's extension row.
class KvmPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KvmPreviewWidget(QWidget *parent = nullptr);
    ~KvmPreviewWidget() override;

    // The encoder's input code for a key of this keyboard (kvmKeyCode); 0
    // for a key without one. The wall and matrix windows use it to forward
    // keys.
    static int getKeyCode(const QKeyEvent &event);
    // The same; 0 without an event.
    static int getKeyCode(QKeyEvent *event);

    void setSourceInfo(const SourceInfo &source);
    const SourceInfo &sourceInfo() const { return m_source; }
    void setStreamType(int stream) { m_stream = stream; }
    int streamType() const { return m_stream; }
    void startPreview();
    // Unsubscribes the picture; harmless when not subscribed.
    void stopPreview();
    bool isPreviewing() const { return m_subscribed; }

    KvmControlForm *controlBar() const { return m_bar; }
    WinVideoWidget *videoWidget() const { return m_video; }
    const KvmInputSender &sender() const { return m_sender; }
    KvmInputController *input() const { return m_input; }
    // Moves this computer's pointer (QCursor::setPos unless replaced).
    void setCursorMover(std::function<void(const QPoint &)> mover);

signals:
    void signalHide();

public slots:
    void onSetPos();
    void onHide();
    void onKeyBoard(int state);
    void onPosition(int mode);
    void onMoveToMenu();
    void onReturnData(const QString &ip, const QByteArray &ba);
    void fillImage(const QString &host, const QImage &image);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // True when the preview consumed the touch event.
    bool touchEvent(QTouchEvent *event);
    void onPictureSize(int width, int height);
    void applyCursor();

    WinVideoWidget *m_video;
    KvmVideoInputQuery *m_query;
    KvmControlForm *m_bar;
    KvmInputSender m_sender;
    KvmInputController *m_input;
    SourceInfo m_source{};
    int m_stream = 1;
    bool m_subscribed = false;
    bool m_touchOnBar = false;
    int m_keyboard = 0;
    std::function<void(const QPoint &)> m_cursorMover;
};
