#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QVector>

#include "db/outputtable.h"
#include "db/sourcetable.h"
#include "db/sourceinfo.h"
#include "net/allvencattrnode.h"
#include "net/devnetstate.h"

class DevsMantainJsonProc;
class DevsMantainProc;

// Keeps two facts about the installation's devices fresh while the control
// client runs: which output devices are online (a query to each every 15 s,
// changes reported with updateDevsState) and the stream sizes each encoder
// really delivers (asked every 5 s, stored in its source row). Nothing runs
// until a resume; only the control client's main window starts it.
class DevsMantain : public QObject
{
    Q_OBJECT
public:
    static constexpr int kOnlineIntervalMs = 15000;
    static constexpr int kEncoderIntervalMs = 5000;
    static constexpr int kResumeDelayMs = 10;
    // Changed encoder sizes are written together, this long after the first
    // of them: a thousand answers in one transaction rather than a thousand.
    static constexpr int kWriteDelayMs = 100;

    // The process's object, on the process's two transports; created on first
    // use and kept for the run.
    static DevsMantain *getInstance();

    DevsMantain(DevsMantainProc *binary, DevsMantainJsonProc *json, QObject *parent = nullptr);
    ~DevsMantain() override;

    // The output devices of the database become the online cycle's list.
    void loadOutputList();
    // The encoder sources become the encoder cycle's list; the user's sources
    // are the records the answers update.
    void loadEncoderList(int userId);
    void clearOutputList();
    void clearEncoderList();

    // A pause stops the timer; a cycle under way still ends, without
    // arming the next. A resume starts the next cycle at once.
    void pauseOnlineCheck();
    void resumeOnlineCheck();
    void pauseEncoderCheck();
    void resumeEncoderCheck();

    // Tests shorten the pauses between cycles.
    void setIntervals(int onlineMs, int encoderMs);

    QVector<DevNetState> outputStates() const { return m_outputStates; }
    // What the last finished cycle found: during a cycle the states under
    // way read offline until their answers come, and only changes are
    // reported at its end, so a view built meanwhile starts from these.
    QVector<DevNetState> knownStates() const { return m_onlineCycleRunning ? m_prevStates : m_outputStates; }
    QList<SourceInfo> userSources();
    bool isOnlineCycleRunning() const { return m_onlineCycleRunning; }
    bool isEncoderCycleRunning() const { return m_encoderCycleRunning; }
    bool isOnlineTimerActive() const { return m_onlineTimer.isActive(); }
    bool isEncoderTimerActive() const { return m_encoderTimer.isActive(); }
    // Online timer shots that found no device to ask.
    int idleOnlineTicks() const { return m_idleOnlineTicks; }

signals:
    // The output devices whose state changed in the last cycle (also none).
    void updateDevsState(const QVector<DevNetState> &states);
    void sourceAttrFinish();

public slots:
    void onTimeOut();
    void onlineReturn(const QString &ip);
    void onFinish();
    void onEncoderTimeOut();
    void onEncoderSourceAttr(const AllVencAttrNode &node);
    void onEncoderSourceAttrFinish();

private:
    void clearOutputStates();
    void writeEncoderSizes();
    // The first user encoder source with the address, or null.
    SourceInfo *userEncoder(const QByteArray &ip);

    QVector<DevNetState> m_outputStates;
    QVector<DevNetState> m_prevStates;
    QVector<DevNetState> m_changedStates;
    QHash<QString, int> m_outputIndex; // ip -> first output state with it
    DevsMantainProc *m_binary;
    QTimer m_onlineTimer;
    bool m_onlinePaused = true;
    bool m_encoderPaused = true;
    bool m_onlineCycleRunning = false;
    bool m_encoderCycleRunning = false;
    QVector<SQLiteDB::OutputInfo> m_outputs;
    QList<SourceInfo> m_userSources;
    QList<SourceInfo> m_encoderSources;
    QTimer m_encoderTimer;
    QMutex m_mutex;
    // Sizes answered but not yet stored, in answer order, one per address.
    QList<SQLiteDB::SourceEncSizes> m_pendingSizes;
    QHash<QByteArray, int> m_pendingIndex;
    QTimer m_writeTimer;
    DevsMantainJsonProc *m_json;
    int m_idleOnlineTicks = 0;
    int m_onlineIntervalMs = kOnlineIntervalMs;
    int m_encoderIntervalMs = kEncoderIntervalMs;
};
