#include "deviceconfig/devicedialogopeners.h"

#include "deviceconfig/changehsiotdlg.h"
#include "deviceconfig/edidupdatedialog.h"
#include "deviceconfig/encoderrtmpdlg.h"
#include "deviceconfig/piclevelsetdlg.h"
#include "deviceconfig/powerdlg.h"
#include "deviceconfig/unavailablesettingdialog.h"
#include "deviceconfig/updatedlg.h"
#include "overlays/encodesetfontdlg.h"
#include "peripherals/devparamdlg.h"
#include "peripherals/irdlg.h"
#include "peripherals/midcontroldevparamdlg.h"
#include "peripherals/q3devparamdlg.h"
#include "peripherals/q448devparamdlg.h"
#include "peripherals/q815devparamdlg.h"
#include "video/changestreamserverdlg.h"

DeviceDialogOpeners::~DeviceDialogOpeners() = default;

void DeviceDialogOpeners::showUnavailable(const QString &setting, QWidget *parent)
{
    UnavailableSettingDialog dialog(setting, parent);
    dialog.exec();
}

void DeviceDialogOpeners::openFirmwareUpgrade(QVector<DevNode> &devices)
{
    UpdateDlg dialog(QList<DevNode>(devices.begin(), devices.end()));
    dialog.exec();
}

void DeviceDialogOpeners::openEdid(const QStringList &ips)
{
    EdidUpdateDialog dialog;
    dialog.setIpList(ips);
    dialog.exec();
}

void DeviceDialogOpeners::openPictureLevel(const QString &ip)
{
    PicLevelSetDlg dialog;
    dialog.setIp(ip);
    dialog.exec();
}

void DeviceDialogOpeners::openTimedTasks(const QStringList &ips)
{
    PowerDlg dialog;
    dialog.setDeviceList(ips);
    dialog.exec();
}

void DeviceDialogOpeners::openRtmp(const QString &ip)
{
    EncoderRtmpDlg dialog;
    dialog.setIp(ip);
    dialog.exec();
}

void DeviceDialogOpeners::openIot(const QStringList &ips)
{
    ChangeHsIotDlg dialog;
    dialog.setIpList(QVector<QString>(ips.begin(), ips.end()));
    dialog.exec();
}

void DeviceDialogOpeners::openCentralControl(const QString &ip)
{
    MidControlDevParamDlg dialog(ip);
    dialog.exec();
}

void DeviceDialogOpeners::openInfrared(const QStringList &ips)
{
    IRDlg dialog;
    dialog.setIpList(ips);
    dialog.exec();
}

void DeviceDialogOpeners::openPeripheral(int devModel, int devFlag, const QString &ip)
{
    switch (devModel) {
    case 48:
    case 49:
        openPeripheralPanel(ip);
        break;
    case 55:
    case 56:
        openReducedPeripheralDialog(devModel, devFlag, ip);
        break;
    case 57:
    case 64:
        openWidePeripheralDialog(devModel, devFlag, ip);
        break;
    default:
        openDefaultPeripheralDialog(devModel, devFlag, ip);
        break;
    }
}

void DeviceDialogOpeners::openPeripheralPanel(const QString &ip)
{
    DevParamDlg dialog;
    dialog.setIp(ip);
    dialog.exec();
}

void DeviceDialogOpeners::openReducedPeripheralDialog(int devModel, int devFlag, const QString &ip)
{
    Q448DevParamDlg dialog(devModel, devFlag);
    dialog.setIp(ip);
    dialog.exec();
}

void DeviceDialogOpeners::openWidePeripheralDialog(int devModel, int devFlag, const QString &ip)
{
    Q815DevParamDlg dialog(devModel, devFlag);
    dialog.setIp(ip);
    dialog.exec();
}

void DeviceDialogOpeners::openDefaultPeripheralDialog(int devModel, int devFlag, const QString &ip)
{
    Q3DevParamDlg dialog(devModel, devFlag);
    dialog.setIp(ip);
    dialog.exec();
}

void DeviceDialogOpeners::openOsd(QWidget *window, const QString &ip)
{
    EncodeSetFontDlg dialog(ip, window);
    dialog.exec();
}

void DeviceDialogOpeners::openStreamServer(const QStringList &ips)
{
    ChangeStreamServerDlg dialog;
    dialog.setIpList(ips);
    dialog.exec();
}
