/*
 * Turns each step of a polling plan into "openwindow" datagrams for the wall nodes and matrix
 * outputs that show the polling source. A worker signals a step from its own thread. The signal is
 * queued to onUpdateState in the manager's thread, which finds the sub source in the entry's list,
 * reads the target windows from the database, sends the commands and announces the step. Only the
 * manager's thread changes the entries, so it reads them without the lock; the lock keeps readers
 * of other threads away from an entry that is being added or removed.
 */
#include "scenes/sourcepollmanager.h"

#include <QDebug>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMutexLocker>
#include <QPair>
#include <QStringList>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/sourceplantable.h"
#include "db/sourcetable.h"
#include "db/sourcewindowtargets.h"
#include "db/wallwindowtable.h"
#include "wallnodes/nodecommandsender.h"
#include "scenes/sourcepollworker.h"

namespace {

// "type" of the command: how the node fetches the stream.
constexpr int kOpenDirect = 0;
constexpr int kOpenThroughServer = 1;
constexpr int kOpenStreamUrl = 2;
constexpr int kStreamUrlSourceType = 5;

// The "openwindow" command of one source: the source's part is made once
// per step, each window only sets its own members before it is written.
class OpenWindowCommand
{
public:
    OpenWindowCommand(const SourceInfo &source, const QString &streamIp)
    {
        // One address serves both streams: mcast_ip and scast_ip are equal, and only the ports,
        // 1000 for the main and 2000 for the sub stream, tell them apart.
        const QString multicast = fieldText(source.m_multicast_ip);
        m_command = QJsonObject{
            {QStringLiteral("cmd"), QStringLiteral("openwindow")},
            {QStringLiteral("devid"), source.dev_id},
            {QStringLiteral("source_id"), fieldText(source.id)},
            {QStringLiteral("url"), fieldText(source.media_url)},
            {QStringLiteral("suburl"), fieldText(source.sub_media_url)},
            {QStringLiteral("source_type"), source.type},
            {QStringLiteral("mcast_ip"), multicast},
            {QStringLiteral("mcast_port"), SourcePollManager::kMainMulticastPort},
            {QStringLiteral("scast_ip"), multicast},
            {QStringLiteral("scast_port"), SourcePollManager::kSubMulticastPort},
        };
        int type = kOpenDirect;
        // The server flag is tested first and wins over the source type: a type 5 source is sent
        // as 1 when b_server is 1 and as 2 otherwise, and other sources without the server as 0.
        // Only commands through the server carry "ip" and "port".
        if (source.b_server == 1) {
            m_command.insert(QStringLiteral("port"), SourcePollManager::kStreamServerPort);
            m_command.insert(QStringLiteral("ip"), streamIp);
            type = kOpenThroughServer;
        } else if (source.type == kStreamUrlSourceType) {
            type = kOpenStreamUrl;
        }
        m_command.insert(QStringLiteral("type"), type);
        // The window members start at 0, so that the command has its full set of keys and
        // forWindow only replaces values.
        for (const QString &key : windowKeys())
            m_command.insert(key, 0);
    }

    QByteArray forWindow(const SQLiteDB::WindowInfo &window) const
    {
        // Works on a copy, so one command object can serve window after window without carrying
        // values over.
        QJsonObject command = m_command;
        // Must keep the order and the count of windowKeys(), because the loop pairs them by index:
        // values[3] is the width and goes to key 3, "width". A key added there without a value
        // here would read past the array.
        const int values[] = {window.id,     window.left,  window.top,  window.width,
                              window.height, window.stream_type, window.level};
        const QStringList &keys = windowKeys();
        for (int i = 0; i < keys.size(); ++i)
            command[keys.at(i)] = values[i];
        return QJsonDocument(command).toJson(QJsonDocument::Compact);
    }

private:
    static const QStringList &windowKeys()
    {
        static const QStringList keys{QStringLiteral("id"),     QStringLiteral("x"),      QStringLiteral("y"),
                                      QStringLiteral("width"),  QStringLiteral("height"), QStringLiteral("stream"),
                                      QStringLiteral("level")};
        return keys;
    }

