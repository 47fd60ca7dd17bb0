#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QWidget;

// The device settings dialogs that live in the folders above the device
// configuration (peripheral control, infrared, central control, on-screen
// text). The program fills the table at start-up from those folders; a
// setting whose entry is empty opens the stand-in dialog naming it.
struct ExternalDialogOpeners
{
    // "中控设置": the current row.
    std::function<void(const QString &ip)> centralControl;
    // "红外设置": the ticked devices.
    std::function<void(const QStringList &ips)> infrared;
    // "外设控制设置", by model: 48 and 49; 55 and 56; 57 and 64; the others.
    std::function<void(const QString &ip)> peripheralPanel;
    std::function<void(int devModel, int devFlag, const QString &ip)> reducedPeripheral;
    std::function<void(int devModel, int devFlag, const QString &ip)> widePeripheral;
    std::function<void(int devModel, int devFlag, const QString &ip)> defaultPeripheral;
    // "OSD设置": the current row, with the window as parent.
    std::function<void(QWidget *window, const QString &ip)> osd;

    // The table every DeviceDialogOpeners opens through (empty at first).
    static ExternalDialogOpeners &installed();
};
