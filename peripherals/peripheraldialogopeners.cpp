/*
 * Fills a table of callbacks, so that code holding the table can open the peripheral dialogs
 * without including their headers. Each entry builds its dialog, hands over the address or
 * addresses and runs it modally.
 */
#include "peripherals/peripheraldialogopeners.h"

#include "deviceconfig/externaldialogopeners.h"
#include "peripherals/devparamdlg.h"
#include "peripherals/irdlg.h"
#include "peripherals/midcontroldevparamdlg.h"
#include "peripherals/q3devparamdlg.h"
#include "peripherals/q448devparamdlg.h"
#include "peripherals/q815devparamdlg.h"

namespace {
template <class Dialog>
void openModelDialog(int devModel, int devFlag, const QString &ip)
{
    // The dialog lives on the stack: exec() blocks until it is closed, and it is destroyed on
    // return, so each opening starts afresh.
    Dialog dialog(devModel, devFlag);
    dialog.setIp(ip);
    dialog.exec();
}
} // namespace

void installPeripheralDialogOpeners(ExternalDialogOpeners &table)
{
    table.centralControl = [](const QString &ip) {
        MidControlDevParamDlg dialog(ip);
        dialog.exec();
    };
    table.infrared = [](const QStringList &ips) {
        IRDlg dialog;
        dialog.setIpList(ips);
        dialog.exec();
    };
    table.peripheralPanel = [](const QString &ip) {
        DevParamDlg dialog;
        dialog.setIp(ip);
        dialog.exec();
    };
    table.reducedPeripheral = &openModelDialog<Q448DevParamDlg>;
    table.widePeripheral = &openModelDialog<Q815DevParamDlg>;
    table.defaultPeripheral = &openModelDialog<Q3DevParamDlg>;
}
