/*
 * Carries out edits of windows on the canvas: geometry, zoom, selection, stacking, closing and
 * change of source. A geometry edit is checked first and only then sent, stored and noted in the
 * window; rectChanged and setRect share commitRect for that last part, while zoom has its own. The
 * window's m_wallRect keeps the last accepted rectangle, and a refused move or resize is put back
 * from it. Level changes update the canvas's vector first, because storing and mirroring the
 * levels work from it.
 */
#include "walleditor/screenwindoweditor.h"

#include <vector>

#include <QDebug>
#include <QList>

#include "db/uidata.h"
#include "app/utf8text.h"
#include "db/dbresult.h"
#include "db/wallwindowtable.h"
#include "db/windowinfo.h"
#include "video/pushstreammanager.h"
#include "walleditor/nodecapacitycheck.h"
#include "walleditor/screen.h"
#include "walleditor/sourcesizecheck.h"
#include "walleditor/unitwindow.h"
#include "walleditor/wallcommandcodec.h"
#include "walleditor/wallcommandsender.h"
#include "walleditor/windowrectrules.h"
#include "walleditor/zoomtarget.h"

ScreenWindowEditor::ScreenWindowEditor(Screen &screen) : m_screen(screen) {}

const SourceInfo &ScreenWindowEditor::sizeSourceOf(const UnitWindow *window)
{
    // A polling source is measured by the source its preview shows at the moment. The result
    // refers into the window, so it must not outlive it.
    return window->m_sourceInfo.type == Screen::kPollingSourceType ? window->m_previewSource : window->m_sourceInfo;
}

// Sends the id and level of each window in the vector, not just of the one that changed, so
// setWindowLevel has to run before it.
void ScreenWindowEditor::mirrorLevels(bool raise)
{
    QVector<WallCommandCodec::WindowLevel> list;
    list.reserve(m_screen.m_winVector.size());
    for (const WindowItem &item : qAsConst(m_screen.m_winVector))
        list.append({item.window->m_winId, item.level});
    m_screen.m_sender->sendUpdateWinLevel(raise, list);
}

// The last checks of a window's new wall rectangle (not empty, within the
// nodes' capacity), then it is sent, stored and shown at `show`; a refusal
// puts the window back at oldOnCanvas. The window's index, or -1.
int ScreenWindowEditor::commitRect(UnitWindow *window, const QRect &final, const QRect &oldOnCanvas,
                                   const QRect &show, const QRect &canvasRect)
{
    Screen &s = m_screen;
    const int index = s.indexOf(window);
    if (index < 0)
        return -1;
    if (final.width() <= 0 || final.height() <= 0) {
        window->setGeometry(oldOnCanvas);
        s.refuse(Screen::tr("窗口大小不能是0!"));
        return -1;
    }
    // Only kRefused stops the edit; any other result of the check lets the rectangle through.
    if (s.m_checkCapacity
        && s.checkMoveCapacityWithFallback(final, window, NodeCapacityCheck::kMoveOrResize)
               == NodeCapacityCheck::kRefused) {
        window->setGeometry(oldOnCanvas);
        s.refuse(Screen::tr("超过开窗能力上限"));
        return -1;
    }
    s.sendChangeWindow(final, window->m_winId);
    s.storeWindowRect(window->m_winId, final, s.m_winVector.at(index).level);
    if (window->geometry() != show)
        window->setGeometry(show);
    // Replaced only after the checks have passed; until here it is the old rectangle.
    window->m_wallRect = final;
    window->updateWinAttr();
    // A window placed anew leaves the zoom cycle, so the next zoom computes its target afresh from
    // this rectangle.
    window->m_zoomState = ZoomTarget::kNormal;
    window->m_canvasRect = canvasRect;
    return index;
}

