#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "db/gridsettingdata.h"

// Base of the preset-layout editors of a wall or matrix: only the signals
// through which a preset-layout page and its canvases talk about one wall.
// Whoever answers a signal ignores it unless the wall type and id are its
// own. The grid rectangles travel by reference, so those connections are
// direct.
class PreLayoutWallWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PreLayoutWallWidget(QWidget *parent = nullptr);
    ~PreLayoutWallWidget() override;

signals:
    void signalSetMatrixDiv(int wallType, int wallID, int row, int col);
    void signalSetMatrixNext(int wallType, int wallID, int next);
    void signalSetWallGrid(int wallType, int wallID, GridSettingData gridSettingData, QVector<QRect> &vecRect);
    void signalCallScene(int wallType, int wallID, int sceneID);
    void signalApplyScene(int wallType, int wallID, int sceneID);
    void signalSaveScene(int wallType, int wallID, int sceneID);
    void signalDeleteScene(int wallType, int wallID, int sceneID);
    void signalApplyPlan(int wallType, int wallID, int planID);
    void signalDragSignalEnd(int wallType, int wallID, QRect rect, char *fillStream, int size);
    void signalCleanScreen(QWidget *page);
    void signalCleanAllScreen(QWidget *page);
    void signalOpenAllScreen(QWidget *page);
    void signalAudioChange(int wallType, int wallID, int audioEvent, int val);
    // (wall type, wall id, status, mute, volume, source URL): what the
    // page's audio controls show.
    void signalGetAudioData(int wallType, int wallID, int status, int mute, int volume, QString sourceUrl);
    void signalAudioModeChange(int wallType, int wallID, int val);
    void signalGetAudioModeData(int wallType, int wallID, int mode);
    void signalStopPollScenes(int wallType, int wallID);
    void signalCallPreLayout(int wallType, int wallID);
    void signalPreLayoutSelect(int wallType, int wallID, int mode);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
