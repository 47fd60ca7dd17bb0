#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "db/ircodeinfo.h"

class IrLibraryController;
class QTableWidget;
class QTableWidgetItem;

namespace Ui {
class IRDlg;
}

// The infrared code library beside the devices ticked in the device window:
// codes are added, edited, deleted and learned on the left; the ticked codes
// go to the ticked devices on the right ("应用"), one is called by number
// ("测试") or the devices' numbers are cleared ("清空").
class IRDlg : public QDialog
{
    Q_OBJECT
public:
    // The device's learning port.
    static constexpr int kLearnPort = 20001;

    explicit IRDlg(QWidget *parent = nullptr);
    ~IRDlg() override;

    void setIpList(const QStringList &ips);
    QStringList ipList() const { return m_ipList; }

    // The records of the ticked code rows and the addresses of the ticked
    // device rows, top to bottom.
    QList<IrCodeInfo> checkedCodes() const;
    QStringList checkedIps() const;

    IrLibraryController *controller() const { return m_controller; }

public slots:
    void onAdd();
    void onEdit();
    void onDelete();
    void onApply();
    void onLearn();
    void onTest();
    void onClear();
    void onTableWidgetHeadClicked(int index);
    void onTableWidgetHeadClicked2(int index);
    void onItemEntered(QTableWidgetItem *item);
    void onReturnData(const QString &ip, const QByteArray &ba);
    void onReturnData(const QByteArray &ba);

private:
    void addIrRow(const IrCodeInfo &info);
    void updateIrRow(int row, const IrCodeInfo &info);
    void insertIrRow(int row, const IrCodeInfo &info);
    // Row indexes of the ticked rows, top to bottom.
    QList<int> checkedRows(const QTableWidget *table) const;
    void tickAll(QTableWidget *table, bool *flag);
    void tell(const QString &text);
    void slotApplyFinished(int failedPackets, int codesWithoutBytes);

    Ui::IRDlg *ui;
    IrLibraryController *m_controller;
    QList<IrCodeInfo> m_codes;
    QStringList m_ipList;
    bool m_codesTicked = false;
    bool m_devicesTicked = false;
};
