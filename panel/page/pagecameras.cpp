/*
 * Turns presses of PTZ, KVM and key buttons into requests, after checking that there is a suitable
 * source. That source is either the one in the window selected on the current wall view or the one
 * held in UIData. A refusal shows a message instead; an accepted PTZ press leaves its camera in
 * the button, where the release picks it up.
 */
#include "panel/page/pagecameras.h"

#include <cstring>

#include <QDebug>
#include <QStringList>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "panel/elements/camerarules.h"
#include "panel/elements/mousekeybutton.h"
#include "panel/elements/ptzbutton.h"
#include "sources/onvifclient.h"
#include "sources/ptzcontrolinfo.h"
#include "panel/page/pagesources.h"
#include "panel/page/pagestate.h"
#include "panel/page/pagewidget.h"

namespace {

// The length is bounded by the array size because a completely filled field may have no
// terminating zero.
QString boundedText(const char *text, size_t size)
{
    return QString::fromUtf8(text, int(strnlen(text, size)));
}

// One poster shared by all pages. While it is empty, requests go to the OnvifClient instance.
PageCameras::PtzPoster &ptzPoster()
{
    static PageCameras::PtzPoster poster;
    return poster;
}

void postPtzRequest(const QByteArray &record)
{
    const ReqMsg request{OnvifClient::Ptz, record};
    if (ptzPoster())
        ptzPoster()(request);
    else
        OnvifClient::getInstance()->postReqMsg(request);
}

} // namespace

PageCameras::PageCameras(PageWidget &page, PageState &state, PageSources &sources)
    : m_page(page), m_state(state), m_sources(sources)
{
}

void PageCameras::setPtzPoster(PtzPoster poster)
{
    ptzPoster() = std::move(poster);
}

void PageCameras::showCameraMessage(int refusal)
{
    // A refusal without a text is passed over silently.
    const char *text = CameraRules::message(CameraRules::Refusal(refusal));
    if (text)
        GlobalData::getInstance()->showInformation(PageWidget::tr("提示"), PageWidget::tr(text), Notifier::Ok);
}

bool PageCameras::pressPtz(PtzButton *button, const SourceInfo &source, bool hasWall)
{
    // A press that is refused leaves nothing for its release to stop.
    QString previousId;
    QString previousUrl;
    button->takeCamera(&previousId, &previousUrl);
    const QString id = boundedText(source.id, sizeof source.id);
    const QString url = boundedText(source.media_url, sizeof source.media_url);
    const CameraRules::Refusal refusal = CameraRules::ptzRefusal(button->m_ctrlClassify, hasWall, id, url);
    if (refusal != CameraRules::Accepted) {
        showCameraMessage(refusal);
        return false;
    }
    // Only an accepted press gets here. releasePtz() depends on this entry: without it the camera
    // would be sent no stop.
    button->rememberCamera(id, url);
    postPtzRequest(PtzControlInfo::encodePress(id, url, button->m_control, button->m_speed, button->m_preset));
    return true;
}

int PageCameras::releasePtz(PtzButton *button)
{
    // The stop goes to the camera of the press, whatever is selected now;
    // a press that was refused sent nothing to stop.
    QString id;
    QString url;
    if (!button->takeCamera(&id, &url))
        return -1;
    // A negative code means the control has nothing to send on release; the -1 also keeps
    // ptzReleased() from logging.
    const int code = PtzControlInfo::releaseCode(button->m_control);
    if (code < 0)
        return -1;
    postPtzRequest(PtzControlInfo::encodeRelease(id, url, code));
    return code;
}

void PageCameras::ptzPressed(QObject *sender)
{
    auto *button = qobject_cast<PtzButton *>(sender);
    if (!button)
        return;
    SourceInfo source;
    // Buttons of class 0 steer the source of the selected wall window and need a wall. The others
    // use the source held in UIData, so the wall check is met for them from the start.
    bool hasWall = true;
    if (button->m_ctrlClassify == 0)
        hasWall = m_state.selectedWindowSource(m_page.currentWallView(), &source);
    else
        source = UIData::getInstance()->m_selectedSource;
    // The bounds and the mask apply to the log line only; encodePress() gets the raw values. A
    // speed of 7 is logged as 0.7 and 15 as 1, a preset of 300 as 44.
    if (pressPtz(button, source, hasWall) && button->m_ctrlClassify == 0)
        qDebug().noquote() << "PageWidget::onPtzButtonPress " << button->m_control
                           << float(qBound(0, button->m_speed, 10)) / 10.0f << (button->m_preset & 0xff);
}

void PageCameras::ptzReleased(QObject *sender)
{
    auto *button = qobject_cast<PtzButton *>(sender);
    if (!button)
        return;
    const int code = releasePtz(button);
    if (code >= 0)
        qDebug().noquote() << "PageWidget::onPtzButtonRelease " << code << 0.0f << 0;
}

void PageCameras::openWindowKvm()
{
    // Both KVM entry points share this flag, so a click arriving while either is opening a preview
    // is dropped.
    if (m_state.popupBusy)
        return;
    SourceInfo source;
    const bool hasWall = m_state.selectedWindowSource(m_page.currentWallView(), &source);
    const CameraRules::Refusal refusal =
        CameraRules::windowKvmRefusal(hasWall, boundedText(source.id, sizeof source.id), source.type);
    if (refusal != CameraRules::Accepted) {
        showCameraMessage(refusal);
        return;
    }
    // No return may come between here and the reset below, or both KVM entry points would stay
    // blocked.
    m_state.popupBusy = true;
    // An accepted request still opens nothing while a preview frame exists or when the source has
    // no ip.
    if (!m_sources.previewFrame() && source.ip[0] != '\0')
        m_sources.openKvmPreview(source);
    m_state.popupBusy = false;
}

void PageCameras::openClickedKvm()
{
    if (m_state.popupBusy)
        return;
    // A copy, so a selection changed while the preview opens does not alter the source in use.
    const SourceInfo source = UIData::getInstance()->m_selectedSource;
    const CameraRules::Refusal refusal = CameraRules::clickedKvmRefusal(source.type);
    if (refusal != CameraRules::Accepted) {
        showCameraMessage(refusal);
        return;
    }
    m_state.popupBusy = true;
    if (!m_sources.previewFrame()
        && CameraRules::opensClickedKvm(boundedText(source.media_url, sizeof source.media_url),
                                        boundedText(source.ip, sizeof source.ip)))
        m_sources.openKvmPreview(source);
    m_state.popupBusy = false;
}

void PageCameras::sendMouseKeys(QObject *sender)
{
    auto *button = qobject_cast<MouseKeyButton *>(sender);
    if (!button)
        return;
    const QStringList keys = button->m_keyList;
    SourceInfo source;
    // Keys go only to the source of the selected wall window; there is no fallback to the one in
    // UIData.
    if (!m_state.selectedWindowSource(m_page.currentWallView(), &source)) {
        showCameraMessage(CameraRules::NoWall);
        return;
    }
    m_page.sendKeyCombination(source, keys);
}
