/*
 * Runs two independent polling cycles, each driven by a single-shot timer, with a running flag
 * that keeps cycles of one kind from overlapping. The online cycle saves the output states, resets
 * them to offline, lets the answers set them online and reports the differences at its end. The
 * encoder cycle compares each answer with the user's stored source and collects the differences,
 * which writeEncoderSizes puts into the database and then into the records. Until a list is
 * loaded, its timer just re-arms itself. m_mutex guards the source lists and the pending sizes;
 * the online states have no lock and belong to this object's thread.
 */
#include "net/devsmantain.h"

#include <cstring>

#include <QMutexLocker>

#include "db/uidata.h"
#include "net/devsmantainjsonproc.h"
#include "net/devsmantainproc.h"

namespace {
constexpr int kEncoderSourceType = 1;

// Zeroing first and copying at most 19 of the 20 bytes keeps the text terminated; a longer address
// is cut.
void copyIp(DevNetState &state, const char *ip)
{
    std::memset(state.ip, 0, sizeof state.ip);
    std::strncpy(state.ip, ip, sizeof state.ip - 1);
}
} // namespace

DevsMantain *DevsMantain::getInstance()
{
    static DevsMantain *instance = new DevsMantain(DevsMantainProc::getInstance(), DevsMantainJsonProc::getInstance());
    return instance;
}

DevsMantain::DevsMantain(DevsMantainProc *binary, DevsMantainJsonProc *json, QObject *parent)
    : QObject(parent), m_binary(binary), m_json(json)
{
    // Queued connections copy their arguments into an event, which needs the types known to the
    // meta-object system.
    qRegisterMetaType<DevNetState>();
    qRegisterMetaType<QVector<DevNetState>>();
    qRegisterMetaType<AllVencAttrNode>();
    m_onlineTimer.setSingleShot(true);
    m_encoderTimer.setSingleShot(true);
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(kWriteDelayMs);
    connect(&m_writeTimer, &QTimer::timeout, this, &DevsMantain::writeEncoderSizes);
    // The transports report from their receive threads: queued to this
    // object's thread.
    connect(m_binary, &DevsMantainProc::signalOnlineReturn, this, &DevsMantain::onlineReturn, Qt::QueuedConnection);
    connect(m_binary, &DevsMantainProc::finish, this, &DevsMantain::onFinish, Qt::QueuedConnection);
    connect(&m_onlineTimer, &QTimer::timeout, this, &DevsMantain::onTimeOut);
    connect(m_json, &DevsMantainJsonProc::signalAllEncAttrReturn, this, &DevsMantain::onEncoderSourceAttr,
            Qt::QueuedConnection);
    connect(m_json, &DevsMantainJsonProc::finish, this, &DevsMantain::onEncoderSourceAttrFinish, Qt::QueuedConnection);
    connect(&m_encoderTimer, &QTimer::timeout, this, &DevsMantain::onEncoderTimeOut);
}

DevsMantain::~DevsMantain() = default;

// m_outputIndex holds positions in m_outputStates, so the two are emptied together. m_prevStates
// stays, so knownStates() still answers from it during a cycle under way.
void DevsMantain::clearOutputStates()
{
    m_outputStates.clear();
    m_outputIndex.clear();
    m_binary->clearIpList();
}

void DevsMantain::loadOutputList()
{
    clearOutputStates();
    m_outputs.clear();
    SQLiteDB::OutputTable().getTableList(m_outputs);
    for (const SQLiteDB::OutputInfo &info : qAsConst(m_outputs)) {
        DevNetState state;
        copyIp(state, info.ip);
        const QString ip = QString::fromLatin1(state.ip);
        if (!m_outputIndex.contains(ip))
            m_outputIndex.insert(ip, m_outputStates.size());
        m_outputStates.append(state);
        m_binary->addIp(ip);
    }
}

void DevsMantain::loadEncoderList(int userId)
{
    QMutexLocker lock(&m_mutex);
    m_encoderSources.clear();
    m_userSources.clear();
    SQLiteDB::SourceTable table;
    table.getAllEncoder(m_encoderSources);
    table.getAll(m_userSources, userId);
    // The transport's own lock is taken inside m_mutex here, so code that holds the transport's
    // lock must not then ask for m_mutex.
    m_json->clearIpList();
    for (const SourceInfo &source : qAsConst(m_encoderSources))
        m_json->addIp(QString::fromLatin1(source.ip));
}