void ScreenWindowEditor::rectChanged(UnitWindow *window, int kind)
{
    Screen &s = m_screen;
    if (!window)
        return;
    const QRect cur = window->geometry();
    const QRect old = window->m_wallRect;
    const QRect oldOnCanvas = s.wallToCanvas(old);
    // Compared in canvas pixels because going back to wall units loses precision. With eight wall
    // units to a pixel, a window at wall x 1003 shows near pixel 125, which would come back as
    // 1000 and look like a move.
    if (cur == oldOnCanvas) {
        qDebug() << "no move or no resize" << cur << old;
        return;
    }
    const WindowRectRules rules(s.m_geometry);
    const bool resized = kind != 0;
    const QRect request = rules.cutToMargins(resized ? rules.resizeRequest(cur, old) : rules.moveRequest(cur, old));

    // Starts as the request, so that it goes on unchanged when the size check is off.
    QRect final = request;
    if (s.m_checkSourceSize == 1
        && s.checkSourceSize(request, &final, sizeSourceOf(window),
                             resized ? SourceSizeCheck::Resizing : SourceSizeCheck::Moving)
               != SourceSizeCheck::Fits) {
        window->setGeometry(oldOnCanvas);
        return;
    }
    // The size check may pull a moved window back where it was: it then
    // shows there again and nothing has changed.
    if (final == old) {
        window->setGeometry(oldOnCanvas);
        return;
    }
    // After a resize the window stays exactly where it was let go unless the size check altered
    // the request. After a move, final is known to differ from old by now, so the window is always
    // set to the canvas position of final, which shows whatever the rules adjusted.
    const QRect reference = resized ? request : old;
    const QRect show = final != reference ? s.wallToCanvas(final) : cur;

    if (!s.m_allowOverlap) {
        // The window itself is left out, since its new rectangle usually overlaps its own old one.
        for (const WindowItem &item : qAsConst(s.m_winVector)) {
            if (item.window == window || !WallCanvasGeometry::overlaps(final, item.window->m_wallRect))
                continue;
            qWarning() << "Rect1OverlayRect2 fail " << final << item.window->m_wallRect << s.m_winVector.size();
            window->setGeometry(oldOnCanvas);
            // A window let go just beside where it was goes back silently.
            if (WindowRectRules::isNoticeableSlip(oldOnCanvas, cur))
                s.refuse(Screen::tr("无法叠加！"));
            return;
        }
    }
    if (const int index = commitRect(window, final, oldOnCanvas, show, cur); index >= 0)
        qDebug("m_winVector[%d].level:%d \n", index, s.m_winVector.at(index).level);
}

void ScreenWindowEditor::setRect(UnitWindow *window, QRect rect)
{
    Screen &s = m_screen;
    if (!window)
        return;
    const QRect old = window->m_wallRect;
    const QRect oldOnCanvas = s.wallToCanvas(old);
    const QRect request = WindowRectRules(s.m_geometry).setRectRequest(rect);
    QRect final = request;
    if (s.m_checkSourceSize == 1
        && s.checkSourceSize(request, &final, sizeSourceOf(window), SourceSizeCheck::Resizing)
               != SourceSizeCheck::Fits) {
        window->setGeometry(oldOnCanvas);
        return;
    }
    // An unchanged rectangle does not end the call: the window keeps its present geometry, but the
    // rectangle is still checked, sent and stored.
    const QRect show = final == old ? window->geometry() : s.wallToCanvas(final);
    // The widget has not been moved at this point, so a clash needs nothing put back; it is only
    // logged.
    if (!s.m_allowOverlap) {
        for (const WindowItem &item : qAsConst(s.m_winVector)) {
            if (item.window != window && WallCanvasGeometry::overlaps(final, item.window->m_wallRect)) {
                qWarning() << "Rect1OverlayRect2 fail " << final << item.window->m_wallRect << s.m_winVector.size();
                return;
            }
        }
    }
    commitRect(window, final, oldOnCanvas, show, show);
}

