#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QVector>

class PageWidget;
class PopPageWidgetFrame;
class QObject;
struct PageState;

// The pop-up pages a page's page buttons open: one frame per page file,
// made on first opening and kept (hidden when closed) for the page's life.
// The opener hands each its wall, window source and audio state, and takes
// the pop-up's signals through its own signals and handlers.
class PopPageFrames
{
public:
    PopPageFrames(PageWidget &page, PageState &state);

    // In the order of their first opening.
    QVector<PopPageWidgetFrame *> frames() const;
    void open(const QString &path, const QSize &displaySize);
    // Hides the frame that asked, unless a pop-up is being opened or hidden.
    void close(QObject *sender);
    // Cuts every frame and its page off the opener, which is going.
    void release();

private:
    // The current wall and node, and with a current wall view its window
    // source (and audio state when `audio`), handed to the frame's page.
    void handOverTo(PopPageWidgetFrame *frame, bool audio);
    void connectPopPage(PopPageWidgetFrame *frame);

    PageWidget &m_page;
    PageState &m_state;
    QVector<QPointer<PopPageWidgetFrame>> m_frames;
};
