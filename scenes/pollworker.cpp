/*
 * Steps through a list of scenes on a timer made in the worker's own thread. run arms the timer
 * and stays in the event loop until the thread is told to quit; each timeout calls
 * doCallNextScene, which announces one scene and arms the timer again. m_nextIndex carries the
 * place in the list from step to step.
 */
#include "scenes/pollworker.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

#include "app/utf8text.h"

PollWorker::PollWorker(QObject *parent) : PollThread(parent) {}

PollWorker::~PollWorker()
{
    endThread();
}

void PollWorker::setWall(int wallType, int wallId)
{
    m_wallType = wallType;
    m_wallId = wallId;
}

void PollWorker::setScenes(QVector<SQLiteDB::PlanSceneInfo> scenes)
{
    m_scenes = std::move(scenes);
}

void PollWorker::run()
{
    m_timer = new QTimer;
    m_timer->setTimerType(Qt::PreciseTimer);
    // The worker object belongs to the thread that created it, so only a direct connection runs
    // the slot in the polling thread, where the timer may be stopped and started.
    connect(m_timer, &QTimer::timeout, this, &PollWorker::doCallNextScene, Qt::DirectConnection);
    m_timer->start(kFirstStepMs);
    exec();
    m_timer->stop();
    m_timer->disconnect();
    delete m_timer;
    m_timer = nullptr;
    qDebug() << "work poll task exit!!!!";
}

void PollWorker::doCallNextScene()
{
    qDebug() << "doCallNextScene() threadid:" << QThread::currentThreadId();
    m_timer->stop();
    // Without steps the timer stays stopped and the thread idles until stopPoll.
    if (m_scenes.isEmpty())
        return;
    // After the last of 3 scenes the index is 3 and wraps to 0.
    if (m_nextIndex >= static_cast<quint32>(m_scenes.size()))
        m_nextIndex = 0;
    const SQLiteDB::PlanSceneInfo &step = m_scenes.at(static_cast<int>(m_nextIndex));
    const int dwell = effectiveDwell(step.time);
    if (dwell != step.time && !m_badDwellLogged) {
        m_badDwellLogged = true;
        qWarning("polling plan of wall %d (type %d): scene %d has a dwell time of %d s, taken as %d s", m_wallId,
                 m_wallType, step.scene_id, step.time, dwell);
    }
    qDebug().noquote() << "call scene wallType: " << m_wallType << " wallID : " << m_wallId
                       << " sceneID : " << step.scene_id
                       << " scnenNam : " << fieldText(step.name)
                       << " playTime: " << step.time
                       << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    emit signalUpdateWindow(m_wallType, m_wallId, step.scene_id);
    ++m_nextIndex;
    m_timer->start(dwellMs(dwell));
}
