#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "db/sourceinfo.h"

class QFrame;
class QLabel;
class WinVideoWidget;

// The live preview tile of one source: its name in a title bar over the
// video, a no-signal note and a selection frame. The tile subscribes its
// video widget to the source's stream while previewing; wall sources and
// splicing encoders are never previewed, and a tile whose preview is
// switched off never subscribes and hides its video.
class PreviewItemWidget : public QWidget
{
    Q_OBJECT
public:
    // One 1920 x 1080 planar 4:2:0 picture.
    static constexpr int kFrameBufferSize = 1920 * 1080 * 3 / 2;
    static constexpr int kWallSourceType = 91;
    static constexpr int kSplicingEncoderType = 93;
    static constexpr int kEncoderType = 1;

    explicit PreviewItemWidget(const QString &host, QWidget *parent = nullptr);
    ~PreviewItemWidget() override;

    void setSourceInfo(SourceInfo info);
    const SourceInfo &sourceInfo() const { return m_sourceInfo; }
    void setHost(const QString &host) { m_host = host; }
    QString host() const { return m_host; }
    void setName(const QString &name);
    QString name() const { return m_name; }

    // On when made; off hides the video and keeps the tile from subscribing.
    void setPreviewSwitch(bool on);
    // Whether startPreview would subscribe: the switch is on and the source
    // is one that can be previewed.
    bool isPreviewOn() const;
    void startPreview();
    // Unsubscribes what startPreview subscribed, under the same key, even
    // when the source changed since.
    void stopPreview();
    bool isSubscribed() const { return m_subscribed; }

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setVideoVisible(bool visible);
    // Shows the picture in the video widget as if it came from the stream.
    void fillImage(const QImage &image);
    // Copied to the video widget (its frame mode).
    void setDisplayMode(int mode);
    int displayMode() const { return m_displayMode; }

    // The process-wide picture buffer of kFrameBufferSize bytes (zeroed when
    // first made), holding a copy of the picture the tile shows now (a
    // placeholder included); `size` receives the bytes copied, 0 when the
    // tile shows none or it would not fit.
    static char *frameBuffer();
    char *getFrame(int &size);

    // Stream 2 (the preview stream) of an encoder, stream 1 of anything else.
    static int streamNumber(int sourceType);
    WinVideoWidget *videoWidget() const { return m_video; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void slotNoSignal(bool noSignal);

    SourceInfo m_sourceInfo;
    QString m_host;
    QString m_name;
    int m_displayMode = 0;
    bool m_previewSwitch = true;
    bool m_selected = false;
    // What startPreview subscribed.
    bool m_subscribed = false;
    QString m_subIp;
    QString m_subId;
    int m_subType = 0;
    int m_subStream = 0;
    int m_subViaServer = 0;

    QLabel *m_title;
    QWidget *m_videoArea;
    WinVideoWidget *m_video;
    QLabel *m_noSignal;
    QFrame *m_selectFrame;
};
