#pragma once

#include <QByteArray>
#include <QObject>
#include <QVector>

#include "sources/onvifauthinfo.h"
#include "sources/onvifauthrequest.h"
#include "sources/onvifclient.h"

class OnvifBackend;

// The camera client's side in its own thread: takes the queued requests one
// at a time and runs each to its end (a LAN probe, an authentication batch,
// a PTZ command) before it takes the next. Made by the client, which it
// never outlives.
class OnvifWorker : public QObject
{
    Q_OBJECT
public:
    explicit OnvifWorker(OnvifClient *client);
    ~OnvifWorker() override;

public slots:
    // A request was queued.
    void wake();

private:
    OnvifBackend *backend();
    bool stopping() const;
    void done();
    void runLanProbe();
    void runBatch(const QByteArray &data);
    void nextCamera();
    void cameraFailed(OnvifClient::AuthError error = OnvifClient::AuthFailed);
    void cameraOk();
    void testOpen(const QString &uri);
    void runPtz(const QByteArray &data);

    OnvifClient *m_client;
    OnvifBackend *m_backend = nullptr;
    bool m_busy = false;
    QVector<OnvifAuthRequest> m_batch;
    int m_index = 0;
    OnvifAuthInfo m_info;
};
