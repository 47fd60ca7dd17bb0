#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "app/devnode.h"

class QWidget;

// Every settings dialog the device configuration window opens, one function
// each. Each dialog is made for the call, run modally and destroyed when it
// closes; nothing is read back. The window decides the devices (ticked rows
// in table order, or the current row) and the messages when there are none;
// these functions only open. A dialog this build does not have yet opens an
// UnavailableSettingDialog naming the setting.
//
// Tests install a subclass that records the calls instead of opening.
class DeviceDialogOpeners
{
public:
    virtual ~DeviceDialogOpeners();

    // "升级": the ticked devices.
    virtual void openFirmwareUpgrade(QVector<DevNode> &devices);
    // "EDID设置": the ticked encoder-capable devices.
    virtual void openEdid(const QStringList &ips);
    // "编码画质设置": the current row.
    virtual void openPictureLevel(const QString &ip);
    // "定时任务": the ticked devices (maybe none).
    virtual void openTimedTasks(const QStringList &ips);
    // "RTMP设置": the current row.
    virtual void openRtmp(const QString &ip);
    // "IOT": the ticked devices.
    virtual void openIot(const QStringList &ips);
    // "中控设置": the current row.
    virtual void openCentralControl(const QString &ip);
    // "红外设置": the ticked devices.
    virtual void openInfrared(const QStringList &ips);
    // "外设控制设置": the current row; picks the dialog by model code.
    virtual void openPeripheral(int devModel, int devFlag, const QString &ip);
    // "OSD设置": the current row, with the window as parent.
    virtual void openOsd(QWidget *window, const QString &ip);
    // "流媒体设置": the ticked devices.
    virtual void openStreamServer(const QStringList &ips);

protected:
    // The peripheral dialogs by model (openPeripheral chooses one).
    virtual void openPeripheralPanel(const QString &ip);                                  // 48, 49
    virtual void openReducedPeripheralDialog(int devModel, int devFlag, const QString &ip); // 55, 56
    virtual void openWidePeripheralDialog(int devModel, int devFlag, const QString &ip);    // 57, 64
    virtual void openDefaultPeripheralDialog(int devModel, int devFlag, const QString &ip); // others

    static void showUnavailable(const QString &setting, QWidget *parent = nullptr);
};
