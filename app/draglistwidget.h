#pragma once

#include <QListWidget>
#include <QString>

#include <functional>
#include <utility>

class QDrag;

// A list of devices (IP and name per item). An item dragged onto a wall cell
// binds the device there; a bound device dropped back here is unbound. The
// drag carries the device's IP and name (MyMimeData), never an item pointer.
class DragListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit DragListWidget(QWidget *parent = nullptr);
    ~DragListWidget() override;

    // Item data roles, counted from Qt::UserRole.
    static constexpr int kKindRole = Qt::UserRole + 1; // 0 for items made by a drop
    static constexpr int kIpRole = Qt::UserRole + 2;
    static constexpr int kNameRole = Qt::UserRole + 3;

    // Appends an item showing the name and carrying the three values.
    QListWidgetItem *addDevice(const QString &ip, const QString &name, int kind = 0);
    bool containsIp(const QString &ip) const;

    // Runs a drag in place of the window system; for a list built by a form,
    // whose class cannot be replaced (a test delivering the drop itself).
    using DragRunner = std::function<Qt::DropAction(QDrag *drag)>;
    void setDragRunner(DragRunner runner) { m_dragRunner = std::move(runner); }

signals:
    void startDrag(QString ip, QString name);
    void endDrag(QString ip, QString name);
    void unBindNode(QString ip, QString name);
    void bindNode(QString ip, QString name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    // Runs the drag and returns the action taken; the one seam a test replaces,
    // since a real drag needs a window system.
    virtual Qt::DropAction execDrag(QDrag *drag);

private:
    void startDeviceDrag();

    int m_pressX = 0;
    int m_pressY = 0;
    DragRunner m_dragRunner;
};
