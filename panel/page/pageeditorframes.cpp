/*
 * Opens, reuses and hides the page-sized child widgets for scenes, plans, overlays and grid
 * layouts. An opening passes its refusals first, then sets PageState::popupBusy, builds the frame
 * if its QPointer is null, connects it to the page, fills it for the current wall where it needs
 * one, shows it and clears the flag. The hide methods share one template that keeps the frame for
 * the next opening, while the scene preview is built anew and deleted on closing. PageState is
 * shared with the page's other helpers, so a flag set there also turns requests here into no-ops.
 */
#include "panel/page/pageeditorframes.h"

#include <QDebug>
#include <QTimer>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "overlays/newwallosdframe.h"
#include "overlays/walllayoutframe.h"
#include "overlays/walltablelogoframe.h"
#include "panel/elements/poplayoutframe.h"
#include "scenes/newplanframe.h"
#include "scenes/newsceneframe.h"
#include "scenes/scenepreviewframe.h"
#include "panel/page/pagestate.h"
#include "panel/page/pagewidget.h"

// Every opening and closing is guarded by the busy flag alone (see
// PageState).

namespace {

// The wall type that the subtitle and table-logo editors require; other types get the matrix
// message.
constexpr int kSplicingWall = 1;

void showTip(const QString &text)
{
    GlobalData::getInstance()->showInformation(PageWidget::tr("提示"), text, Notifier::Ok);
}

// Coordinates are relative to the parent page, so (0, 0) puts the frame over the page's top left
// corner. It runs when a frame is built; showing a kept frame again does not pass through here.
void fitToPage(QWidget *frame, const QSize &size)
{
    frame->resize(size);
    frame->move(0, 0);
}

// Both values must be non-negative: type 1 with id -1 counts as no wall.
bool hasCurrentWall(const PageWidget &page)
{
    return page.currentWallId() >= 0 && page.currentWallType() >= 0;
}

} // namespace

PageEditorFrames::PageEditorFrames(PageWidget &page, PageState &state) : m_page(page), m_state(state)
{
}

NewSceneFrame *PageEditorFrames::newSceneFrame() const
{
    return m_newSceneFrame;
}

NewPlanFrame *PageEditorFrames::newPlanFrame() const
{
    return m_newPlanFrame;
}

ScenePreviewFrame *PageEditorFrames::scenePreviewFrame() const
{
    return m_scenePreviewFrame;
}

NewWallOsdFrame *PageEditorFrames::wallOsdFrame() const
{
    return m_wallOsdFrame;
}

WallLayoutFrame *PageEditorFrames::wallLayoutFrame() const
{
    return m_wallLayoutFrame;
}

WallTableLogoFrame *PageEditorFrames::wallTableLogoFrame() const
{
    return m_wallTableLogoFrame;
}

PopLayoutFrame *PageEditorFrames::popLayoutFrame() const
{
    return m_popLayoutFrame;
}

// The three overlay editors refuse other node types with a message before any frame is built.
bool PageEditorFrames::nodeTypeCarriesOverlays(int nodeType)
{
    return nodeType == 4 || nodeType == 53 || nodeType == 57;
}

bool PageEditorFrames::refusedInPreLayoutMode()
{
    if (m_page.preLayoutMode() == 0)
        return false;
    showTip(PageWidget::tr("当前处于预布局模式，请先退出先"));
    return true;
}

