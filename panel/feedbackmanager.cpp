/*
 * Links bound pairs to their timed queries and passes the answers on to the page elements.
 * Construction loads the definitions, then the script, and connects the client's signal last.
 * startWork() looks a pair up in the definitions and keeps one worker per pair, which sends its
 * queries through the shared client. An answer comes back as the client's signal and is emitted
 * again under the same name for the connected elements.
 */
#include "panel/feedbackmanager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "app/globaldata.h"
#include "panel/feedback/feedbackmessageclient.h"
#include "panel/feedback/feedbackrequest.h"
#include "panel/feedback/feedbackworker.h"
#include "panel/feedback/midctrlfile.h"
#include "panel/jsmanager.h"

FeedBackManager *FeedBackManager::getInstance()
{
    static FeedBackManager *instance = new FeedBackManager;
    return instance;
}

FeedBackManager::FeedBackManager()
    : FeedBackManager(GlobalData::getInstance()->getProjectConfigPath(), FeedBackMessageClient::getInstance(),
                      JsManager::getInstance())
{
}

FeedBackManager::FeedBackManager(const QString &configFolder, FeedBackMessageClient *client, JsManager *js,
                                 QObject *parent)
    : QObject(parent), m_configFolder(configFolder), m_fileName(QString::fromLatin1(MidCtrlFile::kFileName)),
      m_client(client), m_js(js)
{
    loadFile();
    // Before the relay, so no answer is handled before the script is there.
    loadScript();
    // Every element bound to the answer asks the script in turn: together
    // they get the script's time limit once.
    m_relay = connect(m_client, &FeedBackMessageClient::signalFeedBackByteArray, this,
                      [this](int feedUuid, int feedEventUuid, const QByteArray &ba) {
                          // The manager is the context object of this connection, so a signal from
                          // the query thread is queued and handled here on the manager's own
                          // thread.
                          const JsManager::AnswerScope answer(m_js);
                          emit signalFeedBackByteArray(feedUuid, feedEventUuid, ba);
                      });
}

FeedBackManager::~FeedBackManager()
{
    disconnect(m_relay);
    // The workers are also children of the manager; deleting them here takes them off its child
    // list, so ~QObject does not delete them again.
    qDeleteAll(m_workers);
    m_workers.clear();
    m_definitions.clear();
}

void FeedBackManager::loadFile()
{
    m_definitions = MidCtrlFile::load(QDir(m_configFolder).filePath(m_fileName));
}

void FeedBackManager::loadScript()
{
    if (!m_js)
        return;
    const QString path = QDir(m_configFolder).filePath(QString::fromLatin1(kScriptFileName));
    if (!QFileInfo(path).isFile()) {
        qInfo().noquote() << "no page script" << path << "; feedback answers change no element";
        return;
    }
    QString error;
    if (!m_js->loadScriptFile(path, &error)) {
        m_js->unloadScript();
        qWarning().noquote() << "page script" << path << "not loaded:" << error;
    }
}

QString FeedBackManager::workerKey(int feed_uuid, int feed_event_uuid)
{
    // The separator keeps pairs apart: 1 and 23 give "1_23", 12 and 3 give "12_3".
    return QString::number(feed_uuid) + QLatin1Char('_') + QString::number(feed_event_uuid);
}

const FeedBackWorker *FeedBackManager::worker(int feed_uuid, int feed_event_uuid) const
{
    return m_workers.value(workerKey(feed_uuid, feed_event_uuid));
}

const MidCtrlInfo *FeedBackManager::findDefinition(int uuid) const
{
    for (const MidCtrlInfo &info : m_definitions) {
        if (info.uuid == uuid)
            return &info;
    }
    return nullptr;
}

void FeedBackManager::startWork(int feed_uuid, int feed_event_uuid)
{
    if (feed_uuid < 1 || feed_event_uuid < 1) {
        qDebug().noquote() << "startWork empty" << feed_uuid << feed_event_uuid;
        return;
    }
    const QString key = workerKey(feed_uuid, feed_event_uuid);
    const MidCtrlInfo *info = findDefinition(feed_uuid);
    const MidCtrlCmd *cmd = info ? info->findCmd(feed_event_uuid) : nullptr;
    if (!cmd)
        return;
    if (FeedBackWorker *existing = m_workers.value(key)) {
        // Binding a pair again asks once more, 20 ms later, only for a UDP box and send_type 0; in
        // other cases the timing of the existing worker stays as it is.
        if (info->protocol == MidCtrlInfo::kUdp && cmd->send_type == 0)
            existing->requery();
        return;
    }
    auto *worker = new FeedBackWorker(m_client, this);
    worker->setFeedBackInfo(FeedBackRequest::fromDefinition(*info, *cmd));
    m_workers.insert(key, worker);
}

void FeedBackManager::delayFeedBack(int feed_uuid, int feed_event_uuid, int ms)
{
    if (feed_uuid < 1 || feed_event_uuid < 1)
        return;
    // A pair without a worker is ignored. A periodic pair of 2000 ms postponed by 3000 is next
    // asked in 3000 ms, then every 2000 ms again.
    if (FeedBackWorker *worker = m_workers.value(workerKey(feed_uuid, feed_event_uuid)))
        worker->postpone(ms);
}