    QJsonObject m_command;
};

QVector<SourceInfo> subSources(const QByteArray &pollingSourceId)
{
    QList<SourceInfo> list;
    SQLiteDB::SourcePlanTable().getSubSourceList(pollingSourceId.constData(), list);
    return list.toVector();
}

} // namespace

SourcePollManager *SourcePollManager::getInstance()
{
    // Made with new and not deleted here, so its workers are not stopped by a static destructor at
    // exit. The thread of the first call becomes the one the manager's slots run in.
    static SourcePollManager *instance = new SourcePollManager;
    return instance;
}

namespace {
// Before main(), as the wall plans' (see pollmanager.cpp): only the provider;
// the manager is made on its first use.
[[maybe_unused]] const bool g_registered =
    (SourcePollService::setProvider([]() -> SourcePollService * { return SourcePollManager::getInstance(); }), true);
} // namespace

SourcePollManager::SourcePollManager(QObject *parent) : SourcePollService(parent)
{
    // The start signals sent from this constructor reach nobody, as no one can have connected yet;
    // isSourcePlanRunning tells later whether a plan was started.
    QList<SourceInfo> pollingSources;
    SQLiteDB::SourceTable().getList(pollingSources, kPollingSourceType);
    for (const SourceInfo &source : qAsConst(pollingSources)) {
        // Stops at the first zero byte or at the end of the field, so an id that fills the whole
        // array is not read beyond it. The QByteArray also adds the terminator subSources relies
        // on.
        const QByteArray id = QByteArray(source.id, int(qstrnlen(source.id, sizeof source.id)));
        startSourcePlan(QString::fromUtf8(id), subSources(id));
    }
}

SourcePollManager::~SourcePollManager()
{
    std::vector<Entry> entries;
    {
        // The entries are taken out under the lock and stopped after it, so another thread finds
        // either a complete entry or none, and does not wait for threads to end.
        const QMutexLocker locker(&m_entriesLock);
        entries.swap(m_entries);
    }
    for (Entry &entry : entries)
        stop(entry);
}

