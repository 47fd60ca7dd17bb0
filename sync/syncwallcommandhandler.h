#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QString>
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
// GUI thread.
class SyncWallCommandHandler
{
public:
    // The pushes being received hold at most this many frames together (about
    // 1 KiB each); a push that would pass it is dropped whole.
    static constexpr int kMaxPushSteps = 10000;
    // A push that has had no frame for this long is given up (its peer went).
    static constexpr int kPushIdleMs = 60000;

    explicit SyncWallCommandHandler(SyncTcpJsonDataProcManager *manager);

    // True when `cmd` is a wall command: it was applied, or ignored for a
    // missing key or a wall type other than 0 and 1. False for other names.
    bool handle(QJsonObject &obj, const QString &cmd);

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

    // A scene push being received for one wall or matrix.
    struct ScenePush
    {
        QVector<SQLiteDB::SyncedSceneStep> steps;
        // The "clearscenes" and "syncscene" commands, whose signals follow the store.
        QVector<QJsonObject> deferred;
        QElapsedTimer lastFrame;
        bool overflowed = false;
    };

    static quint64 pushKey(const Target &target);
    // The push the frame belongs to; a new one for a frame that starts a
    // push. Null when none is open and the frame starts none.
    ScenePush *pushFor(const Target &target, bool starts);
    // False (with a log line) when the push has grown past its bound.
    bool addStep(ScenePush &push, const Target &target, SQLiteDB::SyncedSceneStep step);
    void emitDeferred(const QJsonObject &cmd, const Target &target);

    static const Command kCommands[];

    SyncTcpJsonDataProcManager *m_manager;
    QHash<quint64, ScenePush> m_pushes;
};
