#pragma once

#include <QObject>

// The process-wide scene-polling manager: one polling plan per wall at most.
// No plan runs in this build yet; ending a wall's plan still tells its
// listeners, so callers that stop a wall before deleting it behave the same
// whether a plan ran or not.
class PollManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call and kept for the run.
    static PollManager *getInstance();

    // Stops the scene polling plan of one wall (wallType 1: splicing wall)
    // and then emits signalEndWallPlan, also when no plan was running.
    void endWallPlan(int wallType, int wallId);

signals:
    void signalEndWallPlan(int wallType, int wallId);

private:
    PollManager() = default;
};
