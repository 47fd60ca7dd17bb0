#include "deviceconfig/devicedialogopeners.h"

#include <QCoreApplication>
#include <QDebug>

#include "deviceconfig/unavailablesettingdialog.h"
#include "overlays/encodesetfontdlg.h"
#include "video/changestreamserverdlg.h"

namespace {
QString caption(const char *text)
{
    return QCoreApplication::translate("DeviceParamSettingWidget", text);
}
} // namespace

DeviceDialogOpeners::~DeviceDialogOpeners() = default;

void DeviceDialogOpeners::showUnavailable(const QString &setting, QWidget *parent)
{
    UnavailableSettingDialog dialog(setting, parent);
    dialog.exec();
}

void DeviceDialogOpeners::openFirmwareUpgrade(QVector<DevNode> &devices)
{
    qDebug() << "firmware upgrade of" << devices.size() << "devices";
    showUnavailable(caption("升级"));
}

void DeviceDialogOpeners::openEdid(const QStringList &ips)
{
    Q_UNUSED(ips)
    showUnavailable(caption("EDID设置"));
}

void DeviceDialogOpeners::openPictureLevel(const QString &ip)
{
    Q_UNUSED(ip)
    showUnavailable(caption("编码画质设置"));
}

void DeviceDialogOpeners::openTimedTasks(const QStringList &ips)
{
    Q_UNUSED(ips)
    showUnavailable(caption("定时任务"));
}

void DeviceDialogOpeners::openRtmp(const QString &ip)
{
    Q_UNUSED(ip)
    showUnavailable(caption("RTMP设置"));
}

void DeviceDialogOpeners::openIot(const QStringList &ips)
{
    Q_UNUSED(ips)
    showUnavailable(caption("IOT"));
}

void DeviceDialogOpeners::openCentralControl(const QString &ip)
{
    Q_UNUSED(ip)
    showUnavailable(caption("中控设置"));
}

void DeviceDialogOpeners::openInfrared(const QStringList &ips)
{
    Q_UNUSED(ips)
    showUnavailable(caption("红外设置"));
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
    Q_UNUSED(ip)
    showUnavailable(caption("外设控制设置"));
}

void DeviceDialogOpeners::openReducedPeripheralDialog(int devModel, int devFlag, const QString &ip)
{
    Q_UNUSED(devModel)
    Q_UNUSED(devFlag)
    Q_UNUSED(ip)
    showUnavailable(caption("外设控制设置"));
}

void DeviceDialogOpeners::openWidePeripheralDialog(int devModel, int devFlag, const QString &ip)
{
    Q_UNUSED(devModel)
    Q_UNUSED(devFlag)
    Q_UNUSED(ip)
    showUnavailable(caption("外设控制设置"));
}

void DeviceDialogOpeners::openDefaultPeripheralDialog(int devModel, int devFlag, const QString &ip)
{
    Q_UNUSED(devModel)
    Q_UNUSED(devFlag)
    Q_UNUSED(ip)
    showUnavailable(caption("外设控制设置"));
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
