/*
 * Keeps one pop-up frame per page path for the page that opens them. open() shows a live frame
 * whose path matches, or else builds one, fills it, wires it and records it; close() hides a frame
 * but leaves it in the list; release() cuts the connections back to the opener. The popupBusy flag
 * in the shared PageState brackets opening and hiding, so a call that arrives while one of them
 * runs returns without effect. Frames are held as QPointers, so one destroyed elsewhere reads as
 * null and is skipped.
 */
#include "panel/page/poppageframes.h"

#include "db/sourceinfo.h"
#include "panel/elements/mywallstackedwidget.h"
#include "panel/page/pagestate.h"
#include "panel/page/pagewidget.h"
#include "panel/page/poppagewidget.h"
#include "panel/page/poppagewidgetframe.h"

PopPageFrames::PopPageFrames(PageWidget &page, PageState &state) : m_page(page), m_state(state)
{
}

// Returns a copy holding only the frames still alive. Null entries stay in m_frames, so the result
// can be shorter and its indexes need not match that list.
QVector<PopPageWidgetFrame *> PopPageFrames::frames() const
{
    QVector<PopPageWidgetFrame *> frames;
    for (const QPointer<PopPageWidgetFrame> &frame : m_frames) {
        if (frame)
            frames.append(frame);
    }
    return frames;
}

void PopPageFrames::handOverTo(PopPageWidgetFrame *frame, bool audio)
{
    frame->setWallInfo(m_page.currentWallId(), m_page.currentWallType(), m_page.currentNodeIp(),
                       m_page.currentNodeType());
    MyWallStackedWidget *view = m_page.currentWallView();
    SourceInfo source;
    // The frame gets a source only when the call reports one, so the default-built SourceInfo
    // above is not handed over in place of a real one.
    if (m_state.selectedWindowSource(view, &source))
        frame->setSourceInfo(source);
    // The audio state is read from the wall view, so without a view nothing is handed over and the
    // frame is not told of any change.
    if (audio && view)
        frame->setAudioState(view->getCurrentAudioState());
}

void PopPageFrames::open(const QString &path, const QSize &displaySize)
{
    if (m_state.popupBusy)
        return;
    // From here each way out has to reset the flag, as both returns below the loop's match and the
    // end of the function do. A path that left it set would make later open() and close() calls
    // return at once.
    m_state.popupBusy = true;
    // The path is compared as an exact string, so two spellings of the same file would give two
    // frames. A match ignores displaySize: the frame keeps the size it was built with.
    for (PopPageWidgetFrame *frame : frames()) {
        if (frame->pagePath() != path)
            continue;
        // Repeated on each reopening, since the opener's wall, window source or audio may have
        // changed while the frame was hidden.
        handOverTo(frame, true);
        frame->show();
        frame->raise();
        m_state.popupBusy = false;
        return;
    }
    auto *frame = new PopPageWidgetFrame(&m_page);
    // The frame takes the opener's whole target size from its top left corner; displaySize goes to
    // the page inside it through setPage().
    frame->setFixedSize(m_page.targetSize());
    frame->move(0, 0);
    // The wall has to be known before setPage(), because a scene list on the pop-up reads the
    // current wall just once, while it is being built.
    handOverTo(frame, false);
    frame->setPage(path, displaySize.width(), displaySize.height());
    // The audio state after the page is built: handed over before, it
    // reached no element on the first opening.
    if (MyWallStackedWidget *view = m_page.currentWallView())
        frame->setAudioState(view->getCurrentAudioState());
    m_frames.append(frame);
    // Done on the first opening only. Connecting again in the reuse branch would deliver each of
    // the pop-up's signals to the opener twice.
    connectPopPage(frame);
    frame->show();
    frame->raise();
    m_state.popupBusy = false;
}