void ScreenWindowEditor::zoom(UnitWindow *window)
{
    Screen &s = m_screen;
    qDebug() << "void Screen::onWinDoubleClicked()";
    if (!window)
        return;
    const int index = s.indexOf(window);
    if (index < 0) {
        s.refuse(Screen::tr("窗口不存在"));
        return;
    }
    const WindowRectRules rules(s.m_geometry);
    QRect target;
    int state = ZoomTarget::kNormal;
    // A normal window at A goes to a computed target B and remembers A. If B's state is kCells,
    // the next zoom fills the wall and remembers B, and the one after returns to B. From then on
    // it alternates between B and the whole wall until commitRect resets the state.
    switch (window->m_zoomState) {
    case ZoomTarget::kWholeWall:
        target = window->m_zoomReturnRect;
        state = ZoomTarget::kCells;
        break;
    case ZoomTarget::kCells:
        target = rules.cutToMargins(QRect(0, 0, s.m_geometry.wallWidth(), s.m_geometry.wallHeight()));
        state = ZoomTarget::kWholeWall;
        break;
    default:
        s.computeZoomTarget(&state, window->m_wallRect, &target);
        target = rules.cutToMargins(target);
        break;
    }
    const QRect show = s.wallToCanvas(target);
    const int level = s.m_winVector.at(index).level;
    // The checks from here to the capacity check come before any change to the window, so a
    // refusal only has to show its message.
    if (!s.m_allowOverlap) {
        for (const WindowItem &item : qAsConst(s.m_winVector)) {
            if (item.window != window && WallCanvasGeometry::overlaps(target, item.window->m_wallRect)) {
                s.refuse(Screen::tr("窗口无法叠加，请先关闭其他窗口再进行双击放大!"));
                return;
            }
        }
    }
    if (target.width() <= 0 || target.height() <= 0) {
        s.refuse(Screen::tr("窗口大小不能是0!"));
        return;
    }
    // Filling the wall is checked under kKeepStream, other targets like an ordinary move or
    // resize.
    const int mode =
        state == ZoomTarget::kWholeWall ? NodeCapacityCheck::kKeepStream : NodeCapacityCheck::kMoveOrResize;
    if (s.m_checkCapacity && s.checkMoveCapacityWithFallback(target, window, mode) == NodeCapacityCheck::kRefused) {
        s.refuse(Screen::tr("超过开窗能力上限"));
        return;
    }
    window->m_zoomState = state;
    // Taken before m_wallRect is overwritten, as it becomes the rectangle a later zoom out of the
    // whole wall returns to.
    const QRect previous = window->m_wallRect;
    window->setGeometry(show);
    window->m_wallRect = target;
    window->updateWinAttr();
    window->m_canvasRect = previous;
    window->m_zoomReturnRect = previous;
    s.sendChangeWindow(target, window->m_winId);
    s.storeWindowRect(window->m_winId, target, level);
    qDebug() << "void Screen::onWinDoubleClicked() end" << target;
}

void ScreenWindowEditor::select(UnitWindow *window)
{
    Screen &s = m_screen;
    if (!window)
        return;
    if (s.m_winVector.size() >= 2) {
        // The vector runs from the lowest level to the highest, so its last window is the top one.
        // Any other window is brought to the top as well as selected.
        if (s.m_winVector.last().window != window) {
            s.selectWindow(window->m_winId);
            s.sendLayerCommand(window->m_winId, true);
            s.setWindowLevel(window->m_winId, true);
            s.storeAllWindowLevels();
            mirrorLevels(true);
        } else if (!window->m_selected) {
            s.selectWindow(window->m_winId);
            mirrorLevels(true);
        }
        return;
    }
    // Reached with fewer than two windows, where there is no stacking to change and the selection
    // is set directly.
    for (const WindowItem &item : qAsConst(s.m_winVector)) {
        if (item.window == window) {
            emit s.signalSelectWindow(s.m_wallID, Screen::kSplicingWall, window->m_winId,
                                      fieldText(window->m_sourceInfo.media_url));
            window->setSelected(true, false);
        } else {
            item.window->setSelected(false, false);
        }
    }
}

void ScreenWindowEditor::restack(UnitWindow *window, bool raise)
{
    if (!window)
        return;
    // Unlike restackSelected, this sends the command even when the window is already at that end
    // of the stack.
    m_screen.sendLayerCommand(window->m_winId, raise);
    m_screen.setWindowLevel(window->m_winId, raise);
    m_screen.storeAllWindowLevels();
    mirrorLevels(raise);
}

void ScreenWindowEditor::restackSelected(int raise)
{
    Screen &s = m_screen;
    if (!s.m_allowOverlap)
        return;
    const WindowItem *chosen = nullptr;
    for (int i = 0; i < s.m_winVector.size(); ++i) {
        const WindowItem &item = s.m_winVector.at(i);
        qDebug() << "window" << i << "id" << item.window->m_winId << "level" << item.level << "selected"
                 << item.window->m_selected;
        // If several windows are selected, the first in the vector, which is the lowest, is taken.
        if (!chosen && item.window->m_selected)
            chosen = &item;
    }
    if (!chosen)
        return;
    // The window is copied out here because chosen points into the vector and may not survive the
    // reordering below.
    UnitWindow *window = chosen->window;
    // A window already at the requested end returns early, and nothing is sent or stored.
    if (raise) {
        if (window == s.m_winVector.last().window)
            return;
        window->raise();
    } else {
        if (window == s.m_winVector.first().window)
            return;
        window->lower();
    }
    const int id = window->m_winId;
    s.sendLayerCommand(id, raise != 0);
    s.setWindowLevel(id, raise != 0);
    s.storeAllWindowLevels();
    mirrorLevels(raise != 0);
}

