#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>

#include "deviceconfig/devicerequest.h"

class SearchThread;
class UDPClient;
class UdpSearchThread;

// Sends the requests of the device configuration window, each by its
// device's path: unicast requests through the UdpSearchThread to UDP 7000,
// the others through the SearchThread to the group (never by broadcast), the
// JSON commands through the UDPClient to UDP 6004. Pauses between requests
// run on a timer, so the GUI thread never sleeps; plans queue behind each
// other in the order they were submitted. Nothing is awaited from the devices.
class DeviceRequestSender : public QObject
{
    Q_OBJECT
public:
    explicit DeviceRequestSender(QObject *parent = nullptr);
    ~DeviceRequestSender() override;

    void setSearchThread(SearchThread *thread);
    void setUdpSearchThread(UdpSearchThread *thread);
    void setUdpClient(UDPClient *client);

    // Queues a plan; signalPlanSent follows once its last request is out. An
    // empty plan sends nothing and signals nothing.
    void submit(const QList<DeviceRequest> &plan);
    // One request at once, outside the queue (selection).
    void sendNow(const DeviceRequest &request);
    // A question whose answer only fills in a row (the user information). It
    // is held while rows keep coming and goes out with the others held once
    // none has been asked for kAskQuietMs, or kAskLatestMs after the first was
    // held: a burst of search replies fills the table before the devices are
    // asked, and a long trickle of rows still gets its answers meanwhile.
    void ask(const DeviceRequest &request);
    // Forgets what is held (the rows it was for are gone).
    void dropHeldAsks();
    int heldAskCount() const { return m_held.size(); }

    bool isBusy() const { return !m_queue.isEmpty(); }

    static constexpr quint16 kJsonPort = 6004;
    static constexpr int kAskQuietMs = 20;
    static constexpr int kAskLatestMs = 200;

signals:
    void signalPlanSent();

private:
    struct Step
    {
        DeviceRequest request;
        bool lastOfPlan = false;
        bool waited = false;
    };

    void drain();
    // Sends what is held now, in the order it was asked.
    void sendHeldAsks();
    void sendJson(const QString &ip, const QByteArray &json);
    // Those of one route only (unicast or not).
    void dropHeldAsksOfRoute(bool unicast);

    QPointer<SearchThread> m_searchThread;
    QPointer<UdpSearchThread> m_udpSearchThread;
    QPointer<UDPClient> m_udpClient;
    QQueue<Step> m_queue;
    QTimer m_pause;
    QList<DeviceRequest> m_held;
    QTimer m_askQuiet;
    QTimer m_askLatest;
};