void PageEditorFrames::openSceneEditor()
{
    // The order decides what the operator sees: without a current wall the chain stops silently,
    // whereas the pre-layout message appears even while popupBusy is set.
    if (!hasCurrentWall(m_page) || refusedInPreLayoutMode() || m_state.popupBusy)
        return;
    // Held while the frame is built and filled, so a request that arrives from inside these calls
    // returns at the check above.
    m_state.popupBusy = true;
    if (!m_newSceneFrame) {
        // The page is the Qt parent and owns the frame; the QPointer only observes it. Connecting
        // inside this branch ties the connections to the frame's creation: repeated at each
        // opening, they would run the page's slots several times for one signal.
        auto *frame = new NewSceneFrame(&m_page);
        m_newSceneFrame = frame;
        QObject::connect(frame, &NewSceneFrame::updateWallScene, &m_page, &PageWidget::slotOnUpdateScene);
        QObject::connect(frame, &NewSceneFrame::signalApplyWallScene, &m_page, &PageWidget::slotOnApplyScene);
        QObject::connect(frame, &NewSceneFrame::signalSaveWallScene, &m_page, &PageWidget::slotOnSaveScene);
        QObject::connect(frame, &NewSceneFrame::signalCallWallScene, &m_page, &PageWidget::slotOnCallScene);
        QObject::connect(frame, &NewSceneFrame::signalDeleteWallScene, &m_page, &PageWidget::slotOnDeleteScene);
        QObject::connect(frame, &NewSceneFrame::signalExit, &m_page, &PageWidget::slotOnNewSceneDlgClose);
        fitToPage(frame, m_page.targetSize());
    }
    // Runs at every opening, not just the first, because a kept frame may still hold the data of a
    // wall selected earlier.
    m_newSceneFrame->setWall(m_page.currentWallType(), m_page.currentWallId());
    m_newSceneFrame->show();
    m_state.popupBusy = false;
}

void PageEditorFrames::openPlanEditor()
{
    if (!hasCurrentWall(m_page) || refusedInPreLayoutMode() || m_state.popupBusy)
        return;
    m_state.popupBusy = true;
    if (!m_newPlanFrame) {
        auto *frame = new NewPlanFrame(&m_page);
        m_newPlanFrame = frame;
        QObject::connect(frame, &NewPlanFrame::updateWallPlan, &m_page, &PageWidget::slotOnUpdatePlan);
        QObject::connect(frame, &NewPlanFrame::signalApplyWallPlan, &m_page, &PageWidget::slotOnApplyPlan);
        QObject::connect(frame, &NewPlanFrame::signalExit, &m_page, &PageWidget::slotOnNewPlanDlgClose);
        fitToPage(frame, m_page.targetSize());
    }
    // The plan list is read again at each opening, so a kept frame follows a change of the current
    // wall.
    m_newPlanFrame->loadWallPlans(m_page.currentWallType(), m_page.currentWallId());
    m_newPlanFrame->show();
    m_state.popupBusy = false;
}

void PageEditorFrames::stopPollScenes()
{
    if (hasCurrentWall(m_page))
        emit m_page.signalStopPollScenes(m_page.currentWallType(), m_page.currentWallId());
}

// Callers must hold popupBusy and have checked that no preview exists: the pointer is overwritten
// here without deleting an earlier preview.
void PageEditorFrames::openScenePreview(int wallType, int wallId, int sceneId)
{
    auto *preview = new ScenePreviewFrame(&m_page);
    m_scenePreviewFrame = preview;
    fitToPage(preview, m_page.targetSize());
    preview->showScene(wallType, wallId, sceneId);
    // The connections follow the showing, so a signal emitted during showScene() or show() does
    // not reach the page.
    preview->show();
    // Queued: the preview is deleted only after the signal that asked for
    // the close has returned.
    QObject::connect(preview, &ScenePreviewFrame::callScene, &m_page, &PageWidget::slotOnCallScene,
                     Qt::QueuedConnection);
    QObject::connect(preview, &ScenePreviewFrame::signalHide, &m_page, &PageWidget::slotOnScenePreviewClose,
                     Qt::QueuedConnection);
}

// Call mode 1 opens a preview, whose callScene signal then goes to the page; any other mode asks
// for the scene at once, unless a preset layout is being edited. With a preview already open, mode
// 1 does nothing. The wall type is the current wall's, while the wall id comes from the caller.
void PageEditorFrames::showScenePreview(int wallId, int sceneId)
{
    if (m_state.popupBusy)
        return;
    m_state.popupBusy = true;
    if (UIData::getInstance()->m_sceneCallMode != 1) {
        if (!refusedInPreLayoutMode())
            emit m_page.signalCallScene(m_page.currentWallType(), wallId, sceneId);
    } else if (!m_scenePreviewFrame) {
        openScenePreview(m_page.currentWallType(), wallId, sceneId);
    }
    m_state.popupBusy = false;
}

