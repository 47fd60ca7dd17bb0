#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "peripherals/irlibrarydlg.h"

namespace Ui {
class IRDlg;
}

// The infrared code library beside the devices ticked in the device window:
// codes are added, edited, deleted and learned; the ticked codes go to the
// ticked devices ("应用"), one is called by number ("测试") or the devices'
// numbers are cleared ("清空").
class IRDlg : public IrLibraryDlg
{
    Q_OBJECT
public:
    // The device's learning port.
    static constexpr int kLearnPort = 20001;

    explicit IRDlg(QWidget *parent = nullptr);
    ~IRDlg() override;

    // Rebuilds the device table: one unticked row per address.
    void setIpList(const QStringList &ips);
    QStringList ipList() const { return m_ipList; }

public slots:
    void onReturnData(const QByteArray &ba);

protected:
    std::unique_ptr<IrFormDlg> makeCodeForm() override;
    int storeEdit(const IrCodeInfo &shown, IrCodeInfo *edited) override;
    void testCode(const IrCodeInfo &code, const QStringList &ips) override;
    QString applyResultText(int sentPackets, int failedPackets, int codesWithoutBytes) const override;

private:
    Ui::IRDlg *ui;
    QStringList m_ipList;
};
