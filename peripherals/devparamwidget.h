#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QWidget>

#include "deviceconfig/controlframemessage.h"

class DevParamController;
class ProgressDialog;
class QButtonGroup;

namespace Ui {
class DevParamWidget;
}

// The peripheral side of one device: serial port, IO/IR pin mode, output
// level, forwarding targets and the device's own receive ports. Shows what the
// device's F5 03 replies say and applies what the form shows.
class DevParamWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DevParamWidget(QWidget *parent = nullptr);
    ~DevParamWidget() override;

    // Keeps the address and sends the opening queries.
    void setIp(const QString &ip);
    QString ip() const;
    // One datagram to port 6004 of the device, queued behind any paced frames.
    void sendMessage(const char *data, int length);

    // What Apply would send, read from the form.
    DevParamSettings settingsFromForm() const;

    DevParamController *controller() const { return m_controller; }
    ProgressDialog *busyDialog() const { return m_busy; }

signals:
    void siganlIRLearn(const QString &ip, int port);

public slots:
    void onSetting();
    void onIRLearn();
    void onIOorIRSwitch(int id);

private:
    void slotPinMode(int mode);
    void slotOutputLevel(int level);
    void slotInputLevel(int level);
    void slotUart(const UartFrameSettings &uart);
    void slotRemote(const QVector<ForwardTarget> &targets);
    void slotLocalPorts(const LocalPorts &ports);
    void slotApplyFinished();
    void setLevelRowsEnabled(bool enabled);
    void updateLearnButton();

    Ui::DevParamWidget *ui;
    DevParamController *m_controller;
    ProgressDialog *m_busy;
    QButtonGroup *m_modeGroup;
    QButtonGroup *m_inputGroup;
    QButtonGroup *m_outputGroup;
};
