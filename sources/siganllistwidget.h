#pragma once

#include <QListWidget>
#include <QPoint>
#include <QSize>

class PreviewItemWidget;

// The list of source preview tiles of a control-panel page. Dragging a tile
// out reports the tile's current picture on every move, and the release
// reports it once more, so the page can show it under the mouse and hand it
// to the wall under the point of release. Each item's tile is its item
// widget.
class SiganlListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit SiganlListWidget(QWidget *parent = nullptr);
    ~SiganlListWidget() override;

    // Adds an item shown by the tile (which the list then owns).
    QListWidgetItem *addTile(PreviewItemWidget *tile);
    PreviewItemWidget *tileOf(QListWidgetItem *item) const;

signals:
    // The buffer belongs to the preview tiles and stays valid for the run;
    // receivers read it during the signal.
    void signalDragStart(char *buffer, int size, QSize tileSize);
    void signalDragEnd(char *buffer, int size);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPoint m_pressPos;
};