// Wall type and id both come from the caller, so the scene may belong to a wall other than the
// current one.
void PageEditorFrames::callScene(int wallType, int wallId, int sceneId)
{
    if (refusedInPreLayoutMode())
        return;
    emit m_page.signalCallScene(wallType, wallId, sceneId);
}

void PageEditorFrames::closeScenePreview()
{
    m_state.popupBusy = true;
    if (ScenePreviewFrame *preview = m_scenePreviewFrame) {
        qWarning() << "slotOnScenePreviewClose" << m_state.popupClosing;
        preview->hide();
        QObject::disconnect(preview, &ScenePreviewFrame::callScene, &m_page, &PageWidget::slotOnCallScene);
        QObject::disconnect(preview, &ScenePreviewFrame::signalHide, &m_page, &PageWidget::slotOnScenePreviewClose);
        preview->deleteLater();
        // deleteLater() keeps the object alive until the event loop runs again, so the pointer is
        // cleared by hand. Otherwise showScenePreview() and scenePreviewTimeout() would still find
        // the old preview and refuse to open a new one.
        m_scenePreviewFrame = nullptr;
    }
    m_state.popupBusy = false;
    qWarning() << "slotOnScenePreviewClose end" << m_state.popupClosing;
}

void PageEditorFrames::scenePreviewTimeout()
{
    // Stopped before the checks, so the timer does not keep firing when the preview is refused;
    // the refused request is dropped, not retried.
    m_page.scenePreviewTimer()->stop();
    if (m_state.popupBusy || m_scenePreviewFrame)
        return;
    m_state.popupBusy = true;
    openScenePreview(m_page.currentWallType(), m_page.currentWallId(), m_pendingSceneId);
    m_state.popupBusy = false;
}

void PageEditorFrames::hideSceneEditor()
{
    hidePopup(m_newSceneFrame.data());
}

void PageEditorFrames::hidePlanEditor()
{
    hidePopup(m_newPlanFrame.data());
}

void PageEditorFrames::scenesChanged(int wallType, int wallId)
{
    // Type and id identify a wall together: wall 2 of type 0 is not wall 2 of type 1, and a change
    // to one must not reload the other.
    if (wallType == m_page.currentWallType() && wallId == m_page.currentWallId())
        emit m_page.signalUpdateScene();
}

// Hides without deleting, so the next opening finds the same frame. A null frame is accepted,
// which covers a close request before the first opening. While popupBusy is set the request is
// dropped rather than deferred, and the frame stays visible.
template <typename Frame>
void PageEditorFrames::hidePopup(Frame *frame)
{
    if (m_state.popupBusy)
        return;
    m_state.popupBusy = true;
    if (frame)
        frame->hide();
    m_state.popupBusy = false;
}

// Callers have already checked the wall, the node type and popupBusy. The pointer comes in by
// reference so that the member itself receives the new frame. `close` is the page slot for the
// frame's signalExit, which is taken from WallOverlayFrame, so a frame type used here must derive
// from that class. setData() runs at every opening, since wall and address may have changed.
template <typename Frame>
void PageEditorFrames::openOverlayEditor(QPointer<Frame> &frame, void (PageWidget::*close)(), const QString &ip)
{
    m_state.popupBusy = true;
    if (!frame) {
        frame = new Frame(&m_page);
        QObject::connect(frame.data(), &WallOverlayFrame::signalExit, &m_page, close);
        fitToPage(frame.data(), m_page.targetSize());
    }
    frame->setData(m_page.currentWallType(), m_page.currentWallId(), ip);
    frame->show();
    m_state.popupBusy = false;
}

void PageEditorFrames::openOsdEditor()
{
    // The wall type is tested before the node type, so a wall of another type gets the matrix
    // message rather than the node one. A negative wall id or a busy pop-up refuses without a
    // message.
    if (m_page.currentWallType() != kSplicingWall) {
        showTip(PageWidget::tr("矩阵不支持字幕"));
        return;
    }
    if (!nodeTypeCarriesOverlays(m_page.currentNodeType())) {
        showTip(PageWidget::tr("该节点类型不支持字幕"));
        return;
    }
    if (m_page.currentWallId() < 0 || m_state.popupBusy)
        return;
    openOverlayEditor(m_wallOsdFrame, &PageWidget::slotOnNewWallOsdDlgClose, QString());
}