SourcePollManager::Entry *SourcePollManager::find(const QString &id)
{
    // Takes no lock, so call it from the manager's thread only. The pointer returned is into the
    // vector and lasts until an entry is added or removed.
    for (Entry &entry : m_entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void SourcePollManager::stop(Entry &entry)
{
    // The thread is stopped before its object is deleted. A step queued earlier may still arrive
    // afterwards, which is why onUpdateState looks the id up again.
    entry.worker->stopPoll();
    entry.worker->disconnect();
    entry.worker.reset();
}

void SourcePollManager::startSourcePlan(const QString &id, const QVector<SourceInfo> &list)
{
    // A second start with the same id keeps the old list; updateSourcePlan is the way to change
    // it.
    if (find(id))
        return;
    auto worker = std::make_unique<SourcePollWorker>();
    worker->setSourceId(id);
    worker->setSourceList(list);
    worker->setSecondMs(m_secondMs);
    // Connected before the thread runs, so the first step cannot be missed;
    // the worker emits from its own thread, so the switch runs queued here.
    connect(worker.get(), &SourcePollWorker::signalUpdateState, this, &SourcePollManager::onUpdateState);
    // The first step may be signalled before the entry is stored below. It is queued to this
    // thread, though, and so handled only after this method has returned and find can see the
    // entry.
    worker->startPoll();
    {
        // Adding may move the whole vector to new memory, so no other thread may be walking it.
        const QMutexLocker locker(&m_entriesLock);
        m_entries.push_back(Entry{id, list, std::move(worker)});
    }
    emit signalStartSourcePlan(id);
}

void SourcePollManager::updateSourcePlan(const QString &id, const QVector<SourceInfo> &list)
{
    Entry *entry = find(id);
    if (!entry)
        return;
    // The worker has to be stopped first, because it reads its list without a lock while it runs.
    // The entries lock is not needed: the vector keeps its size, and readers of other threads use
    // only the id and the worker, not the entry's list.
    entry->worker->stopPoll();
    entry->worker->setSecondMs(m_secondMs);
    entry->worker->setSourceList(list);
    entry->list = list;
    entry->worker->startPoll();
}

void SourcePollManager::endSourcePlan(const QString &id)
{
    std::vector<Entry> ended;
    {
        const QMutexLocker locker(&m_entriesLock);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->id == id) {
                // Moved out before the erase, so the worker outlives its place in the vector and
                // can be stopped once the lock is released.
                ended.push_back(std::move(*it));
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Entry &entry : ended)
        stop(entry);
    emit signalEndSourcePlan(id);
}

int SourcePollManager::getCurrentSource(const QString &pollingSourceId, SourceInfo *out) const
{
    // Held until the worker has copied its record; otherwise endSourcePlan could delete the worker
    // during the copy.
    const QMutexLocker locker(&m_entriesLock);
    for (const Entry &entry : m_entries) {
        if (entry.id == pollingSourceId)
            return entry.worker->getCurrentSource(out);
    }
    return 0;
}

bool SourcePollManager::isSourcePlanRunning(const QString &id) const
{
    const QMutexLocker locker(&m_entriesLock);
    // An entry counts as running even when its list is empty and its worker has nothing to show.
    for (const Entry &entry : m_entries) {
        if (entry.id == id)
            return true;
    }
    return false;
}

void SourcePollManager::onUpdateState(const QString &sourceId, const QString &subSourceId)
{
    const Entry *entry = find(sourceId);
    if (!entry)
        return;
    const SourceInfo *found = nullptr;
    for (const SourceInfo &sub : entry->list) {
        // If the plan holds the same sub source twice, the first of its records is used for both
        // steps.
        if (fieldText(sub.id) == subSourceId) {
            found = &sub;
            break;
        }
    }
    if (!found)
        return;
    const SourceInfo source = *found;

    SQLiteDB::SourceWindowTargets targets;
    SQLiteDB::WallWindowTable().Get_Source_Window_Targets(sourceId.toUtf8().constData(), targets);
    // Every node of a window's wall is told, whether or not the window covers
    // it; the cells are read again at every step.
    QHash<int, QStringList> nodesByWall;
    for (const SQLiteDB::WallNodeInfo &node : qAsConst(targets.wallNodes)) {
        const QString ip = fieldText(node.ip);
        if (!ip.isEmpty())
            nodesByWall[node.wall_id].append(ip);
    }
    const OpenWindowCommand command(source, UIData::getInstance()->m_streamIp);
    // One datagram per window and node: two windows on a wall of three nodes and one matrix window
    // make 2 x 3 + 1 = 7. They are collected first and handed over in one call.
    QVector<QPair<QString, QByteArray>> datagrams;
    for (const SQLiteDB::WindowInfo &window : qAsConst(targets.wallWindows)) {
        // A wall without a usable node address has nobody to tell, so its windows are passed over.
        const QStringList nodes = nodesByWall.value(window.wall_id);
        if (nodes.isEmpty())
            continue;
        // The text depends on the window alone, so it is made once and shared by the nodes of its
        // wall.
        const QByteArray bytes = command.forWindow(window);
        for (const QString &ip : nodes)
            datagrams.append({ip, bytes});
    }
    for (const SQLiteDB::WindowInfo &window : qAsConst(targets.matrixWindows))
        datagrams.append({fieldText(window.ip), command.forWindow(window)});
    // The count goes to the log only; the step is announced below even if some commands were not
    // sent.
    const int sent = sendNodeDatagramsToEach(datagrams);
    qDebug().noquote() << "open video" << fieldText(source.media_url) << fieldText(source.id) << "in"
                       << targets.wallWindows.size() << "wall and" << targets.matrixWindows.size()
                       << "matrix windows:" << sent << "of" << datagrams.size() << "commands sent";

    qDebug().noquote() << "signalUpdateState " << sourceId << subSourceId;
    emit signalUpdateState(sourceId, subSourceId);
}

QByteArray SourcePollManager::openWindowCommand(const SQLiteDB::WindowInfo &window, const SourceInfo &source,
                                                const QString &streamIp)
{
    // For a single window; onUpdateState keeps one command object instead, so the source's part is
    // not rebuilt for each window.
    return OpenWindowCommand(source, streamIp).forWindow(window);
}

bool SourcePollManager::sendOpenWindow(const SQLiteDB::WindowInfo &window, const SourceInfo &source,
                                       const QString &ip)
{
    return sendNodeDatagram(ip, openWindowCommand(window, source, UIData::getInstance()->m_streamIp));
}
