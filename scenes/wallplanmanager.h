#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The process-wide recall of the scenes a polling plan steps to while no
// control page shows the walls (GlobalData's page-shown flag is not 1): the
// scene is recalled in the database and every node of the wall is told to
// show it, all from one socket. While a page is shown its own wall views
// apply the steps.
class WallPlanManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call, connected to the polling manager's steps.
    static WallPlanManager *getInstance();

    // One "callscene" datagram to UDP port 6004 of the node; type 0 matrix
    // output, 1 node of a splicing wall, 2 audio node of a splicing wall.
    static bool sendCallScene(const QString &ip, int sceneID, int type);
    // The compact command text: {"cmd":"callscene","id":sceneID,"type":type}.
    static QByteArray callSceneCommand(int sceneID, int type);

    static constexpr int kMatrixOutput = 0;
    static constexpr int kWallNode = 1;
    static constexpr int kAudioNode = 2;

public slots:
    // Every wall type other than 0 is a splicing wall here.
    void onCallScene(int wallType, int wallID, int sceneID);

private:
    WallPlanManager() = default;
};
