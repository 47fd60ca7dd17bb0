/*
 * Maps a device's model code to one of four dialog classes and runs the result with exec(), so
 * each opener blocks its caller until the window closes. The dialogs have no parent; each is
 * destroyed with the local variable that holds it.
 */
#include "peripherals/peripheraldialogs.h"

#include "peripherals/devparamdlg.h"
#include "peripherals/irdlg.h"
#include "peripherals/midcontroldevparamdlg.h"
#include "peripherals/q3devparamdlg.h"
#include "peripherals/q448devparamdlg.h"
#include "peripherals/q815devparamdlg.h"

namespace PeripheralDialogs {

std::unique_ptr<QDialog> createPeripheralDialog(int modelCode, int variantFlag, const QString &ip)
{
    switch (modelCode) {
    case 48:
    case 49: {
        auto dlg = std::make_unique<DevParamDlg>(nullptr);
        dlg->setIp(ip);
        return dlg;
    }
    case 55:
    case 56: {
        auto dlg = std::make_unique<Q448DevParamDlg>(modelCode, variantFlag, nullptr);
        dlg->setIp(ip);
        return dlg;
    }
    case 57:
    case 64: {
        auto dlg = std::make_unique<Q815DevParamDlg>(modelCode, variantFlag, nullptr);
        dlg->setIp(ip);
        return dlg;
    }
    // Unlisted codes land here without an error: 52, for example, gets this dialog, and so does a
    // new model until it has a case of its own.
    default: {
        auto dlg = std::make_unique<Q3DevParamDlg>(modelCode, variantFlag, nullptr);
        dlg->setIp(ip);
        return dlg;
    }
    }
}

void openPeripheralSettings(int modelCode, int variantFlag, const QString &ip)
{
    const std::unique_ptr<QDialog> dlg = createPeripheralDialog(modelCode, variantFlag, ip);
    dlg->exec();
}

void openIrSettings(const QStringList &ips)
{
    IRDlg dlg(nullptr);
    dlg.setIpList(ips);
    dlg.exec();
}

void openMidControlSettings(const QString &ip)
{
    MidControlDevParamDlg dlg(ip, nullptr);
    dlg.exec();
}

} // namespace PeripheralDialogs
