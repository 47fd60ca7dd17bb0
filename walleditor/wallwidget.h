#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "walleditor/gridsettingdata.h"
#include "walleditor/markinfo.h"

class QLabel;

// Base of the canvases that show one wall: the wall it shows and the
// commands the page that holds it emits on it. The page emits each signal
// on every canvas it holds; a canvas acts only on its own wall type and id.
// While a scene-polling plan runs on the wall a grey mask lies over it.
class WallWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WallWidget(QWidget *parent = nullptr);
    ~WallWidget() override;

    // Above every child, windows opened later included.
    void raisePollingMask();
    QLabel *pollingMask() const { return m_pollingMask; }

    // 1 for a splicing-wall canvas.
    int m_wallType = 0;
    int m_wallID = 0;
    // 1 while the scene-polling manager runs a plan on this wall.
    int m_polling = 0;

signals:
    // The two lists travel by reference: every connection is direct.
    void signalSetWallGrid(int wallType, int wallId, GridSettingData grid, QVector<QRect> &rects,
                           QVector<MarkInfo> &marks);
    void signalCleanScreen(QWidget *page);
    void signalCleanAllScreen(QWidget *page);
    void signalOpenAllScreen(QWidget *page);
    void signalToTop(QWidget *page, int windowId);
    void signalCallScene(int wallType, int wallId, int sceneId);
    void signalApplyScene(int wallType, int wallId, int sceneId);
    void signalSaveScene(int wallType, int wallId, int sceneId);
    void signalDeleteScene(int wallType, int wallId, int sceneId);
    void signalApplyPlan(int wallType, int wallId, int planId);
    void signalStopPollScenes(int wallType, int wallId);
    void signalDragSignalEnd(int wallType, int wallId, QRect rect, char *fillStream, int fillStreamSize);
    void signalOpenAudio(int wallType, int wallId);
    void signalAudioChange(int wallType, int wallId, int kind, int value);
    void signalAudioModeChange(int wallType, int wallId, int mode);
    void signalFreeOpenModeChange(int wallType, int wallId, int mode);
    void signalOpenOverlayModeChange(int wallType, int wallId, int mode);
    void signalOpenWindowKvmModeChange(int wallType, int wallId, int mode);
    void signalAddWindow(int wallType, int wallId, int type, int left, int top, int width, int height);
    void signalCallPreLayout(int wallType, int wallId);
    void signalSetBackground(int wallType, int wallId, QString picPath, QString clientPicPath, QString name);
    void signalClearBackground(int wallType, int wallId, QString name);
    // What the page's audio controls show.
    void signalGetAudioData(int wallType, int wallId, int status, int mute, int volume, QString sourceUrl);

public slots:
    void onStartPollScenes(int wallType, int wallId);
    void onEndPollScenes(int wallType, int wallId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_pollingMask;
};