void PopPageFrames::connectPopPage(PopPageWidgetFrame *frame)
{
    PopPageWidget *pop = frame->page();
    PageWidget *page = &m_page;
    // With a direct connection the opener's signal or slot runs inside the pop-up's emit, so it
    // has finished before the pop-up's own handler goes on.
    const Qt::ConnectionType direct = Qt::DirectConnection;
    // Signal-to-signal connections make the opener emit in the pop-up's place, so whoever listens
    // to the opener needs no connection to the pop-up.
    QObject::connect(pop, &PageWidget::signalShowMainWindow, page, &PageWidget::signalShowMainWindow, direct);
    QObject::connect(pop, &PageWidget::signalSwitchPage, page, &PageWidget::signalSwitchPage, direct);
    QObject::connect(pop, &PageWidget::signalPageTurn, page, &PageWidget::signalPageTurn, direct);
    QObject::connect(pop, &PageWidget::signalCleanScreen, page, &PageWidget::signalCleanScreen, direct);
    QObject::connect(pop, &PageWidget::signalToTop, page, &PageWidget::signalToTop, direct);
    QObject::connect(pop, &PageWidget::signalCleanAllScreen, page, &PageWidget::signalCleanAllScreen, direct);
    // Through the page's own handler: a pop-up must not bypass the refusal
    // in preset-layout mode.
    QObject::connect(pop, &PageWidget::signalOpenFullScreen, page, &PageWidget::slotOnAllFullButtonClick, direct);
    QObject::connect(pop, &PageWidget::signalSetMatrixDiv, page, &PageWidget::signalSetMatrixDiv, direct);
    QObject::connect(pop, &PageWidget::signalSetMatrixNext, page, &PageWidget::signalSetMatrixNext, direct);
    QObject::connect(pop, &PageWidget::signalAudioModeChange, page, &PageWidget::signalAudioModeChange, direct);
    QObject::connect(pop, &PageWidget::signalAudioChange, page, &PageWidget::signalAudioChange, direct);
    QObject::connect(pop, &PageWidget::signalCallPreLayout, page, &PageWidget::signalCallPreLayout, direct);
    QObject::connect(pop, &PageWidget::signalPreLayoutSelect, page, &PageWidget::signalPreLayoutSelect, direct);
    QObject::connect(pop, &PopPageWidget::signalAllGridSettingButtonClick, page,
                     &PageWidget::slotOnAllGridSettingButtonClick, direct);
    QObject::connect(pop, &PopPageWidget::signalOSDButtonClick, page, &PageWidget::slotOnOSDButtonClick, direct);
    QObject::connect(pop, &PopPageWidget::signalBackgroundImageButtonClick, page,
                     &PageWidget::slotOnBackgroundImageButtonClick, direct);
    QObject::connect(pop, &PopPageWidget::signalSceneSaveButtonClick, page, &PageWidget::slotOnSceneSaveButtonClick,
                     direct);
    QObject::connect(pop, &PopPageWidget::signalPlanSaveButtonClick, page, &PageWidget::slotOnPlanSaveButtonClick,
                     direct);
    QObject::connect(pop, &PopPageWidget::signalPlanStopButtonClick, page, &PageWidget::slotOnPlanStopButtonClick,
                     direct);
    // A scene picked, a grid chosen and a search typed on the pop-up act
    // through the page, with all its checks.
    QObject::connect(pop, &PopPageWidget::signalCallWallScene, page, &PageWidget::slotOnShowScenePreview, direct);
    QObject::connect(pop, &PageWidget::signalSetWallGrid, page, &PageWidget::slotOnSetWallGrid, direct);
    QObject::connect(pop, &PageWidget::signalSourceSearch, page, &PageWidget::signalSourceSearch, direct);
    // A pop-up's KVM request, by its button's target choice.
    QObject::connect(
        pop, &PopPageWidget::signalKvmControl, page,
        [page](int ctrlClassify) {
            // Zero picks the first handler and any other value, negative ones included, the
            // second. With page as the context object the lambda counts as a connection to the
            // page, so release() cuts it too.
            if (ctrlClassify == 0)
                page->slotOnKvmButtonClick();
            else
                page->slotOnKvmButtonClick2();
        },
        direct);
    QObject::connect(frame, &PopPageWidgetFrame::signalExit, page, &PageWidget::slotOnPopPageWidgetFrameClose);
}

// The sender must be one of the frames; null or an object of another type fails the cast and is
// ignored. Since the frame stays in m_frames, the next open() with its path takes the reuse
// branch.
void PopPageFrames::close(QObject *sender)
{
    auto *frame = qobject_cast<PopPageWidgetFrame *>(sender);
    if (!frame || m_state.popupBusy)
        return;
    m_state.popupBusy = true;
    frame->hide();
    m_state.popupBusy = false;
}

void PopPageFrames::release()
{
    for (PopPageWidgetFrame *frame : qAsConst(m_frames)) {
        if (!frame)
            continue;
        // The null arguments are wildcards: all signals from this frame to the opener are cut,
        // while connections to other receivers stay. Frames are neither hidden nor deleted here.
        QObject::disconnect(frame, nullptr, &m_page, nullptr);
        QObject::disconnect(frame->page(), nullptr, &m_page, nullptr);
    }
}
