#pragma once

#include <atomic>

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include "app/reqmsg.h"
#include "app/respmsg.h"
#include "sources/onvifbackend.h"
#include "sources/rtsptestopener.h"

class OnvifWorker;

// The one worker that talks to IP cameras. Requests go into a queue (at most
// 51 wait; one LAN probe at a time) and are handled one after another in the
// worker's thread; every answer leaves through signalRespMsg, queued to the
// receiver's thread.
//
//   103 probe the LAN          -> 103: n found cameras (OnvifDevInfo, 384 bytes each)
//   110 authenticate n cameras (OnvifAuthRequest, 340 bytes each)
//                              -> 108 per camera (OnvifAuthInfo; error 0 ok, 1 failed,
//                                 2 the camera answered but its stream did not open), then 109
//   111 PTZ or imaging command (OnvifPtzRequest, 329 bytes) -> nothing back
//   102 ends a run; any other type is dropped.
//
// Created on first use by getInstance and kept for the run; the destructor
// stops the worker and waits for it.
class OnvifClient : public QThread
{
    Q_OBJECT
public:
    enum Type {
        ProbeAddresses = 101, // asked for by nothing in this build; dropped
        FoundOne = 101,
        EndRun = 102,
        LanProbe = 103,
        AuthResult = 108,
        AuthFinished = 109,
        Authenticate = 110,
        Ptz = 111,
    };
    // Command codes of a PTZ request (5 and 18 stop a move and a zoom).
    enum PtzCode {
        PtzHome = 0,
        PtzUp = 1,
        PtzDown = 2,
        PtzLeft = 3,
        PtzRight = 4,
        PtzStop = 5,
        PtzZoomIn = 6,
        PtzZoomOut = 7,
        PtzSetPreset = 8,
        PtzGotoPreset = 9,
        PtzUpLeft = 10,
        PtzUpRight = 11,
        PtzDownLeft = 12,
        PtzDownRight = 13,
        PtzFocusNear = 14,
        PtzFocusFar = 15,
        PtzIrisOpen = 16,
        PtzIrisClose = 17,
        PtzStopZoom = 18,
    };
    // The error code of a 108 reply.
    enum AuthError { AuthOk = 0, AuthFailed = 1, AuthStreamNotOpened = 2 };
    enum class Post { Accepted, QueueFull, ProbePending };

    static constexpr int kMaxWaiting = 51;

    struct Settings
    {
        OnvifBackend::Settings backend;
        RtspTestOpener::Options open; // its stop flag is the client's own
    };

    static OnvifClient *getInstance();

    explicit OnvifClient(const Settings &settings = Settings(), QObject *parent = nullptr);
    ~OnvifClient() override;

    // Stops the worker (a request under way is abandoned) and waits for it;
    // later requests are refused. The process-wide client stops so when the
    // application is about to quit.
    void stop();

    // Any thread. Refused (and dropped) when 51 requests wait (or the client
    // was stopped), or for a LAN probe while one is queued or running.
    Post postReqMsg(const ReqMsg &msg);
    int waitingCount() const;
    bool isAuthenticating() const { return m_authenticating.load(); }
    // The longest one camera of a batch can take: its six requests and the
    // test-open of its stream.
    int perCameraBoundMs() const;
    const Settings &settings() const { return m_settings; }

signals:
    void signalRespMsg(int errCode, const RespMsg &msg);
    void signalShowTextProgress(const QString &text);
    void signalFinishProbIPs();

public slots:
    void slotReqMsg(const ReqMsg &msg);
    void slotSubSearchOne();

protected:
    void run() override;

private:
    friend class OnvifWorker;

    bool takeRequest(ReqMsg *msg);
    void lanProbeAnswered() { m_lanProbePending = false; }
    void endRun()
    {
        m_probeStop = false;
        m_authenticating = false;
    }

    Settings m_settings;
    std::atomic_bool m_lanProbePending{false};
    std::atomic_bool m_authenticating{false};
    std::atomic_bool m_running{true};
    std::atomic_bool m_stopping{false};
    std::atomic_bool m_probeStop{false};
    mutable QMutex m_queueLock;
    QList<ReqMsg> m_queue;
    QMutex m_probedLock;
    int m_probedCount = 0;
    // Addresses of a probe of given addresses; nothing in this build fills them.
    QStringList m_probeAddresses;
    QStringList m_probeAddresses2;
    OnvifWorker *m_worker = nullptr;
};
