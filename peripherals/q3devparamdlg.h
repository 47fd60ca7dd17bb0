#pragma once

#include <QList>

#include "peripherals/modelparamdlg.h"

class IOWidget;
class QButtonGroup;
class QRadioButton;

namespace Ui {
class Q3DevParamDlg;
}

// The peripheral-control dialog of most device models: IO pins (or the
// IO/IR panel when the variant flag is set), relay, serial ports with the
// serial receive choice, forwarding targets, the device's local receive
// ports and the USB mouse mode. Replies fill the form as they come; "应用"
// sends the form's settings back to back.
class Q3DevParamDlg : public ModelParamDlg
{
    Q_OBJECT
public:
    Q3DevParamDlg(int modelCode, int variantFlag, QWidget *parent = nullptr);
    ~Q3DevParamDlg() override;

    // Any variant flag other than 0 means the IO/IR panel, as for the
    // RS232/RS485 models.
    bool hasIoIrPanel() const { return variantFlag() != 0; }
    // The models that choose which serial port's input is taken.
    static bool hasReceiveChoice(int modelCode);
    // The models without the USB group.
    static bool hasUsb(int modelCode);

public slots:
    void onApply();
    void onMoreSetting();
    void onDataRecv(const QString &ip, const QByteArray &data) override;
    void onIODirSet(int dir);
    void onIOInTypeSet(int type);
    void onIOOutTypeSet(int type);
    void onIOOutValSet(int id);

private:
    void showIoPins(const QVector<PeripheralIoEntry> &entries);
    QVector<PeripheralIoEntry> ioPinState() const;
    // The position of the first selected receive choice, -1 for none.
    int receiveChoice() const;
    void selectReceiveChoice(int choice);

    Ui::Q3DevParamDlg *ui;
    QList<IOWidget *> m_ioRows;
    QList<QRadioButton *> m_receiveChoices;
    QButtonGroup *m_mouseGroup;
};
