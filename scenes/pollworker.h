#pragma once

#include <QVector>

#include "db/planinfo.h"
#include "scenes/pollthread.h"

class QTimer;

// The thread of one running polling plan: the first step 100 ms after the
// thread starts, then each scene for its dwell time, and after the last scene
// the first again. Each step is signalled from the worker's own thread.
// The GUI thread sets the wall and the steps before startPoll only.
class PollWorker : public PollThread
{
    Q_OBJECT
public:
    explicit PollWorker(QObject *parent = nullptr);
    ~PollWorker() override;

    void setWall(int wallType, int wallId);
    void setScenes(QVector<SQLiteDB::PlanSceneInfo> scenes);

    static constexpr int kFirstStepMs = 100;

signals:
    void signalUpdateWindow(int wallType, int wallId, int sceneId);

public slots:
    void doCallNextScene();

protected:
    void run() override;

private:
    int m_wallType = 0;
    int m_wallId = 0;
    quint32 m_nextIndex = 0;
    QVector<SQLiteDB::PlanSceneInfo> m_scenes;
    QTimer *m_timer = nullptr;
    bool m_badDwellLogged = false;
};