void PageEditorFrames::openTableLogoEditor()
{
    if (m_page.currentWallType() != kSplicingWall) {
        showTip(PageWidget::tr("矩阵不支持标注"));
        return;
    }
    if (!nodeTypeCarriesOverlays(m_page.currentNodeType())) {
        showTip(PageWidget::tr("该节点类型不支持标注"));
        return;
    }
    if (m_page.currentWallId() < 0 || m_state.popupBusy)
        return;
    openOverlayEditor(m_wallTableLogoFrame, &PageWidget::slotOnWallTableLogoDlgClose, QString());
}

// Unlike the subtitle and table-logo editors, this one sets no condition on the wall type. It is
// also the only one of the three to pass the node's address on.
void PageEditorFrames::openBackgroundEditor()
{
    if (!nodeTypeCarriesOverlays(m_page.currentNodeType())) {
        showTip(PageWidget::tr("该节点类型不支持底图"));
        return;
    }
    if (!hasCurrentWall(m_page) || m_state.popupBusy)
        return;
    // Must be read before the call, which fills the pointer: read afterwards it would be false and
    // the two signals would never be connected. Without the test, the third opening would leave
    // three connections and forward each request three times.
    const bool made = !m_wallLayoutFrame;
    openOverlayEditor(m_wallLayoutFrame, &PageWidget::slotOnWallBackgroundDlgClose, m_page.currentNodeIp());
    if (made) {
        // Signal to signal: the editor's requests leave the page unchanged.
        QObject::connect(m_wallLayoutFrame.data(), &WallLayoutFrame::signalSetBackground, &m_page,
                         &PageWidget::signalSetBackground);
        QObject::connect(m_wallLayoutFrame.data(), &WallLayoutFrame::signalClearBackground, &m_page,
                         &PageWidget::signalClearBackground);
    }
}

void PageEditorFrames::hideOsdEditor()
{
    hidePopup(m_wallOsdFrame.data());
}

void PageEditorFrames::hideTableLogoEditor()
{
    hidePopup(m_wallTableLogoFrame.data());
}

void PageEditorFrames::hideBackgroundEditor()
{
    hidePopup(m_wallLayoutFrame.data());
}

void PageEditorFrames::openGridChooser()
{
    if (!hasCurrentWall(m_page) || m_state.popupBusy)
        return;
    m_state.popupBusy = true;
    if (!m_popLayoutFrame) {
        auto *frame = new PopLayoutFrame(&m_page);
        m_popLayoutFrame = frame;
        QObject::connect(frame, &PopLayoutFrame::signalGridModeSetting, &m_page, &PageWidget::slotOnSetWallGrid);
        QObject::connect(frame, &PopLayoutFrame::signalExit, &m_page, &PageWidget::slotOnAllGridSettingDlgClose);
        frame->setPage(&m_page);
        // A fixed size, unlike fitToPage(): a later plain resize() would have no effect on the
        // chooser.
        frame->setFixedSize(m_page.targetSize());
        frame->move(0, 0);
    }
    m_popLayoutFrame->show();
    // A child of the page: over every element of it.
    m_popLayoutFrame->raise();
    m_state.popupBusy = false;
}

void PageEditorFrames::hideGridChooser()
{
    hidePopup(m_popLayoutFrame.data());
}

// A null signal and a null slot cut every connection from the frame to the page. That comes first
// because deleteLater() leaves the frame alive, and able to emit, until the event loop runs again.
// The overlay editors and the grid chooser are not touched here; as children they go with the
// page.
void PageEditorFrames::release()
{
    if (ScenePreviewFrame *preview = m_scenePreviewFrame) {
        QObject::disconnect(preview, nullptr, &m_page, nullptr);
        preview->deleteLater();
    }
    // The casts give both list entries one common type; a frame that was never opened is null and
    // skipped.
    for (QWidget *frame :
         {static_cast<QWidget *>(m_newSceneFrame.data()), static_cast<QWidget *>(m_newPlanFrame.data())}) {
        if (frame) {
            QObject::disconnect(frame, nullptr, &m_page, nullptr);
            frame->deleteLater();
        }
    }
}
