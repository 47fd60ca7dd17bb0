#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "wallnodes/wallpushcontroller.h"

class CellFrame;

// What the previews of regular and irregular walls share: the wall record and
// node list as read last, the binding cells, and binding and unbinding nodes
// with the commands that tell them. Where a cell's binding is stored and what
// the push to its node says is the preview's own.
class WallPreviewFrame : public QFrame
{
    Q_OBJECT
public:
    // The largest wall, in pixels each way, that the wall dialogs admit.
    static constexpr int kMaxWallPixels = 1280000000;

    ~WallPreviewFrame() override;

    // Stores the binding of the first cell that shows the IP (a drop has put
    // it there) and pushes the wall to the node; true when stored. A wall
    // without rows or columns frees the cell and tells the operator.
    bool bindNode(const QString &ip, const QString &name);
    // Takes the node out of the wall (commands and storage); the cells are
    // the host's. Always true.
    bool unbindNode(const QString &ip);
    // Frees every bound cell and removes every binding of the wall; appends
    // [IP, IP label text] per freed cell, in cell order. False when no cell
    // was bound.
    bool unbindAllNodes(QList<QStringList> *removed);

    void sendDeleteWall(const QString &ip);
    void sendUnbindAudio(const QString &ip);

    int wallId() const { return m_wall.wallId(); }
    // The wall record and node list as read last.
    const WallPushController &wall() const { return m_wall; }

signals:
    // A node was unbound with a cell's button; text is the cell's IP label
    // from before.
    void unBindNode2(QString ip, QString text);

public slots:
    void onUnbindClicked();

protected:
    WallPreviewFrame(WallPushCodec::Form form, QWidget *parent);

    // A new free cell of this preview, its unbind button connected; the
    // preview connects the click itself.
    CellFrame *createCell();
    // Stores that the cell's node is the IP; false when that failed.
    virtual bool storeBinding(const CellFrame *cell, const QString &ip) = 0;
    // The wall push to the node of a cell just bound; false when it could
    // not be sent.
    virtual bool pushBoundCell(const CellFrame *cell) = 0;
    void showNotice(const QString &text);

    WallPushController m_wall;
    // In the preview's order: row by row on a grid, list order on a canvas.
    QVector<CellFrame *> m_cells;
    bool m_selectEnabled = false;
};
