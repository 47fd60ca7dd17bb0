#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

// The nodes of one wall whose piece of a background picture is being
// uploaded, until each has answered. The uploader reports every node's
// result to every canvas, so a result for a node not pending here (another
// wall's, or a second one for a node that answered) is not counted. A new
// upload starts the list afresh. Results may be handled from any thread.
class BackgroundUploadTracker
{
public:
    enum Outcome {
        NotPending, // no node of this upload, or answered already
        Waiting,    // counted; other nodes have not answered yet
        Finished    // the last pending node answered
    };

    void start(const QStringList &ips);
    Outcome result(const QString &ip, bool ok);

    bool isWaiting() const;
    QStringList pending() const;
    // The nodes whose upload failed since the last start, in answer order.
    QStringList failed() const;

private:
    mutable QMutex m_mutex;
    QStringList m_pending;
    QStringList m_failed;
};
