/*
 * Works through the requests queued in OnvifClient one at a time: a LAN search, a batch of camera
 * logins, a PTZ or imaging command. wake takes a request and sets m_busy, the work goes on in
 * callbacks of the backend, and done clears the flag and queues the next wake; every way through a
 * request must therefore end in done, unless the client is stopping. A batch goes from nextCamera
 * through testOpen to cameraOk or cameraFailed, which share m_batch, m_index and m_info. cameraOk
 * stores the service addresses it learned, and runPtz reads them back, asking the camera only for
 * those still missing.
 */
#include "sources/onvifworker.h"

#include <cstring>

#include <QDateTime>
#include <QDebug>
#include <QMetaObject>
#include <QStringList>
#include <QUrl>

#include "app/globaldata.h"
#include "app/urlhelpers.h"
#include "db/sourceipcextensiontable.h"
#include "sources/cameraurl.h"
#include "sources/ipccamerarecords.h"
#include "sources/newsourcerecords.h"
#include "sources/onvifbackend.h"
#include "sources/onvifclient.h"
#include "sources/onvifdevinfo.h"
#include "sources/onvifptzrequest.h"
#include "sources/rtsptestopener.h"

namespace {

// Source ids of the address cache hold 39 characters.
constexpr int kCachedIdLength = 39;

// The length is bounded by the field, so a field filled to its last byte without a zero is still
// read only up to its end.
template <std::size_t N> QString fieldText(const char (&field)[N])
{
    return QString::fromUtf8(field, int(qstrnlen(field, N)));
}

// Copies at most N - 1 bytes, whole characters only; the rest stays zero.
template <std::size_t N> void setField(char (&field)[N], const QString &text)
{
    // Clearing first supplies the terminating zero and removes the rest of a longer earlier text,
    // which matters because these structs are sent and stored whole.
    std::memset(field, 0, N);
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > int(N) - 1) {
        int cut = int(N) - 1;
        // Steps back over UTF-8 continuation bytes. With N = 4, the text "abé" has 4 bytes and the
        // cut starts at 3, inside the é; it moves to 2, and "ab" remains.
        while (cut > 0 && (uchar(utf8.at(cut)) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    std::memcpy(field, utf8.constData(), std::size_t(utf8.size()));
}

// Strictly less, to leave room for the zero: a field of 128 bytes takes 127. Bytes are counted,
// not characters. Callers ask this before setField where a shortened address would be a wrong one.
template <std::size_t N> bool fits(const char (&)[N], const QString &text)
{
    return text.toUtf8().size() < int(N);
}

// Bounded on both sides: reading ends at fromSize if the source has no zero, and writing leaves
// the last byte of the target zero.
template <std::size_t N> void copyField(char (&to)[N], const char *from, std::size_t fromSize)
{
    std::memset(to, 0, N);
    std::memcpy(to, from, std::min<std::size_t>(qstrnlen(from, uint(fromSize)), N - 1));
}

// The stored service addresses of a camera source; all empty when none.
SQLiteDB::SourceIpcExtensionInfo storedRow(const QString &sourceId)
{
    SQLiteDB::SourceIpcExtensionInfo row;
    std::memset(&row, 0, sizeof row);
    SQLiteDB::SourceIpcExtensionTable().getOne(sourceId.left(kCachedIdLength).toUtf8().constData(), &row);
    // An empty id is the sign that no row was found; the row is then cleared so that callers see
    // only empty addresses.
    if (!row.id[0])
        std::memset(&row, 0, sizeof row);
    return row;
}

RespMsg reply(int type, const QByteArray &data = QByteArray())
{
    RespMsg msg;
    msg.type = type;
    msg.data = data;
    return msg;
}

// Makes a copy of the whole struct, so m_info can be reused for the next camera while the message
// is still on its way.
QByteArray bytesOf(const OnvifAuthInfo &info)
{
    return QByteArray(reinterpret_cast<const char *>(&info), int(sizeof info));
}

} // namespace

OnvifWorker::OnvifWorker(OnvifClient *client) : m_client(client)
{
    std::memset(&m_info, 0, sizeof m_info);
}

OnvifWorker::~OnvifWorker() = default;

OnvifBackend *OnvifWorker::backend()
{
    // Made on first use, in the worker's thread, with the network objects
    // it makes.
    if (!m_backend)
        m_backend = new OnvifBackend(m_client->settings().backend, this);
    return m_backend;
}

// Asked again at several steps, because a stop can come while a chain of callbacks is under way.
bool OnvifWorker::stopping() const
{
    return m_client->m_stopping.load();
}

// Starts the next request if none is running. A request that ends within its own call has already
// cleared m_busy, and the loop simply takes the next one; otherwise the loop ends and done brings
// the worker back here.
void OnvifWorker::wake()
{
    if (m_busy || stopping())
        return;
    ReqMsg msg;
    // Anything queued while a request ran is taken here, before the worker
    // goes back to waiting.
    while (!m_busy && !stopping() && m_client->takeRequest(&msg)) {
        switch (msg.type) {
        // Ends at once and does not set m_busy, so the loop goes straight on.
        case OnvifClient::EndRun:
            m_client->endRun();
            break;
        case OnvifClient::LanProbe:
            m_busy = true;
            runLanProbe();
            break;
        case OnvifClient::Authenticate:
            m_busy = true;
            runBatch(msg.data);
            break;
        case OnvifClient::Ptz:
            // runPtz copies a full request out of the data, so a shorter one is dropped here,
            // before m_busy is set; nothing would clear the flag afterwards.
            if (msg.data.size() >= int(sizeof(OnvifPtzRequest))) {
                m_busy = true;
                runPtz(msg.data);
            }
            break;
        default:
            break;
        }
    }
}

void OnvifWorker::done()
{
    // Has to be cleared before the queued call arrives, since wake returns at once while it is
    // set.
    m_busy = false;
    // Through the event queue, so that a run of requests that end at once
    // does not nest.
    QMetaObject::invokeMethod(this, "wake", Qt::QueuedConnection);
}

// --- LAN probe ------------------------------------------------------------

void OnvifWorker::runLanProbe()
{
    const QString local = GlobalData::getInstance()->m_localCommIp;
    qInfo().noquote() << "prob_lan_dev " << local << QDateTime::currentMSecsSinceEpoch();
    backend()->probeLan(local, [this, local](int status, const QMap<QString, OnvifDevInfo> &found) {
        QByteArray data;
        // A failed search is still answered, with empty data, so the receiver is not left waiting.
        if (status >= 0) {
            // The records follow each other without a header; three cameras make 1152 bytes, and
            // the receiver gets the count from the size.
            for (const OnvifDevInfo &info : found)
                data.append(reinterpret_cast<const char *>(&info), int(sizeof info));
        }
        qInfo().noquote() << "prob_lan_dev2 " << local << status << QDateTime::currentMSecsSinceEpoch();
        // Cleared before the answer goes out, so that the receiver can
        // search again as soon as it has it.
        m_client->lanProbeAnswered();
        emit m_client->signalRespMsg(0, reply(OnvifClient::LanProbe, data));
        done();
    });
}

// --- Authentication batch -------------------------------------------------

void OnvifWorker::runBatch(const QByteArray &data)
{
    // Stays set for the whole batch; nextCamera clears it after the last camera.
    m_client->m_authenticating = true;
    // Whole records only; the remainder of the division is ignored. With no record at all,
    // nextCamera goes straight to AuthFinished.
    const int n = data.size() / int(sizeof(OnvifAuthRequest));
    m_batch.resize(n);
    if (n > 0)
        std::memcpy(m_batch.data(), data.constData(), std::size_t(n) * sizeof(OnvifAuthRequest));
    m_index = 0;
    nextCamera();
}

void OnvifWorker::nextCamera()
{
    // A stopping client gets neither further results nor AuthFinished; the batch just ends here.
    if (stopping())
        return;
    // The end of the batch. The flag is cleared before the signal, so a receiver that reacts
    // directly already finds the batch over.
    if (m_index >= m_batch.size()) {
        m_batch.clear();
        m_client->m_authenticating = false;
        emit m_client->signalRespMsg(0, reply(OnvifClient::AuthFinished));
        done();
        return;
    }
    const OnvifAuthRequest &request = m_batch.at(m_index);
    // Cleared for each camera, so that a result never carries addresses or video data of the
    // camera before it.
    std::memset(&m_info, 0, sizeof m_info);
    copyField(m_info.id, request.id, sizeof request.id);
    copyField(m_info.ip, request.ip, sizeof request.ip);
    copyField(m_info.webServiceAddress, request.serviceAddress, sizeof request.serviceAddress);
    copyField(m_info.user, request.user, sizeof request.user);
    copyField(m_info.password, request.password, sizeof request.password);
    const QString user = fieldText(m_info.user);
    const QString password = fieldText(m_info.password);
    // The address found at discovery comes first; one stored at an earlier login is used only when
    // the request brings none.
    QString known = fieldText(m_info.webServiceAddress);
    if (known.isEmpty())
        known = fieldText(storedRow(fieldText(m_info.id)).web_svc);

    // Each step needs the address found by the one before: device service, media service, video
    // parameters, stream address. The first failure ends the camera through cameraFailed. The
    // callbacks hold copies of user and password and write to m_info, which stays this camera's
    // because the next one starts only after cameraOk or cameraFailed.
    backend()->getWebServiceAddr(fieldText(m_info.ip), known, user, password, [=](int status, const QString &device) {
        // An address too long for its field counts as a failure, since setField would shorten it
        // silently.
        if (status != OnvifBackend::kSuccess || !fits(m_info.webServiceAddress, device))
            return cameraFailed();
        setField(m_info.webServiceAddress, device);
        backend()->getMediaServiceAddr(device, user, password, [=](int status, const QString &media) {
            if (status != OnvifBackend::kSuccess || !fits(m_info.mediaServiceAddress, media))
                return cameraFailed();
            setField(m_info.mediaServiceAddress, media);
            backend()->getVideoParam(media, user, password, [=](int status, const OnvifVideoParam &param) {
                if (status != OnvifBackend::kSuccess)
                    return cameraFailed();
                m_info.video = param;
                backend()->getMediaUri(media, user, password, [=](int status, const QString &uri) {
                    // A longer address would be cut into another one.
                    if (status != OnvifBackend::kSuccess || !fits(m_info.mainUri, uri))
                        return cameraFailed();
                    setField(m_info.mainUri, uri);
                    testOpen(uri);
                });
            });
        });
    });
}

void OnvifWorker::testOpen(const QString &uri)
{
    const QString user = fieldText(m_info.user);
    const QString password = fieldText(m_info.password);
    // The address reported by the camera is combined with the login for this test only;
    // m_info.mainUri stays as the camera gave it.
    const QString address = CameraUrl::withCredentials(uri, user, password);
    QString error;
    // Blocks this thread up to its deadline; nothing else waits on it.
    if (!RtspTestOpener::open(address, m_client->settings().open, &error)) {
        // The camera took the user and password; its stream is what failed.
        qWarning().noquote() << "camera" << fieldText(m_info.ip) << ": the stream did not open:" << error;
        return cameraFailed(OnvifClient::AuthStreamNotOpened);
    }
    const QString media = fieldText(m_info.mediaServiceAddress);
    // The second stream is optional: if it is missing or too long, subUri stays empty and the
    // camera still succeeds.
    backend()->getSubMediaUri(media, user, password, [this](int status, const QString &sub) {
        if (status == OnvifBackend::kSuccess && fits(m_info.subUri, sub))
            setField(m_info.subUri, sub);
        cameraOk();
    });
}

// Reports one camera and moves on; a failure does not end the batch. The result holds whatever the
// earlier steps had already filled in, so the receiver can tell which camera it was.
void OnvifWorker::cameraFailed(OnvifClient::AuthError error)
{
    if (stopping())
        return;
    emit m_client->signalRespMsg(error, reply(OnvifClient::AuthResult, bytesOf(m_info)));
    ++m_index;
    // Queued, so the backend's callback returns before the next camera starts and a long batch
    // does not deepen the stack.
    QMetaObject::invokeMethod(this, [this]() { nextCamera(); }, Qt::QueuedConnection);
}

void OnvifWorker::cameraOk()
{
    if (stopping())
        return;
    // The camera's own service addresses, for its PTZ and imaging later: a
    // service on a port other than 80 is known only from here. Kept under the
    // camera's identifier (its next authentication) and under the id its
    // source will have, the digest of the address the camera page makes of
    // this very result.
    const QString web = fieldText(m_info.webServiceAddress);
    const QString media = fieldText(m_info.mediaServiceAddress);
    QStringList ids{fieldText(m_info.id)};
    DataSSV_Source_DevInfo record;
    // The second id exists only if a record with a main stream address can be made from the
    // result; otherwise the camera's identifier is the only key.
    if (IpcCameraRecords::fromAuthInfo(m_info, &record) && record.media_url[0])
        ids << QString::fromLatin1(NewSourceRecords::sourceId(record.media_url));
    for (const QString &full : qAsConst(ids)) {
        // Cut in the same way as in storedRow and runPtz; a key of another length would not be
        // found again.
        const QString id = full.left(kCachedIdLength);
        if (id.isEmpty())
            continue;
        SQLiteDB::SourceIpcExtensionInfo row = storedRow(id);
        // Leaving an unchanged row alone also keeps the PTZ and imaging addresses that a command
        // has added to it since.
        if (fieldText(row.web_svc) == web && fieldText(row.media_svc) == media)
            continue;
        // With another device or media service, the old PTZ and imaging addresses no longer belong
        // to it; they are emptied and looked up again at the next command.
        std::memset(&row, 0, sizeof row);
        setField(row.id, id);
        setField(row.web_svc, web);
        setField(row.media_svc, media);
        if (SQLiteDB::SourceIpcExtensionTable().add(&row) != 0)
            qWarning().noquote() << "camera" << fieldText(m_info.ip) << ": its service addresses were not stored";
    }
    emit m_client->signalRespMsg(OnvifClient::AuthOk, reply(OnvifClient::AuthResult, bytesOf(m_info)));
    ++m_index;
    QMetaObject::invokeMethod(this, [this]() { nextCamera(); }, Qt::QueuedConnection);
}

// --- PTZ ------------------------------------------------------------------

void OnvifWorker::runPtz(const QByteArray &data)
{
    OnvifPtzRequest request;
    // Copied out rather than read in place, as the data need not be aligned for the struct. wake
    // has checked the size.
    std::memcpy(&request, data.constData(), sizeof request);
    qInfo().noquote() << "OnvifClient::ptz_control1" << request.code << request.speed;
    const QString sourceId = fieldText(request.sourceId);
    if (sourceId.isEmpty()) {
        qInfo("OnvifClient::ptz_control exit 0");
        return done();
    }
    char userField[32] = {};
    char passwordField[32] = {};
    char hostField[20] = {};
    int port = 0;
    int rtmp = 0;
    // The parser is given only a pointer for the address, so a field without a zero is refused
    // before it could be read past its end.
    const bool terminated = qstrnlen(request.url, sizeof request.url) < sizeof request.url;
    if (!terminated
        || parseRtspUrl(request.url, userField, sizeof userField, passwordField, sizeof passwordField, hostField,
                        sizeof hostField, &port, &rtmp)
               != kUrlParsed) {
        qInfo("OnvifClient::ptz_control exit 1");
        return done();
    }
    // Stored addresses carry their credentials percent-encoded.
    const QString user = QUrl::fromPercentEncoding(QByteArray(userField));
    const QString password = QUrl::fromPercentEncoding(QByteArray(passwordField));
    const QString host = QString::fromLatin1(hostField);
    // Plain copies, because the callbacks below run after this function has returned and request
    // is gone.
    const int code = request.code;
    const float speed = request.speed;
    const int preset = request.preset;

    // Sends the command once the addresses are known. Each backend call gets logged as its
    // callback, and that is what ends the request.
    auto act = [this, user, password, code, speed, preset](const SQLiteDB::SourceIpcExtensionInfo &row) {
        qInfo().noquote() << "OnvifClient::ptz_control" << code << speed;
        const QString ptz = fieldText(row.ptz_url);
        const QString media = fieldText(row.media_svc);
        const QString imaging = fieldText(row.image_url);
        auto logged = [this, code](int status) {
            // What was not sent has its reason in the log already.
            if (status != OnvifBackend::kSuccess && status != OnvifBackend::kNotSent)
                qWarning().noquote() << "OnvifClient::ptz_control failed" << code;
            done();
        };
        OnvifBackend *b = backend();
        switch (code) {
        case OnvifClient::PtzHome:
            return b->ptzGotoHome(ptz, media, user, password, speed, logged);
        case OnvifClient::PtzUp:
        case OnvifClient::PtzDown:
        case OnvifClient::PtzLeft:
        case OnvifClient::PtzRight:
        case OnvifClient::PtzZoomIn:
        case OnvifClient::PtzZoomOut:
        case OnvifClient::PtzUpLeft:
        case OnvifClient::PtzUpRight:
        case OnvifClient::PtzDownLeft:
        case OnvifClient::PtzDownRight:
            return b->ptzMove(ptz, media, user, password, code, speed, logged);
        case OnvifClient::PtzStop:
            return b->ptzStop(ptz, media, user, password, logged);
        case OnvifClient::PtzSetPreset:
            return b->ptzSetPreset(ptz, media, user, password, preset, logged);
        case OnvifClient::PtzGotoPreset:
            return b->ptzGotoPreset(ptz, media, user, password, preset, logged);
        // Focus and iris belong to the imaging service, so they go to its address rather than to
        // the PTZ one.
        case OnvifClient::PtzFocusNear:
        case OnvifClient::PtzFocusFar:
        case OnvifClient::PtzIrisOpen:
        case OnvifClient::PtzIrisClose:
            return b->imagingSetting(imaging, media, user, password, code, speed, logged);
        case OnvifClient::PtzStopZoom:
            return b->ptzStopZoom(ptz, media, user, password, logged);
        // No backend call is made for an unknown code, so no callback would come; the request is
        // ended here.
        default:
            return done();
        }
    };

    SQLiteDB::SourceIpcExtensionInfo row;
    std::memset(&row, 0, sizeof row);
    const QString cacheId = sourceId.left(kCachedIdLength);
    SQLiteDB::SourceIpcExtensionTable().getOne(cacheId.toUtf8().constData(), &row);
    // Only a complete row allows the command to go ahead when the camera does not answer the first
    // question.
    const bool complete = row.id[0] && row.web_svc[0] && row.media_svc[0] && row.ptz_url[0] && row.image_url[0];

    // Every failed lookup leaves through here, so that done is called and the next request can
    // start.
    auto exitWith = [this](const char *line) {
        qInfo("%s", line);
        done();
    };
    // Stores what was looked up, then acts.
    auto keep = [this, cacheId, act](SQLiteDB::SourceIpcExtensionInfo row) {
        // Set again because withService may have cleared the row together with its id.
        setField(row.id, cacheId);
        // A failed store costs only a new lookup next time; the command is still carried out.
        if (SQLiteDB::SourceIpcExtensionTable().add(&row) != 0)
            qWarning("OnvifClient::ptz_control: the service addresses were not stored");
        act(row);
    };
    // The lookup steps are defined last to first, as each one captures the next. The row is handed
    // on by value and gains one address per step; an address already present is not asked for
    // again.
    auto imagingStep = [=](SQLiteDB::SourceIpcExtensionInfo row) {
        if (row.image_url[0])
            return keep(row);
        // The callback is mutable because it fills in its own copy of the row.
        backend()->getImagingUri(fieldText(row.web_svc), user, password,
                                 [=](int status, const QString &imaging) mutable {
                                     if (status != OnvifBackend::kSuccess || !fits(row.image_url, imaging))
                                         return exitWith("OnvifClient::ptz_control exit _image_url");
                                     setField(row.image_url, imaging);
                                     keep(row);
                                 });
    };
    auto ptzStep = [=](SQLiteDB::SourceIpcExtensionInfo row) {
        if (row.ptz_url[0])
            return imagingStep(row);
        backend()->getPtzUri(fieldText(row.web_svc), user, password, [=](int status, const QString &ptz) mutable {
            if (status != OnvifBackend::kSuccess || !fits(row.ptz_url, ptz))
                return exitWith("OnvifClient::ptz_control exit _ptz_url");
            setField(row.ptz_url, ptz);
            imagingStep(row);
        });
    };
    // The first of the lookups. After a fresh login the row has the device and media addresses
    // only: this step is passed over, the next two ask for PTZ and imaging, and keep stores the
    // full row.
    auto mediaStep = [=](SQLiteDB::SourceIpcExtensionInfo row) {
        if (row.media_svc[0])
            return ptzStep(row);
        backend()->getMediaServiceAddr(fieldText(row.web_svc), user, password,
                                       [=](int status, const QString &media) mutable {
                                           if (status != OnvifBackend::kSuccess || !fits(row.media_svc, media))
                                               return exitWith("OnvifClient::ptz_control exit _media_svc");
                                           setField(row.media_svc, media);
                                           ptzStep(row);
                                       });
    };
    // The device service found at discovery or authentication is the one
    // asked; asking its clock first (once per run) makes every signature of
    // the run carry the camera's time.
    auto withService = [=](const QString &known) {
        backend()->getWebServiceAddr(host, known, user, password,
                                     [=](int status, const QString &web) mutable {
                                         // Without an answer an incomplete row cannot be filled,
                                         // so the command is given up; a complete one is used as
                                         // it is.
                                         if (status != OnvifBackend::kSuccess) {
                                             if (!complete)
                                                 return exitWith("OnvifClient::ptz_control exit _web_svc");
                                             qWarning().noquote() << "OnvifClient::ptz_control: the camera's clock is "
                                                                     "not known; signing with ours";
                                             return act(row);
                                         }
                                         if (!fits(row.web_svc, web))
                                             return exitWith("OnvifClient::ptz_control exit _web_svc");
                                         if (fieldText(row.web_svc) != web) {
                                             // Another device service: what was
                                             // stored beside the old one is not
                                             // its.
                                             std::memset(&row, 0, sizeof row);
                                             setField(row.web_svc, web);
                                         }
                                         // Nothing was looked up, so the row is used without being
                                         // stored again.
                                         if (row.media_svc[0] && row.ptz_url[0] && row.image_url[0])
                                             return act(row);
                                         mediaStep(row);
                                     });
    };
    if (row.web_svc[0])
        return withService(fieldText(row.web_svc));
    // Nothing stored (a camera typed in or imported, not authenticated
    // here): the camera is asked where its service is. An address made up
    // from the stream's host would only reach cameras that happen to serve on
    // port 80, and fail every other one on each press.
    backend()->probeHost(host, [=](int status, const QString &service) {
        if (status != OnvifBackend::kSuccess || service.isEmpty())
            return exitWith("OnvifClient::ptz_control exit _web_svc: the camera names no service address");
        // The row has no device address yet, so withService sees a different one, starts from an
        // empty row and looks up the rest.
        withService(service);
    });
}
