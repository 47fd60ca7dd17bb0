#include "scenes/pollmanager.h"

#include "scenes/pollworker.h"

PollManager *PollManager::getInstance()
{
    static PollManager *instance = new PollManager;
    return instance;
}

namespace {
// Before main(), so that whatever asks the service first, in the program or
// in a test, gets the polling as soon as this manager is linked in. Only the
// provider is set here; the manager is made on its first use.
[[maybe_unused]] const bool g_registered =
    (WallPlanService::setProvider([]() -> WallPlanService * { return PollManager::getInstance(); }), true);
} // namespace

PollManager::PollManager() = default;

PollManager::~PollManager() = default;

void PollManager::startWallPlan(int wallType, int wallId, int planId, const QVector<SQLiteDB::PlanSceneInfo> &steps)
{
    startWallPlan(WallPlanInfo{wallType, wallId, planId, steps});
}

void PollManager::startWallPlan(WallPlanInfo info)
{
    if (isWallPlanRunning(info.wallType, info.wallID))
        return;
    auto worker = std::make_unique<PollWorker>();
    worker->setWall(info.wallType, info.wallID);
    worker->setScenes(std::move(info.scenes));
    worker->setSecondMs(m_secondMs);
    // Connected before the thread runs, so the first step cannot be missed
    // however long the listeners of signalStartWallPlan take. A step the
    // worker queued just before its plan was stopped arrives after the stop;
    // the serial lets it go unheard.
    const quint64 serial = m_nextSerial++;
    connect(worker.get(), &PollWorker::signalUpdateWindow, this, [this, serial](int wallType, int wallId, int sceneId) {
        if (isCurrent(serial))
            emit signalUpdateWindow(wallType, wallId, sceneId);
    });
    worker->startPoll();
    m_entries.push_back(Entry{info.wallType, info.wallID, info.planID, serial, std::move(worker)});
    emit signalStartWallPlan(info.wallType, info.wallID);
}

int PollManager::isWallPlanRunning(int wallType, int wallId) const
{
    for (const Entry &entry : m_entries) {
        if (entry.wallType == wallType && entry.wallId == wallId)
            return 1;
    }
    return 0;
}

bool PollManager::isCurrent(quint64 serial) const
{
    for (const Entry &entry : m_entries) {
        if (entry.serial == serial)
            return true;
    }
    return false;
}

void PollManager::stop(Entry &entry)
{
    entry.worker->stopPoll();
    entry.worker->disconnect();
    entry.worker.reset();
}

void PollManager::endWallPlan(int wallType, int wallId)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->wallType == wallType && it->wallId == wallId) {
            Entry entry = std::move(*it);
            it = m_entries.erase(it);
            stop(entry);
        } else {
            ++it;
        }
    }
    emit signalEndWallPlan(wallType, wallId);
}

void PollManager::endAllWallPlan()
{
    while (!m_entries.empty()) {
        Entry entry = std::move(m_entries.front());
        m_entries.erase(m_entries.begin());
        entry.worker->stopPoll();
        entry.worker->disconnect();
        emit signalEndWallPlan(entry.wallType, entry.wallId);
        entry.worker.reset();
    }
}
