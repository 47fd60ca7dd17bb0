#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class IrLearnController;

namespace Ui {
class IrLearnFormDlg;
}

// Learns a new code for a stored infrared code: shows the carrier frequency
// and the code bytes of the device's last report; on save the caller reads
// both and stores them. Writes nothing itself.
class IrLearnFormDlg : public QDialog
{
    Q_OBJECT
public:
    explicit IrLearnFormDlg(QWidget *parent = nullptr);
    ~IrLearnFormDlg() override;

    void setDevInfo(const QString &ip, int port);
    // The key-code box's text (a report's bytes, or what the operator typed).
    QString getKeyCode() const;
    // The shown carrier frequency; 0 when the label holds no number.
    int getCarrier() const;
    // True once a report with a code has been shown.
    bool hasReport() const { return m_hasReport; }

    IrLearnController *controller() const { return m_controller; }

public slots:
    void onStartLearn();
    void onEndLearn();
    void onClearContent();
    void onSave();
    void onTcpReadData(const QByteArray &report);
    void onTcpConnect();
    void onTcpDisConnect();

private:
    Ui::IrLearnFormDlg *ui;
    IrLearnController *m_controller;
    bool m_hasReport = false;
};
