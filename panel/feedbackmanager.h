#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

#include "panel/feedback/midctrlinfo.h"

class FeedBackMessageClient;
class FeedBackWorker;
class JsManager;

// The process-wide manager of central-control feedback: it reads the
// definitions "mid_ctrl.dat" and the page script "feedback.js" of the
// project configuration folder once, keeps one query worker per bound
// (definition, command) pair, and relays every answer of the query thread.
// Every bound page element connects to signalFeedBackByteArray and filters
// the answers by its own definition and event ids; the script calls one
// answer makes share one time budget (JsManager::AnswerScope). GUI thread
// only.
class FeedBackManager : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kScriptFileName = "feedback.js";

    // Created on first use (GUI thread) over the configuration folder of the
    // current language, the process-wide query thread and script engine.
    static FeedBackManager *getInstance();

    // A manager over the files of `configFolder`, asking through `client`
    // and loading the script into `js` (neither owned; both outlive it).
    FeedBackManager(const QString &configFolder, FeedBackMessageClient *client, JsManager *js,
                    QObject *parent = nullptr);
    ~FeedBackManager() override;

    // Binds a pair: its first binding makes its worker; a later one asks a
    // UDP one-shot pair once more. Ids below 1 bind nothing.
    void startWork(int feed_uuid, int feed_event_uuid);
    // The pair's next query goes out ms milliseconds from now.
    void delayFeedBack(int feed_uuid, int feed_event_uuid, int ms);

    // "3_12" for definition 3, command 12.
    static QString workerKey(int feed_uuid, int feed_event_uuid);
    const QVector<MidCtrlInfo> &definitions() const { return m_definitions; }
    // Null when the pair has no worker.
    const FeedBackWorker *worker(int feed_uuid, int feed_event_uuid) const;
    int workerCount() const { return m_workers.size(); }

signals:
    // One answer of a central-control box to the query `feedEventUuid` of the
    // definition `feedUuid`.
    void signalFeedBackByteArray(int feedUuid, int feedEventUuid, const QByteArray &ba);

private:
    FeedBackManager();
    void loadFile();
    void loadScript();
    const MidCtrlInfo *findDefinition(int uuid) const;

    QString m_configFolder;
    QString m_fileName;
    FeedBackMessageClient *m_client;
    JsManager *m_js;
    QVector<MidCtrlInfo> m_definitions;
    QHash<QString, FeedBackWorker *> m_workers;
    QMetaObject::Connection m_relay;
};
