#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

namespace Ui {
class MidControlIRDlg;
}

// The infrared codes of central-control boxes. So far it holds the boxes it
// was opened for (all ticked) and the box's infrared output ids; the code
// library, downloading and learning come with the central-control infrared
// work.
class MidControlIRDlg : public QDialog
{
    Q_OBJECT
public:
    explicit MidControlIRDlg(QWidget *parent = nullptr);
    ~MidControlIRDlg() override;

    // Rebuilds the device table: one ticked row per address, in order.
    void setIpList(const QVector<QString> &ips);
    // The box's infrared output ids (from its "get_ct_ir_local" reply).
    void setIrPortList(const QVector<int> &ids);

    QVector<QString> ipList() const { return m_ipList; }
    QVector<int> irPortList() const { return m_irPorts; }
    // The addresses of the ticked rows, top to bottom.
    QVector<QString> checkedIps() const;

private:
    Ui::MidControlIRDlg *ui;
    QVector<QString> m_ipList;
    QVector<int> m_irPorts;
};