void ScreenWindowEditor::close(UnitWindow *window)
{
    Screen &s = m_screen;
    const int index = s.indexOf(window);
    if (!window || index < 0)
        return;
    const int id = window->m_winId;
    s.disconnectWindow(window);
    s.m_sender->sendCloseWindow(id);
    SQLiteDB::WallWindowTable().Delete_Window(id, s.m_wallID);
    // The wall's audio is closed only if it belongs to this window and the sound follows the
    // windows.
    if (s.m_audio.state().win_id == id && s.audioMode() == 0)
        s.closeWallAudio();
    if (s.m_checkCapacity)
        s.restoreStreamsOnClose(window);
    if (window->m_selected)
        PushStreamManager::getInstance()->onCloseStreamInfo(s.m_wallID, Screen::kSplicingWall, id,
                                                            fieldText(window->m_sourceInfo.media_url));
    // Deletion waits for the event loop, so the object still exists for the lookup below and for a
    // caller running inside one of its own handlers.
    window->deleteLater();
    // The index is looked up again, so it is right even if a call above has reordered the vector.
    s.m_winVector.remove(s.indexOf(window));
}

bool ScreenWindowEditor::switchSource(SourceInfo *source, UnitWindow *window, int level)
{
    Screen &s = m_screen;
    if (!window || !source)
        return false;
    if (s.m_checkSourceSize == 1) {
        // The adjusted rectangle is thrown away: a change of source keeps the window's rectangle,
        // and only the verdict counts.
        QRect scratch;
        if (s.checkSourceSize(window->m_wallRect, &scratch, *source, SourceSizeCheck::Replacing)
            != SourceSizeCheck::Fits)
            return false;
    }
    if (s.m_checkCapacity && s.checkReplaceCapacityWithFallback(source, window) == NodeCapacityCheck::kRefused) {
        s.refuse(Screen::tr("超过开窗能力上限"));
        return false;
    }
    // Compared after the capacity check, which gets the source by pointer, so the stream it leaves
    // there is the one that counts. False therefore means either a refusal or nothing to change.
    if (qstrncmp(source->id, window->m_sourceInfo.id, sizeof source->id) == 0
        && source->stream_type == window->m_sourceInfo.stream_type)
        return false;

    window->updateSourceTitle(*source);
    window->m_subSourceList.clear();
    std::vector<SourceInfo> subSources;
    // What plays may differ from the chosen source. The preview, the nodes and the audio get play,
    // while the title and the stored row keep the source itself, so a polling source is stored as
    // such.
    const SourceInfo play = s.playRecordFor(*source, &subSources);
    window->m_subSourceList = std::move(subSources);
    window->updatePreviewStream(play);

    int newLevel = level;
    // A window that is not on top is raised first. It is then expected at the end of the vector,
    // and its new level is read from there; otherwise the caller's level stands.
    if (s.m_winVector.size() >= 2 && s.m_winVector.last().window != window) {
        s.setWindowLevel(window->m_winId, true);
        newLevel = s.m_winVector.last().level;
        s.storeAllWindowLevels();
        mirrorLevels(true);
    }
    s.m_sender->sendOpenWindow(window->m_winId, window->m_wallRect, play, newLevel, WallCmd::kWinTypeOperator);

    s.m_rows.storeSource(window->m_winId, *source, newLevel);

    s.selectWindow(window->m_winId);
    const QString url = fieldText(source->media_url);
    if (UIData::getInstance()->m_pushStreamOpenMode == 1 && url.startsWith(QLatin1String("stcpm")))
        PushStreamManager::getInstance()->seekStream(url);

    s.m_audio.followWindow(window->m_winId, play);
    return true;
}

void ScreenWindowEditor::switchSourceNamed(UnitWindow *window, const QString &name)
{
    if (!window)
        return;
    const QList<SourceInfo> sources = m_screen.sourceList();
    // The first source with this name settles it; later ones of the same name are not tried.
    for (const SourceInfo &one : sources) {
        if (fieldText(one.name) != name)
            continue;
        // The stream is compared with the current choice because applyStreamChoice has not yet run
        // on this entry.
        if (qstrncmp(one.id, window->m_sourceInfo.id, sizeof one.id) == 0
            && window->m_sourceInfo.stream_type == UIData::getInstance()->m_sourceMode)
            return;
        // The list is constant, so the stream choice goes into a copy.
        SourceInfo source = one;
        Screen::applyStreamChoice(&source);
        switchSource(&source, window, m_screen.levelOf(window));
        return;
    }
}
