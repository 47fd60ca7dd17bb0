#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QDialog;

// How the device configuration window opens the peripheral dialogs: each
// opener builds the dialog without a parent, hands it the device, runs it
// modally and destroys it when it returns.
namespace PeripheralDialogs {

// The peripheral settings of one device, chosen by its model code:
// 48, 49 DevParamDlg; 55, 56 Q448DevParamDlg; 57, 64 Q815DevParamDlg; any
// other Q3DevParamDlg. The dialog has been given the address (and so has
// queried the device) when it is returned.
std::unique_ptr<QDialog> createPeripheralDialog(int modelCode, int variantFlag, const QString &ip);
void openPeripheralSettings(int modelCode, int variantFlag, const QString &ip);

// The infrared code library with the ticked devices, in table order.
void openIrSettings(const QStringList &ips);

// The settings of one central-control box.
void openMidControlSettings(const QString &ip);

} // namespace PeripheralDialogs
