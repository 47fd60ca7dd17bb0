#pragma once

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include "db/gridsettingdata.h"
#include "db/markinfo.h"

class QLabel;
class QTimer;

// Base of every view that shows one wall: the splicing-wall canvas, the
// matrix page and each output cell of a matrix page. A view is named by its
// (wall type, wall id) pair: 1 for a splicing wall, 0 for a matrix, whose
// page and cells all carry (0, matrix id). The page that holds the views
// speaks to them through the signals below and each view acts only on its
// own pair. While a scene-polling plan runs on the wall a grey mask covers
// the view; during the first second after creation a transparent guard takes
// the pointer away from the wall's windows, so a press that opened the page
// does not land on a window.
class WallWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kEnterGuardMs = 1000;

    explicit WallWidget(QWidget *parent = nullptr);
    ~WallWidget() override;

    // Above every child, windows opened after the mask included.
    void raisePollingMask();
    QLabel *pollingMask() const { return m_maskLabel; }
    QLabel *enterGuard() const { return m_enterLabel; }

    // Set by the subclass.
    int m_wallType = 0;
    int m_wallID = 0;
    // 1 while a scene-polling plan runs on this wall (the mask is shown).
    int m_planRunning = 0;

signals:
    // The two lists travel by reference: every connection is direct.
    void signalSetMatrixDiv(int wallType, int wallID, int row, int col);
    void signalSetMatrixNext(int wallType, int wallID, int next);
    void signalSetWallGrid(int wallType, int wallID, GridSettingData gridSettingData, QVector<QRect> &vecRect,
                           QVector<MarkInfo> &marks);
    void signalGetCurrentNode(QString ip, int model);
    void signalSetBackground(int wall_type, int wall_id, QString ip, QString picPath, QString clientPicPath);
    void signalClearBackground(int wall_type, int wall_id, QString ip);
    void signalCallScene(int wallType, int wallID, int sceneID);
    void signalApplyScene(int wallType, int wallID, int sceneID);
    void signalSaveScene(int wallType, int wallID, int sceneID);
    void signalDeleteScene(int wallType, int wallID, int sceneID);
    void signalApplyPlan(int wallType, int wallID, int planID);
    // The picture data belongs to the page's source list and lives only for
    // the duration of the (direct) call.
    void signalDragSignalEnd(int wallType, int wallID, QRect rect, char *fillStream, int size);
    void signalCleanScreen(QWidget *wall);
    void signalCleanAllScreen(QWidget *wall);
    void signalHideAllScreen(QWidget *wall);
    void signalOpenAllScreen(QWidget *wall);
    void signalToTop(QWidget *wall, int raise);
    void signalOpenAudio(int wallType, int wallID);
    void signalAudioChange(int wallType, int wallID, int event, int value);
    // What the page's audio controls show: (wall type, wall id, on, mute,
    // volume, source URL).
    void signalGetAudioData(int wallType, int wallID, int status, int mute, int volume, QString sourceUrl);
    void signalAudioModeChange(int wallType, int wallID, int mode);
    void signalGetAudioModeData(int wallType, int wallID, int mode);
    void signalFreeOpenModeChange(int wallType, int wallID, int mode);
    void signalGetFreeOpenModeData(int wallType, int wallID, int mode);
    void signalOpenOverlayModeChange(int wallType, int wallID, int mode);
    void signalGetOpenOverlayModeData(int wallType, int wallID, int mode);
    void signalOpenWindowKvmModeChange(int wallType, int wallID, int mode);
    void signalGetOpenWindowKvmModeData(int wallType, int wallID, int mode);
    void signalAddWindow(int wallType, int wallID, int type, int left, int top, int width, int height);
    void signalStopPollScenes(int wallType, int wallID);
    void signalCallPreLayout(int wallType, int wallID);
    void signalPreLayoutSelect(int wallType, int wallID, int layoutID);

public slots:
    void onStartPollScenes(int wallType, int wallID);
    void onEndPollScenes(int wallType, int wallID);
    void onEnterTimeout();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_maskLabel;
    QLabel *m_enterLabel;
    QTimer *m_enterTimer;
    QMetaObject::Connection m_startConnection;
    QMetaObject::Connection m_endConnection;
};
