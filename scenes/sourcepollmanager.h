#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "db/sourceinfo.h"

// The process-wide source-polling manager: a polling source shows its sub
// sources in turn, each for its dwell time. The polling workers are not
// built yet; what they show now is reported here (setCurrentSource), so the
// windows of a polling source play the sub source that is on.
class SourcePollManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call and kept for the run.
    static SourcePollManager *getInstance();
    // Nonzero when the polling source shows a sub source now; that one is
    // then copied to `out`. Zero otherwise, `out` untouched.
    int getCurrentSource(const QString &pollingSourceId, SourceInfo *out) const;
    // The polling source shows this sub source from now on
    // (signalUpdateState); clearCurrentSource: it shows none.
    void setCurrentSource(const QString &pollingSourceId, const SourceInfo &subSource);
    void clearCurrentSource(const QString &pollingSourceId);

signals:
    // The polling source now shows this sub source.
    void signalUpdateState(const QString &pollingSourceId, const QString &subSourceId);

private:
    SourcePollManager() = default;

    QHash<QString, SourceInfo> m_current;
};
