#pragma once

#include <QByteArray>
#include <QObject>

// The process-wide manager of central-control feedback. Every bound page
// element connects to signalFeedBackByteArray and filters the answers by its
// own definition and event ids.
class FeedBackManager : public QObject
{
    Q_OBJECT
public:
    static FeedBackManager *getInstance();

signals:
    // One answer of a central-control box to the query `feedEventUuid` of the
    // definition `feedUuid`.
    void signalFeedBackByteArray(int feedUuid, int feedEventUuid, const QByteArray &ba);

private:
    FeedBackManager();
};
