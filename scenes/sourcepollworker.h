#pragma once

#include <QMutex>
#include <QString>
#include <QThread>
#include <QVector>

#include "db/sourceinfo.h"

class QTimer;

// The thread of one polling source: its first sub source 1 ms after the
// thread starts, then each for its own dwell time, and after the last the
// first again. Each step is signalled from the worker's own thread. The GUI
// thread sets the id, the list and the second before startPoll only; the
// current record may be copied from any thread.
class SourcePollWorker : public QThread
{
    Q_OBJECT
public:
    explicit SourcePollWorker(QObject *parent = nullptr);
    ~SourcePollWorker() override;

    void setSourceId(const QString &id);
    // Back to the first entry with an all-zero current record.
    void setSourceList(const QVector<SourceInfo> &list);
    // Milliseconds a dwell second lasts (1000 unless a test shortens it).
    void setSecondMs(int ms);
    // Starts the thread unless it runs.
    void startPoll();
    // Ends the thread's event loop and waits for it; nothing when not running.
    void stopPoll();
    bool isPolling() const { return m_running != 0; }

    // 0 while the list is empty; otherwise 1 and a copy of the sub source
    // shown now (all zero before the first step) in *out.
    int getCurrentSource(SourceInfo *out) const;

    // The dwell a step is given, in seconds: a stored time of 0 or less would
    // re-arm the timer at once, so it counts as the editor's shortest dwell.
    static int effectiveDwell(int storedSeconds);
    static constexpr int kFirstStepMs = 1;
    static constexpr int kDefaultDwellSeconds = 10;

signals:
    void signalUpdateState(const QString &sourceId, const QString &subSourceId);

public slots:
    void doCallNext();

protected:
    void run() override;

private:
    QString m_source_id;
    int m_running = 0;
    int m_position = 0;
    QVector<SourceInfo> m_list;
    // Guards m_current, and m_list against readers of other threads while
    // the GUI thread replaces it.
    mutable QMutex m_recordLock;
    SourceInfo m_current{};
    QTimer *m_timer = nullptr;
    int m_secondMs = 1000;
    bool m_badDwellLogged = false;
};
