#pragma once

#include <QThread>
#include <QVector>

#include "db/planinfo.h"

class QTimer;

// The thread of one running polling plan: the first step 100 ms after the
// thread starts, then each scene for its dwell time, and after the last scene
// the first again. Each step is signalled from the worker's own thread.
// The GUI thread sets the wall and the steps before startPoll only.
class PollWorker : public QThread
{
    Q_OBJECT
public:
    explicit PollWorker(QObject *parent = nullptr);
    ~PollWorker() override;

    void setWall(int wallType, int wallId);
    void setScenes(QVector<SQLiteDB::PlanSceneInfo> scenes);
    // Milliseconds a dwell second lasts (1000 unless a test shortens it).
    void setSecondMs(int ms);
    // Starts the thread once; a second call does nothing.
    void startPoll();
    // Ends the thread's event loop and waits for it; nothing when not started.
    void stopPoll();

    // The dwell a step is given, in seconds: a stored time of 0 or less would
    // step without pause, so it counts as the plan editor's default.
    static int effectiveDwell(int storedSeconds);
    static constexpr int kFirstStepMs = 100;
    static constexpr int kDefaultDwellSeconds = 10;

signals:
    void signalUpdateWindow(int wallType, int wallId, int sceneId);

public slots:
    void doCallNextScene();

protected:
    void run() override;

private:
    int m_wallType = 0;
    int m_wallId = 0;
    int m_started = 0;
    quint32 m_nextIndex = 0;
    QVector<SQLiteDB::PlanSceneInfo> m_scenes;
    QTimer *m_timer = nullptr;
    int m_secondMs = 1000;
    bool m_badDwellLogged = false;
};
