#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "db/powertable.h"

namespace Ui {
class PowerDlg;
}
class PowerTaskController;

// "定时任务": the timed reboot tasks, beside the devices ticked in the device
// window so that a new task can take them as its device list. Every add, edit
// and delete is stored at once. Run modally; the opener passes the ticked
// rows' IPs (possibly none) and destroys the dialog when exec() returns.
class PowerDlg : public QDialog
{
    Q_OBJECT
public:
    explicit PowerDlg(QWidget *parent = nullptr);
    // The same, then setDeviceList(deviceIps).
    explicit PowerDlg(const QStringList &deviceIps, QWidget *parent = nullptr);
    ~PowerDlg() override;

    void setDeviceList(const QStringList &ips);

public slots:
    void onAdd();
    void onEdit();
    void onDelete();
    void onApply();
    void onTableWidgetHeadClicked(int index);
    void onTableWidgetHeadClicked2(int index);

private:
    void loadPowerList();
    void addPowerRow(const SQLiteDB::PowerInfo &info);
    void updatePowerRow(int row, const SQLiteDB::PowerInfo &info);
    void insertPowerRow(int row, const SQLiteDB::PowerInfo &info);
    QList<int> tickedTaskRows() const;
    SQLiteDB::PowerInfo taskOfRow(int row) const;
    void tell(const QString &text);

    Ui::PowerDlg *ui;
    PowerTaskController *m_controller;
    QStringList m_deviceIps;
    bool m_allTasksTicked = false;
    bool m_allDevicesTicked = false;
};