void DevsMantain::clearOutputList()
{
    clearOutputStates();
}

void DevsMantain::clearEncoderList()
{
    // Only the transport's addresses go; the loaded sources stay, so userSources() and sizes
    // waiting to be written are unaffected.
    m_json->clearIpList();
}

void DevsMantain::pauseOnlineCheck()
{
    m_onlinePaused = true;
    m_onlineTimer.stop();
}

void DevsMantain::resumeOnlineCheck()
{
    // The flag starts out true, so the first resume starts the polling; a resume without a pause
    // leaves a running timer's remaining time alone.
    if (!m_onlinePaused)
        return;
    m_onlinePaused = false;
    m_onlineTimer.start(kResumeDelayMs);
}

void DevsMantain::pauseEncoderCheck()
{
    m_encoderPaused = true;
    m_encoderTimer.stop();
}

void DevsMantain::resumeEncoderCheck()
{
    if (!m_encoderPaused)
        return;
    m_encoderPaused = false;
    m_encoderTimer.start(kResumeDelayMs);
}

void DevsMantain::setIntervals(int onlineMs, int encoderMs)
{
    // A zero or negative interval becomes 1 ms. The new values count from the next time a timer is
    // armed.
    m_onlineIntervalMs = qMax(1, onlineMs);
    m_encoderIntervalMs = qMax(1, encoderMs);
}

QList<SourceInfo> DevsMantain::userSources()
{
    QMutexLocker lock(&m_mutex);
    return m_userSources;
}

void DevsMantain::onTimeOut()
{
    m_onlineTimer.stop();
    // A resume during a cycle under way: that cycle's end arms the next.
    if (m_onlineCycleRunning)
        return;
    if (m_outputStates.isEmpty()) {
        // Nothing to ask, but keep looking: devices loaded later are polled.
        ++m_idleOnlineTicks;
        if (!m_onlinePaused)
            m_onlineTimer.start(m_onlineIntervalMs);
        return;
    }
    m_prevStates = m_outputStates;
    for (DevNetState &state : m_outputStates)
        state.online = 0;
    m_onlineCycleRunning = true;
    m_binary->queryOnline();
}

void DevsMantain::onlineReturn(const QString &ip)
{
    const auto it = m_outputIndex.constFind(ip);
    if (it != m_outputIndex.constEnd() && *it < m_outputStates.size())
        m_outputStates[*it].online = 1;
}

void DevsMantain::onFinish()
{
    if (!m_onlineCycleRunning)
        return; // a cycle of another user of the transport
    m_onlineCycleRunning = false;
    QHash<QString, int> previous;
    // Walking backwards lets the first entry with an address overwrite later ones, matching the
    // entry that m_outputIndex points to.
    for (int i = m_prevStates.size() - 1; i >= 0; --i)
        previous.insert(QString::fromLatin1(m_prevStates[i].ip), m_prevStates[i].online);
    m_changedStates.clear();
    for (const DevNetState &state : qAsConst(m_outputStates)) {
        // A device loaded during the cycle had no state before: offline.
        if (previous.value(QString::fromLatin1(state.ip), 0) != state.online)
            m_changedStates.append(state);
    }
    emit updateDevsState(m_changedStates);
    if (!m_onlinePaused)
        m_onlineTimer.start(m_onlineIntervalMs);
}

void DevsMantain::onEncoderTimeOut()
{
    m_encoderTimer.stop();
    if (m_encoderCycleRunning)
        return;
    bool empty;
    {
        QMutexLocker lock(&m_mutex);
        empty = m_encoderSources.isEmpty();
    }
    if (empty) {
        if (!m_encoderPaused)
            m_encoderTimer.start(m_encoderIntervalMs);
        return;
    }
    m_encoderCycleRunning = true;
    m_json->queryEncoderAttr();
}

