#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class NodeOnlineController;
class QTableWidget;

// What the dialogs that bind output devices with two tables share: on the
// left the devices with whether each is bound, on the right the bound ones.
// A click on a table's first header ticks or clears all its rows, a click on
// another header sorts by that column, the order turning at each click. Both
// tables show whether each device answers a device search, refreshed every
// three seconds unless changed.
class NodeTablesDlg : public QDialog
{
    Q_OBJECT
public:
    // Item data of a row's first column.
    static constexpr int kBindRole = Qt::UserRole;       // 1 bound, 0 free
    static constexpr int kIdRole = Qt::UserRole + 1;     // the output device's id
    static constexpr int kIpRole = Qt::UserRole + 2;
    static constexpr int kOnlineRole = Qt::UserRole + 5; // 1 answered since the last refresh

    // The first columns of both tables.
    enum Column { SelectColumn, IdColumn, IpColumn, OnlineColumn };

    ~NodeTablesDlg() override;

    // The period of the online refresh; 3000 ms unless changed.
    void setRefreshInterval(int ms);

public slots:
    void onTableWidgetHeadClicked1(int col);
    void onTableWidgetHeadClicked2(int col);
    void onSignalGetNode(QString ip, QString mac, int devType, int devModel);
    void onTimeOut();

protected:
    enum Table { DeviceTable, BoundTable };

    explicit NodeTablesDlg(QWidget *parent);

    // The form's two tables and the column of the device table that shows
    // the binding; call once after building the form.
    void attachTables(QTableWidget *devices, QTableWidget *bound, int bindColumn);
    // Headers, column widths (as many as both hold) and a read-only,
    // row-wise selection.
    static void setUpTable(QTableWidget *table, const QStringList &headers, const QList<int> &widths);
    // Marks every row offline unless answered, sends the first probes and
    // starts the timer.
    void startRefresh();
    NodeOnlineController *onlineCheck() const { return m_online; }

    // Appends a row of the first columns (and, in the device table, the
    // binding column) and returns it.
    int appendRow(QTableWidget *table, int bindFlag, int id, const QString &ip, bool online);
    void setOnline(QTableWidget *table, int row, bool online) const;
    void setBound(QTableWidget *table, int row, bool bound) const;
    // A device is known by its address: ids of devices no longer listed read
    // as 0 and would match every such row.
    void setBoundByIp(const QString &ip, bool bound);
    static QString ipOf(QTableWidget *table, int row);
    // The next click on the table's first header ticks every row.
    void resetSelectAll(Table which) { m_selectAll[which] = false; }

private:
    void headerClicked(Table which, int col);
    QTableWidget *table(Table which) const { return which == DeviceTable ? m_devices : m_bound; }

    QTableWidget *m_devices = nullptr;
    QTableWidget *m_bound = nullptr;
    int m_bindColumn = OnlineColumn + 1;
    Qt::SortOrder m_sortOrder[2] = {Qt::AscendingOrder, Qt::AscendingOrder};
    bool m_selectAll[2] = {false, false};
    NodeOnlineController *m_online;
};
