/*
 * Handles the sources of a page: mode selection, dragging a source under the cursor, and the
 * preview and crop frames that cover the page. A drag runs from the first dragStart, which records
 * the source and may subscribe to its stream, through further dragStart calls that move the
 * widget, to dragEnd, which unsubscribes and emits the drop rectangle. The frames are children of
 * the page and report their end through signals tied to page slots. Flags in the shared PageState
 * guard showPreview, openCrop and both close methods against re-entry.
 */
#include "panel/page/pagesources.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QMenu>
#include <QMutexLocker>

#include "app/myqbutton.h"
#include "db/uidata.h"
#include "panel/elements/previewframe.h"
#include "sources/siganllistwidget.h"
#include "sources/sourcecropcontroller.h"
#include "sources/sourcecropframe.h"
#include "sources/sourcemodebutton.h"
#include "video/previewitemwidget.h"
#include "video/videoclientmanager.h"
#include "video/winvideowidget.h"
#include "walleditor/kvmpreviewframe.h"
#include "panel/page/pagestate.h"
#include "panel/page/pagewidget.h"

PageSources::PageSources(PageWidget &page, PageState &state) : m_page(page), m_state(state)
{
}

KvmPreviewFrame *PageSources::previewFrame() const
{
    return m_kvmPreviewFrame;
}

SourceCropFrame *PageSources::cropFrame() const
{
    return m_sourceCropFrame;
}

void PageSources::selectSourceMode(QObject *sender)
{
    auto *button = qobject_cast<SourceModeButton *>(sender);
    if (!button)
        return;
    UIData::getInstance()->setSourceMode(button->sourceMode());
    for (const PageElementInfo &entry : m_page.elementList()) {
        if (entry.type != int(ElementType::SourceModeButton))
            continue;
        // Buttons of this type act as one exclusive group: the sender is selected and the others
        // are deselected, by comparing pointers.
        if (auto *other = qobject_cast<MyQButton *>(entry.widget))
            other->onSelect(other == button);
    }
}

QPoint PageSources::cursorPos() const
{
    return m_cursorPos ? m_cursorPos() : QCursor::pos();
}

void PageSources::placeDragWidget()
{
    WinVideoWidget *drag = m_page.dragWidget();
    const QPoint p = m_page.mapFromGlobal(cursorPos());
    const QSize size = drag->size();
    // Centres the widget on the cursor: with the cursor at 500, 300 on the page and a 200 x 100
    // widget, the top left corner goes to 400, 250.
    drag->setGeometry(p.x() - size.width() / 2, p.y() - size.height() / 2, size.width(), size.height());
}

void PageSources::dragStart(char *buffer, int size)
{
    WinVideoWidget *drag = m_page.dragWidget();
    const SourceInfo current = UIData::getInstance()->m_selectedSource;
    // The first call with a selected source starts the drag; an empty id means nothing is
    // selected, and no drag begins. Calls after that take the branch below and just follow the
    // cursor.
    if (!m_dragging && current.id[0] != '\0') {
        m_dragging = true;
        m_dragSource = current;
        m_dragStream = PreviewItemWidget::streamNumber(current.type);
        // Remembered because the setting may change during the drag; dragEnd must unsubscribe
        // exactly when a subscription was made here.
        m_dragSubscribed = UIData::getInstance()->getPreviewVal(0) != 0;
        if (m_dragSubscribed)
            VideoClientManager::getInstance()->subscribe(drag, QString::fromUtf8(current.ip),
                                                         QString::fromUtf8(current.id), current.type,
                                                         QString::fromUtf8(current.media_url), m_dragStream,
                                                         current.b_server);
        placeDragWidget();
        // The dragged tile's still picture until the stream's first one.
        drag->setYuvData(buffer, size);
        if (auto *frame = qobject_cast<PreviewFrame *>(m_page.getWidgetByType(int(ElementType::PreviewFrame))))
            if (PreviewItemWidget *tile = frame->listWidget()->tileOf(frame->listWidget()->currentItem()))
                if (tile->videoWidget()->currentFrame().isValid())
                    drag->showVideoFrame(tile->videoWidget()->currentFrame());
        drag->show();
        drag->raise();
    } else if (m_dragging) {
        placeDragWidget();
    }
}

void PageSources::dragEnd(char *buffer, int size)
{
    // A press and release without a move is a click, not a drop.
    if (!m_dragging)
        return;
    WinVideoWidget *drag = m_page.dragWidget();
    // Cleared before the signal goes out, so a second dragEnd returns at the test above.
    m_dragging = false;
    if (m_dragSubscribed)
        VideoClientManager::getInstance()->unsubscribe(drag, QString::fromUtf8(m_dragSource.ip),
                                                       QString::fromUtf8(m_dragSource.id), m_dragSource.type,
                                                       m_dragStream, m_dragSource.b_server);
    m_dragSubscribed = false;
    // Given in global coordinates, so receivers need not know where the page lies.
    const QRect rect(m_page.mapToGlobal(drag->geometry().topLeft()), drag->size());
    drag->hide();
    emit m_page.signalSignalDragEnd(rect, buffer, size);
}

