#pragma once

#include <QObject>
#include <QString>

#include "db/sourceinfo.h"

// The process-wide source-polling manager: a polling source shows its sub
// sources in turn, each for its dwell time. The polling workers are not
// built yet, so no polling source runs and none is reported.
class SourcePollManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call and kept for the run.
    static SourcePollManager *getInstance();

    // Nonzero when a polling worker runs for the polling source; its sub
    // source now shown is then copied to `out`. Zero otherwise, `out`
    // untouched.
    int getCurrentSource(const QString &pollingSourceId, SourceInfo *out) const;

signals:
    // The polling source now shows this sub source.
    void signalUpdateState(const QString &pollingSourceId, const QString &subSourceId);

private:
    SourcePollManager() = default;
};
