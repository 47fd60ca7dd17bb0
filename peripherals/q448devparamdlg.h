#pragma once

#include "peripherals/modelparamdlg.h"

namespace Ui {
class Q448DevParamDlg;
}

// The reduced peripheral-control dialog (model codes 55 and 56): one serial
// port (RS232), the RS232 and infrared forwarding targets, and the three
// local receive ports the device reports (shown only). No IO pins, relay,
// receive choice or mouse mode: it never sends their commands.
class Q448DevParamDlg : public ModelParamDlg
{
    Q_OBJECT
public:
    Q448DevParamDlg(int modelCode, int variantFlag, QWidget *parent = nullptr);
    ~Q448DevParamDlg() override;

    // The set commands of Apply, built from the record and the form.
    QByteArray buildSetUart() const;
    bool buildSetRemote(QByteArray *text, QString *message) const;

public slots:
    void onApply();
    void onDataRecv(const QString &ip, const QByteArray &data) override;

private:
    void handleReply(const PeripheralReply &reply);

    Ui::Q448DevParamDlg *ui;
};