void PageSources::showPreview(const SourceInfo &source)
{
    qWarning("slotOnShowSourcePreview------->");
    if (m_state.popupBusy)
        return;
    m_state.popupBusy = true;
    // An open preview stays as it is, and a second source does not replace it. Sources of other
    // types or without an ip open nothing, but the flag is still released below.
    if (!m_kvmPreviewFrame && source.type == PreviewItemWidget::kEncoderType && source.ip[0] != '\0') {
        auto *frame = new KvmPreviewFrame(&m_page);
        m_kvmPreviewFrame = frame;
        QObject::connect(frame, &KvmPreviewFrame::signalHide, &m_page, &PageWidget::slotOnSourcePreviewClose);
        frame->setFixedSize(m_page.targetSize());
        frame->move(0, 0);
        frame->setSourceInfo(source);
        frame->startPreview();
        frame->show();
        frame->raise();
    }
    m_state.popupBusy = false;
}

void PageSources::openKvmPreview(const SourceInfo &source)
{
    auto *frame = new KvmPreviewFrame(&m_page);
    m_kvmPreviewFrame = frame;
    QObject::connect(frame, &KvmPreviewFrame::signalHide, &m_page, &PageWidget::slotOnSourcePreviewClose);
    frame->setFixedSize(m_page.targetSize());
    frame->move(0, 0);
    frame->setStreamType(1);
    frame->setSourceInfo(source);
    // The preview's own stream starts after the pause: every other picture
    // of the program stops until the preview is closed.
    VideoClientManager::getInstance()->setPause(true);
    frame->startPreview();
    frame->show();
    frame->raise();
}

void PageSources::closePreview()
{
    if (m_state.popupClosing)
        return;
    m_state.popupClosing = true;
    if (KvmPreviewFrame *frame = m_kvmPreviewFrame) {
        // Disconnected first, so that hiding the frame during its removal does not call back into
        // the page's close slot.
        QObject::disconnect(frame, &KvmPreviewFrame::signalHide, &m_page, &PageWidget::slotOnSourcePreviewClose);
        VideoClientManager::getInstance()->setPause(false);
        // Deferred, since this may run inside a signal of the frame itself. The pointer is cleared
        // by hand because the frame lives on until the event loop deletes it, and showPreview
        // would open nothing while the pointer is set.
        frame->deleteLater();
        m_kvmPreviewFrame = nullptr;
    }
    m_state.popupClosing = false;
}

void PageSources::showMenu()
{
    QMenu menu(&m_page);
    menu.setProperty("class", QStringLiteral("blackMenu"));
    menu.setWindowFlags(menu.windowFlags() | Qt::FramelessWindowHint);
    menu.setAttribute(Qt::WA_TranslucentBackground);
    QAction *crop = menu.addAction(PageWidget::tr("裁剪"));
    QObject::connect(crop, &QAction::triggered, &m_page, &PageWidget::slotOnSourceCrop);
    // Blocks in its own event loop until the menu closes. The crop slot runs before exec returns,
    // so the menu can live on the stack.
    menu.exec(cursorPos());
}

void PageSources::openCrop()
{
    const SourceInfo current = UIData::getInstance()->m_selectedSource;
    qDebug() << "PageWidget::slotOnSourceCrop" << current.media_url;
    if (current.id[0] == '\0' || current.type != PreviewItemWidget::kEncoderType)
        return;
    // Tested before the mutex is locked: openCrop re-entered on the same thread returns here
    // instead of waiting for a lock that thread already holds.
    if (m_state.popupBusy)
        return;
    m_state.popupBusy = true;
    QMutexLocker lock(&m_cropMutex);
    if (!m_sourceCropFrame) {
        auto *frame = new SourceCropFrame(&m_page);
        m_sourceCropFrame = frame;
        QObject::connect(frame, &SourceCropFrame::signalExit, &m_page, &PageWidget::slotOnSourceCropDlgClose);
        frame->controller()->setSource(current);
        frame->controller()->setInputSize(current.width, current.height);
        frame->queryInputSize();
        frame->setFixedSize(m_page.targetSize());
        frame->move(0, 0);
        frame->show();
        frame->raise();
    }
    m_state.popupBusy = false;
}

void PageSources::closeCrop()
{
    if (m_state.popupClosing)
        return;
    m_state.popupClosing = true;
    QMutexLocker lock(&m_cropMutex);
    if (SourceCropFrame *frame = m_sourceCropFrame) {
        // Same order as in closePreview: cut the exit signal, delete later, then clear the pointer
        // so openCrop can build a new frame.
        QObject::disconnect(frame, &SourceCropFrame::signalExit, &m_page, &PageWidget::slotOnSourceCropDlgClose);
        frame->deleteLater();
        m_sourceCropFrame = nullptr;
    }
    m_state.popupClosing = false;
}
