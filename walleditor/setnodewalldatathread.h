#pragma once

#include <atomic>

#include <QThread>

// Pushes the stored configuration of every wall to its nodes in one go
// (the "one-key configuration"), on a thread of its own, and emits finish
// when it has ended. This build has no push of a whole stored wall yet:
// the thread pushes nothing, says so in the log and through pushed(), and
// ends at once, so that the caller tells the operator rather than report a
// configuration that was never sent.
class SetNodeWallDataThread : public QThread
{
    Q_OBJECT
public:
    explicit SetNodeWallDataThread(QObject *parent = nullptr);
    ~SetNodeWallDataThread() override;

    // Starts the push unless it runs (the priority is the caller's).
    void startThread();
    // After finish: whether anything was pushed to a node.
    bool pushed() const { return m_pushed.load(); }

signals:
    void finish();

protected:
    void run() override;

private:
    std::atomic<bool> m_pushed{false};
};
