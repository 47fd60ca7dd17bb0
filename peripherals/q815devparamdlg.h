#pragma once

#include "peripherals/modelparamdlg.h"

class QButtonGroup;

namespace Ui {
class Q815DevParamDlg;
}

// The peripheral-control dialog of the RS232/RS485 models (codes 57 and 64).
// With the variant flag set it is the full form: both serial ports,
// forwarding targets, local ports, relay and IO/IR panel; without it only
// the RS232 port's serial parameters. No IO pins, no receive choice and no
// mouse mode: it never sends their commands.
class Q815DevParamDlg : public ModelParamDlg
{
    Q_OBJECT
public:
    Q815DevParamDlg(int modelCode, int variantFlag, QWidget *parent = nullptr);
    ~Q815DevParamDlg() override;

    bool isFullForm() const { return variantFlag() != 0; }

    // The set commands of Apply, built from the records and the form.
    QByteArray buildSetUart() const;
    QByteArray buildSetIo() const;
    bool buildSetRemote(QByteArray *text, QString *message) const;
    bool buildSetIoRemote(QByteArray *text, QString *message) const;
    QByteArray buildSetRelay() const;

public slots:
    void onApply();
    void onMoreSetting();
    void onDataRecv(const QString &ip, const QByteArray &data) override;
    void onIOInTypeSet(int type);
    void onIOOutTypeSet(int type);
    void onIOOutValSet(int id);

private:
    void handleReply(const PeripheralReply &reply);
    bool parseIo(const QJsonObject &reply);
    bool parseRelays(const QJsonObject &reply);
    bool parseIoRemote(const QJsonObject &reply);
    bool parseMouse(const QJsonObject &reply);

    Ui::Q815DevParamDlg *ui;
    QButtonGroup *m_usbGroup;
};
