#pragma once

#include <functional>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "db/sourceinfo.h"

class PreLayoutPreviewFrame;
class QPushButton;
class QStackedWidget;
class WinVideoWidget;

namespace Ui {
class PreLayoutWidget;
}

// The preset-layout panel: two pages (the source previews, the source-group
// tree) switched by two buttons, cancel and submit, and a floating preview
// of the dragged source that follows the cursor while the operator drags it
// towards a wall. The dragged source is the preset-layout source of UIData.
// When the drag ends the panel reports the preview's global rectangle and
// the picture, which the wall side turns into a window. It stores and sends
// nothing itself.
class PreLayoutWidget : public QWidget
{
    Q_OBJECT
public:
    using CursorSource = std::function<QPoint()>;

    static constexpr int kPreviewItemsPerPage = 8;
    static constexpr int kPreviewPage = 0;
    static constexpr int kGroupPage = 1;

    explicit PreLayoutWidget(QWidget *parent = nullptr);
    ~PreLayoutWidget() override;

    // The source-group tree of the second page (owned by the panel from now).
    void setGroupTree(QWidget *tree);
    // Tests replace the pointer position.
    void setCursorSource(CursorSource source) { m_cursorPos = std::move(source); }

    PreLayoutPreviewFrame *previewFrame() const { return m_previewFrame; }
    WinVideoWidget *dragPreview() const { return m_dragPreview; }
    int currentPage() const;
    QStackedWidget *stackedWidget() const;
    QPushButton *previewButton() const;
    QPushButton *groupButton() const;
    QPushButton *cancelButton() const;
    QPushButton *submitButton() const;

signals:
    void signalHide();
    void signalCallPreLayout();
    void signalSignalDragEnd(QRect rect, char *buffer, int size);

public slots:
    void onCanelClicked();
    void onSumbitClicked();
    void onPreviewButtonClicked();
    void onGroupButtonClicked();
    void slotOnSignalDragStart(char *buffer, int size, QSize drageSize);
    void slotOnSignalDragEnd(char *buffer, int size);

protected:
    // The drag preview's stream; tests count them.
    virtual void subscribePreview(const SourceInfo &source);
    virtual void unsubscribePreview(const SourceInfo &source);

private:
    // Centred on the cursor, with the drag's size.
    void placePreview(const QSize &dragSize);

    Ui::PreLayoutWidget *ui;
    PreLayoutPreviewFrame *m_previewFrame;
    WinVideoWidget *m_dragPreview;
    CursorSource m_cursorPos;
    // What the drag preview is subscribed to, so the same stream is left
    // even when another source is picked during the drag.
    SourceInfo m_dragSource{};
    bool m_subscribed = false;
};