// The caller must hold m_mutex for as long as it uses the pointer, which points into
// m_userSources. The loop runs over the non-const list, so a shared list detaches first and a
// write through the pointer does not reach the copies handed out by userSources().
SourceInfo *DevsMantain::userEncoder(const QByteArray &ip)
{
    for (SourceInfo &source : m_userSources) {
        if (source.type == kEncoderSourceType && ip == source.ip)
            return &source;
    }
    return nullptr;
}

void DevsMantain::onEncoderSourceAttr(const AllVencAttrNode &node)
{
    // An answer lacking a main size, the main rate or a sub size is dropped whole; so is one that
    // arrives after a pause.
    if (node.ip[0] == '\0' || !node.mainWidth || !node.mainHeight || !node.mainFps || !node.subWidth
        || !node.subHeight || m_encoderPaused)
        return;
    const QByteArray ip(node.ip, int(strnlen(node.ip, sizeof node.ip)));
    QMutexLocker lock(&m_mutex);
    const SourceInfo *source = userEncoder(ip);
    if (!source)
        return;
    if (source->width == node.mainWidth && source->height == node.mainHeight && source->sub_width == node.subWidth
        && source->sub_height == node.subHeight && source->fps == node.mainFps) {
        // Back to what is stored: an older answer waiting to be written
        // must not overwrite it.
        const auto it = m_pendingIndex.constFind(ip);
        if (it != m_pendingIndex.constEnd()) {
            // With 1920x1080 stored, 1280x720 waiting and 1920x1080 answered again, the waiting
            // entry becomes 1920x1080 and the write leaves the row's sizes as they were.
            SQLiteDB::SourceEncSizes &e = m_pendingSizes[*it];
            e = {ip, source->width, source->height, source->fps, source->sub_width, source->sub_height};
        }
        return;
    }
    const SQLiteDB::SourceEncSizes sizes{ip, node.mainWidth, node.mainHeight, node.mainFps, node.subWidth,
                                         node.subHeight};
    const auto it = m_pendingIndex.constFind(ip);
    if (it != m_pendingIndex.constEnd()) {
        // The newest answer replaces the waiting one in its place, so the positions in
        // m_pendingIndex stay valid.
        m_pendingSizes[*it] = sizes;
    } else {
        m_pendingIndex.insert(ip, m_pendingSizes.size());
        m_pendingSizes.append(sizes);
    }
    if (!m_writeTimer.isActive())
        m_writeTimer.start();
}

void DevsMantain::writeEncoderSizes()
{
    // The end of a cycle also calls this, so a shot still due is cancelled.
    m_writeTimer.stop();
    QMutexLocker lock(&m_mutex);
    if (m_pendingSizes.isEmpty())
        return;
    const QList<SQLiteDB::SourceEncSizes> sizes = m_pendingSizes;
    m_pendingSizes.clear();
    m_pendingIndex.clear();
    // The records change only with their rows, so that after a failed
    // write the next answers are still seen as changes and tried again.
    if (SQLiteDB::SourceTable().updateSourceEncByIPs(sizes) != 0)
        return;
    // The selected source is a separate copy; without the update below it would keep the old sizes
    // after its record changed. An empty id matches no record.
    SourceInfo &selected = UIData::getInstance()->m_selectedSource;
    for (const SQLiteDB::SourceEncSizes &e : sizes) {
        SourceInfo *source = userEncoder(e.ip);
        if (!source)
            continue;
        source->width = e.width;
        source->height = e.height;
        source->sub_width = e.subWidth;
        source->sub_height = e.subHeight;
        source->fps = e.fps;
        if (selected.id[0] != '\0' && std::strncmp(selected.id, source->id, sizeof selected.id) == 0)
            selected = *source;
    }
}

void DevsMantain::onEncoderSourceAttrFinish()
{
    if (!m_encoderCycleRunning)
        return;
    m_encoderCycleRunning = false;
    // Written before the signal, so that its receivers find the stored sizes in userSources()
    // without waiting for the write timer.
    writeEncoderSizes();
    emit sourceAttrFinish();
    if (!m_encoderPaused)
        m_encoderTimer.start(m_encoderIntervalMs);
}
