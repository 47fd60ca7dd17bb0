#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include "db/syncedscenestep.h"

class SyncTcpJsonDataProcManager;

// Applies the wall commands that a management node sends ("openwindow",
// "changewindow", "savescene"...): checks the command's required keys,
// writes the change to the wall tables (wall type 1) or the matrix tables
// (wall type 0), and emits the manager's signal for it, before or after the
// change as each command needs. Nothing is sent on to the nodes or peers.
// A command for a wall or matrix that does not exist is logged and ignored.
// A scene push ("clearscenes" or "syncscene" ... "syncscenefinish") is kept
// until its last frame and then stored in one transaction, its signals
// following in order, so that an interrupted push leaves the old scenes.
// What the pushes keep meanwhile is bounded by its bytes: a push that passes
// the bound, or that gets no frame for a while, is dropped with one log line,
// stores nothing and frees what it held; its later frames are ignored.
// GUI thread.
class SyncWallCommandHandler
{
public:
    // The bytes the pushes being received may keep together (the records of
    // their frames and the scene names), as much as the peer channel holds.
    static constexpr qint64 kMaxStagedBytes = qint64(64) << 20;
    // A push that has had no frame for this long is dropped (its peer went).
    static constexpr int kPushStallMs = 30000;

    explicit SyncWallCommandHandler(SyncTcpJsonDataProcManager *manager);

    // True when `cmd` is a wall command: it was applied, or ignored for a
    // missing key or a wall type other than 0 and 1. False for other names.
    bool handle(QJsonObject &obj, const QString &cmd);

    // Tests lower the bounds.
    void setLimits(qint64 maxStagedBytes, int stallMs);
    // What the open pushes keep, in bytes, and how many are open (a dropped
    // push still waiting for its last frame counts, holding nothing).
    qint64 stagedBytes() const { return m_stagedBytes; }
    int openPushes() const { return m_pushes.size(); }

private:
    struct Target
    {
        int type = 0;
        int wallId = 0;
        QString outputIp;  // "outputip", empty when absent
        QString signalIp;  // the signal's text: outputIp for a matrix output
    };
    using Apply = void (SyncWallCommandHandler::*)(QJsonObject &obj, const Target &target);
    struct Command
    {
        const char *name;
        const char *const *required; // null-terminated
        Apply apply;
        bool sceneCommand;           // its signal carries no output address
    };

    void openWindow(QJsonObject &obj, const Target &target);
    void closeWindow(QJsonObject &obj, const Target &target);
    void switchVideo(QJsonObject &obj, const Target &target);
    void changeWindow(QJsonObject &obj, const Target &target);
    void clearWindows(QJsonObject &obj, const Target &target);
    void updateWinLevel(QJsonObject &obj, const Target &target);
    void openAudio(QJsonObject &obj, const Target &target);
    void adjustAudio(QJsonObject &obj, const Target &target);
    void closeAudio(QJsonObject &obj, const Target &target);
    void saveScene(QJsonObject &obj, const Target &target);
    void deleteScene(QJsonObject &obj, const Target &target);
    void callScene(QJsonObject &obj, const Target &target);
    void clearScenes(QJsonObject &obj, const Target &target);
    void syncScene(QJsonObject &obj, const Target &target);
    void syncSceneVideo(QJsonObject &obj, const Target &target);
    void syncSceneAudio(QJsonObject &obj, const Target &target);
    void syncSceneFinish(QJsonObject &obj, const Target &target);

    // A scene push being received for one wall or matrix. Its "clearscenes"
    // and "syncscene" steps give the signals that follow the store.
    struct ScenePush
    {
        QVector<SQLiteDB::SyncedSceneStep> steps;
        qint64 bytes = 0;
        QElapsedTimer lastFrame;
        // Passed the bound: kept, empty, only so that its later frames are
        // not taken for commands of their own.
        bool dropped = false;
    };

    static quint64 pushKey(const Target &target);
    // The push the frame belongs to; a new one for a frame that starts a
    // push. Null when none is open and the frame starts none.
    ScenePush *pushFor(const Target &target, bool starts);
    // Adds the step unless the push was dropped; drops the push (one log
    // line) when the step would pass the bound.
    void addStep(ScenePush &push, const Target &target, SQLiteDB::SyncedSceneStep step);
    // Frees what the push keeps.
    void release(ScenePush &push);
    void erasePush(QHash<quint64, ScenePush>::iterator it);
    // Drops the pushes that had no frame for the stall time; re-arms the
    // check while pushes are open.
    void dropStalled();
    void armStallCheck();
    void emitStep(const SQLiteDB::SyncedSceneStep &step, const Target &target);

    static const Command kCommands[];

    SyncTcpJsonDataProcManager *m_manager;
    QHash<quint64, ScenePush> m_pushes;
    qint64 m_stagedBytes = 0;
    qint64 m_maxStagedBytes = kMaxStagedBytes;
    int m_stallMs = kPushStallMs;
    QTimer m_stallCheck;
};
