#pragma once

#include <QDialog>

class QTableWidget;

// A light list of the stored output devices: tick, sort, delete. Deleting
// forgets the device as the output management page does, without telling
// the device.
class OutputList : public QDialog
{
    Q_OBJECT
public:
    enum Column { SelectColumn, IdColumn, IpColumn };

    explicit OutputList(QWidget *parent = nullptr);
    ~OutputList() override;

    QTableWidget *table() const { return m_table; }
    // Refills the list from the stored devices.
    void load();

public slots:
    void onTableWidgetHeadClicked(int col);
    void onDelete();

private:
    QTableWidget *m_table;
    bool m_selectAll = false;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
