#pragma once

#include <QJsonObject>
#include <QString>

class SyncTcpJsonDataProcManager;

// Applies the wall commands that a management node sends ("openwindow",
// "changewindow", "savescene"...): checks the command's required keys,
// writes the change to the wall tables (wall type 1) or the matrix tables
// (wall type 0), and emits the manager's signal for it, before or after the
// change as each command needs. Nothing is sent on to the nodes or peers.
// GUI thread.
class SyncWallCommandHandler
{
public:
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

    static const Command kCommands[];

    SyncTcpJsonDataProcManager *m_manager;
};
