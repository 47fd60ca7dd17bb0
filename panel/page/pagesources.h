#pragma once

#include <functional>

#include <QMutex>
#include <QPoint>
#include <QPointer>

#include "db/sourceinfo.h"

class KvmPreviewFrame;
class PageWidget;
class QObject;
class SourceCropFrame;
struct PageState;

// The sources of a page: the source mode buttons, a source dragged from the
// preview list onto a wall (its picture follows the cursor), and the
// page-sized preview and crop frames of a source.
class PageSources
{
public:
    PageSources(PageWidget &page, PageState &state);

    void setCursorSource(std::function<QPoint()> source) { m_cursorPos = std::move(source); }
    KvmPreviewFrame *previewFrame() const;
    SourceCropFrame *cropFrame() const;
    bool isDragging() const { return m_dragging; }

    void selectSourceMode(QObject *sender);
    void dragStart(char *buffer, int size);
    void dragEnd(char *buffer, int size);
    // The preview of a source clicked in a list; the page's KVM preview
    // (`openKvmPreview`) pauses every other stream while it is open.
    void showPreview(const SourceInfo &source);
    void openKvmPreview(const SourceInfo &source);
    void closePreview();
    void showMenu();
    void openCrop();
    void closeCrop();

private:
    QPoint cursorPos() const;
    void placeDragWidget();

    PageWidget &m_page;
    PageState &m_state;
    std::function<QPoint()> m_cursorPos;
    QPointer<KvmPreviewFrame> m_kvmPreviewFrame;
    QPointer<SourceCropFrame> m_sourceCropFrame;
    QMutex m_cropMutex;
    bool m_dragging = false;
    // What the drag subscribed, so the release leaves the same stream.
    SourceInfo m_dragSource{};
    int m_dragStream = 0;
    bool m_dragSubscribed = false;
};
