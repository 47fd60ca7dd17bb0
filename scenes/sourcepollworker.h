#pragma once

#include <QMutex>
#include <QString>
#include <QVector>

#include "db/sourceinfo.h"
#include "scenes/pollthread.h"

class QTimer;

// The thread of one polling source: its first sub source 1 ms after the
// thread starts, then each for its own dwell time, and after the last the
// first again. Each step is signalled from the worker's own thread. The GUI
// thread sets the id, the list and the second before startPoll only; the
// current record may be copied from any thread.
class SourcePollWorker : public PollThread
{
    Q_OBJECT
public:
    explicit SourcePollWorker(QObject *parent = nullptr);
    ~SourcePollWorker() override;

    void setSourceId(const QString &id);
    // Back to the first entry with an all-zero current record.
    void setSourceList(const QVector<SourceInfo> &list);

    // 0 while the list is empty; otherwise 1 and a copy of the sub source
    // shown now (all zero before the first step) in *out.
    int getCurrentSource(SourceInfo *out) const;

    static constexpr int kFirstStepMs = 1;

signals:
    void signalUpdateState(const QString &sourceId, const QString &subSourceId);

public slots:
    void doCallNext();

protected:
    void run() override;

private:
    QString m_source_id;
    int m_position = 0;
    QVector<SourceInfo> m_list;
    // Guards m_current, and m_list against readers of other threads while
    // the GUI thread replaces it.
    mutable QMutex m_recordLock;
    SourceInfo m_current{};
    QTimer *m_timer = nullptr;
    bool m_badDwellLogged = false;
};
