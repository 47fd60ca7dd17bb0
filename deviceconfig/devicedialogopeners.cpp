/*
 * Opens one modal dialog per call and returns only when it has closed. Some dialogs are built
 * here: each is made on the stack, given its devices and run. The others come from the handlers in
 * ExternalDialogOpeners::installed(), looked up afresh on each call, and where a handler is not
 * set, showUnavailable names the setting instead. Peripheral settings take one extra step, as
 * openPeripheral first picks a virtual method by model code.
 */
#include "deviceconfig/devicedialogopeners.h"

#include <QCoreApplication>

#include "deviceconfig/changehsiotdlg.h"
#include "deviceconfig/edidupdatedialog.h"
#include "deviceconfig/encoderrtmpdlg.h"
#include "deviceconfig/externaldialogopeners.h"
#include "deviceconfig/piclevelsetdlg.h"
#include "deviceconfig/powerdlg.h"
#include "deviceconfig/unavailablesettingdialog.h"
#include "deviceconfig/updatedlg.h"
#include "video/changestreamserverdlg.h"

namespace {
// The setting as its button in the window names it (the window's texts).
QString buttonCaption(const char *text)
{
    // The context must stay the window's class name, since translations are looked up by context
    // and text together; under another context the caption would fall back to the untranslated
    // text.
    return QCoreApplication::translate("DeviceParamSettingWidget", text);
}
} // namespace

DeviceDialogOpeners::~DeviceDialogOpeners() = default;

void DeviceDialogOpeners::showUnavailable(const QString &setting, QWidget *parent)
{
    // A null parent, the default in the header, gives a dialog without an owner window; only
    // openOsd passes one.
    UnavailableSettingDialog dialog(setting, parent);
    dialog.exec();
}

void DeviceDialogOpeners::openFirmwareUpgrade(QVector<DevNode> &devices)
{
    // The dialog gets its own list built from the range, so the caller's vector is not modified
    // here although it arrives by non-const reference.
    UpdateDlg dialog(QList<DevNode>(devices.begin(), devices.end()));
    dialog.exec();
}

void DeviceDialogOpeners::openEdid(const QStringList &ips)
{
    EdidUpdateDialog dialog;
    // The addresses have to be set before exec(), which blocks until the dialog closes; the same
    // order holds in the other openers built this way.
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
    // The handler is tested as a bool, so an unset one leads to the fallback rather than being
    // called empty.
    if (const auto &open = ExternalDialogOpeners::installed().centralControl)
        open(ip);
    else
        showUnavailable(buttonCaption("中控设置"));
}

void DeviceDialogOpeners::openInfrared(const QStringList &ips)
{
    if (const auto &open = ExternalDialogOpeners::installed().infrared)
        open(ips);
    else
        showUnavailable(buttonCaption("红外设置"));
}

void DeviceDialogOpeners::openPeripheral(int devModel, int devFlag, const QString &ip)
{
    // Pairs of model codes share a dialog: 56 goes the same way as 55, while a code not listed,
    // such as 50, takes the default. The targets are virtual, so a subclass can replace one of
    // them and keep this choice.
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
    // The handler receives just the address, so it cannot tell model 48 from 49 by its arguments;
    // the three other peripheral handlers also get the model and flag.
    if (const auto &open = ExternalDialogOpeners::installed().peripheralPanel)
        open(ip);
    else
        showUnavailable(buttonCaption("外设控制设置"));
}

void DeviceDialogOpeners::openReducedPeripheralDialog(int devModel, int devFlag, const QString &ip)
{
    if (const auto &open = ExternalDialogOpeners::installed().reducedPeripheral)
        open(devModel, devFlag, ip);
    else
        showUnavailable(buttonCaption("外设控制设置"));
}

void DeviceDialogOpeners::openWidePeripheralDialog(int devModel, int devFlag, const QString &ip)
{
    if (const auto &open = ExternalDialogOpeners::installed().widePeripheral)
        open(devModel, devFlag, ip);
    else
        showUnavailable(buttonCaption("外设控制设置"));
}

void DeviceDialogOpeners::openDefaultPeripheralDialog(int devModel, int devFlag, const QString &ip)
{
    if (const auto &open = ExternalDialogOpeners::installed().defaultPeripheral)
        open(devModel, devFlag, ip);
    else
        showUnavailable(buttonCaption("外设控制设置"));
}

void DeviceDialogOpeners::openOsd(QWidget *window, const QString &ip)
{
    // The window is handed on in both branches, so the fallback dialog is also parented to it.
    if (const auto &open = ExternalDialogOpeners::installed().osd)
        open(window, ip);
    else
        showUnavailable(buttonCaption("OSD设置"), window);
}

void DeviceDialogOpeners::openStreamServer(const QStringList &ips)
{
    ChangeStreamServerDlg dialog;
    dialog.setIpList(ips);
    dialog.exec();
}
