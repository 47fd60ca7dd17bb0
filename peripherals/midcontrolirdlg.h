#pragma once

#include <QStringList>
#include <QVector>

#include "peripherals/irlibrarydlg.h"

namespace Ui {
class MidControlIRDlg;
}

// The infrared code library of central-control boxes, beside the boxes it was
// opened for (all ticked): codes are added, edited, deleted and learned (TCP
// 20002 of the box); the ticked codes are downloaded into the ticked boxes
// (UDP 16480, one code every 10 ms, the buttons disabled meanwhile), one is
// fired on a chosen infrared output ("测试", UDP 16500). The boxes' answers
// are not read.
class MidControlIRDlg : public IrLibraryDlg
{
    Q_OBJECT
public:
    // The box's learning port.
    static constexpr int kLearnPort = 20002;

    explicit MidControlIRDlg(QWidget *parent = nullptr);
    ~MidControlIRDlg() override;

    // Rebuilds the box table: one ticked row per address, in order.
    void setDeviceList(const QStringList &ips);
    // The box's infrared output ids (from its "get_ct_ir_local" reply).
    void setIrPortList(const QVector<int> &ids);

    QStringList deviceList() const { return m_devices; }
    QVector<int> irPortList() const { return m_irPorts; }

protected:
    std::unique_ptr<IrFormDlg> makeCodeForm() override;
    int storeEdit(const IrCodeInfo &shown, IrCodeInfo *edited) override;
    void testCode(const IrCodeInfo &code, const QStringList &ips) override;
    QString applyResultText(int sentPackets, int failedPackets, int codesWithoutBytes) const override;
    bool takesLearnedCode(const QString &keyCode) override;

private:
    Ui::MidControlIRDlg *ui;
    QStringList m_devices;
    QVector<int> m_irPorts;
};
