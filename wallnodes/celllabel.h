#pragma once

#include <QLabel>
#include <QString>

class QMimeData;

// One text of a binding cell that takes a node dragged from a device list
// (MyMimeData with the node's IP and name) and reports the drop to its cell.
// Every label of a cell holds the IP of the cell's node, empty while free.
class CellLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CellLabel(QWidget *parent = nullptr);
    ~CellLabel() override;

    // Stores the cell's node; changes nothing on screen.
    void setIp(const QString &ip) { m_ip = ip; }
    QString ip() const { return m_ip; }

signals:
    void signalDrop(QString ip, QString name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Only a device list's own drag that no target has claimed yet.
    bool takesDrag(const QMimeData *data) const;

    QString m_ip;
};
